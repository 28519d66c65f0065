#pragma once
// The sample database: plausible Indonesian tax, customs and other regulations with RTF bodies,
// in-text links, history, status and related lists, attachments, and the user's settings
// tables. Everything is a function of the options: the same seed gives the same files.
//
// Generation is split in two: the catalogue (GenerateSampleData: metadata of every regulation,
// kept in memory) and the bodies (GenerateBody: made again from the catalogue whenever needed,
// so 50,000 bodies never sit in memory at once). Writers come one per table group, so that other
// subsystems can add their own tables beside these.
#include "common/errors.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct Options
{
    int regulations = 60;
    int courtDecisions = 2000; // DFDATACOURT
    int articles = 500;        // DFARTIKEL
    int newsClippings = 30000; // DFBERITA
    int learningDocuments = 300; // DFLEARNDATA (at least one per topic)
    std::uint64_t seed = 1;
    // Exchange rates (rates.h): weekly decrees in DFKMK (each also a regulation in DFRULE) and
    // years of Bank Indonesia's daily rates in DFBIDATA. 0 writes the tables empty.
    int kmkDecrees = 0;
    int biYears = 0;
    // Treaties of the treaty library; up to about 90 gives one set per partner country, more adds
    // further protocols and older agreements.
    int treaties = 0;
    // The local update history lists the packages that brought the shipped data (updatehistory.h);
    // off, the history table is written empty.
    bool updateHistory = true;
    // The database folder that DBSOURCE names; empty means the folder the tables are written to
    // (differs when the folders are built elsewhere and moved into place afterwards).
    QString recordedDatabaseFolder;
    // Called now and then with a short description of the step; may be empty.
    std::function<void(const QString&)> progress;

    // The document libraries (court decisions, articles, news, e-learning) written empty, for
    // databases that do not read them.
    void withoutLibraries()
    {
        courtDecisions = 0;
        articles = 0;
        newsClippings = 0;
        learningDocuments = 0;
    }
};

struct DocumentType
{
    std::int32_t id = 0;
    QString desc;        // LISTJENIS.DESC, e.g. "Peraturan Menteri Keuangan"
    QString shortName;   // "PMK"
    bool pajak = false;  // the type occurs in the tax family
    bool bc = false;     // ... customs and excise
    bool tambah = false; // ... other
    int level = 0;       // 0 law ... 3 circular: laws are cited by lower regulations
};

enum class Topic
{
    Kup,
    Pph,
    Ppn,
    Pbb,
    Bphtb,
    Bm,
    Lainnya,
    Customs,
    Excise,
    Other,
    ImportTax
};

// How a later regulation changed an earlier one.
enum class ChangeKind
{
    Amends,
    Corrects,
    Revokes
};

struct Change
{
    ChangeKind kind = ChangeKind::Amends;
    std::int32_t by = 0; // ID of the changing regulation
};

// One in-text link of a body: the cited regulation and its rich-edit character positions.
struct BodyLink
{
    std::int32_t targetId = 0;
    int start = 0;
    int end = 0;
    QString text; // the cited words, as they stand in the body
};

struct Regulation
{
    std::int32_t id = 0;
    std::int32_t typeId = 0;
    Topic topic = Topic::Lainnya;
    QString number; // NOMORDOKUMEN, e.g. "123/PMK.03/2014"
    std::int32_t nomor = 0;
    QDate date;
    QString subject; // "Tata Cara ..." (PERIHALDOKUMEN and, cut, PERIHALSHOW)
    bool pajak = false, bc = false, tambah = false;
    bool kup = false, pph = false, ppn = false, pbb = false, bphtb = false, bm = false, lainnya = false;
    int regStatus = 0;               // 0..9
    int statusLamp = 0;              // 0..4
    QString lamp;                    // attachment page or PDF file name
    std::vector<std::int32_t> cites; // regulations cited in the body (in-text links)
    std::int32_t changes = 0;        // the regulation this one amends, corrects or revokes
    ChangeKind changeKind = ChangeKind::Amends;
    std::vector<Change> changedBy;        // in date order
    std::vector<std::int32_t> history;    // HISTORY
    std::vector<std::int32_t> statusList; // STATUSLIST
    std::vector<std::int32_t> linkList;   // LINKLIST
};

struct Attachment
{
    std::int32_t id = 0;           // DFLAMP's own key
    std::int32_t regulationId = 0; // IDPERATURAN
};

struct SampleData
{
    Options options;
    std::vector<DocumentType> types;
    std::vector<Regulation> regulations; // by ID: regulations[id - 1]
    std::vector<Attachment> attachments;

    const Regulation& regulation(std::int32_t id) const { return regulations[std::size_t(id - 1)]; }
    const DocumentType& type(std::int32_t id) const;
    // "Peraturan Menteri Keuangan Nomor 123/PMK.03/2014": how other texts cite a regulation.
    QString citation(const Regulation& r) const;
};

SampleData GenerateSampleData(const Options& options);

struct Body
{
    QByteArray rtf;
    QString plainText; // as the rich-text box reads it
    std::vector<BodyLink> links;
};
// The regulation's RTF body, made from the catalogue and the seed alone.
Body GenerateBody(const SampleData& data, const Regulation& r);
// The HYPERLINK memo of a body: "target;start;end" lines, each ended by CR LF.
QByteArray HyperlinkMemo(const Body& body);
// The RTF text of an attachment (DFLAMP.DATALAMPPERATURAN).
QByteArray GenerateAttachment(const SampleData& data, const Attachment& a);
// PERIHALDOKUMEN: the full subject.
QString FullSubject(const SampleData& data, const Regulation& r);
// PERIHALSHOW: the subject as the catalogue shows it (at most 254 characters).
QString ShownSubject(const SampleData& data, const Regulation& r);
// Comma-joined IDs.
QByteArray IdList(const std::vector<std::int32_t>& ids);

// --- writers: one per table group ------------------------------------------------------------------
// DFRULE, LISTJENIS and DFLAMP in `databaseFolder`, with their memo files and tags (ID_TG,
// IDJNS_TG, ID_TG), and the PDF attachments in "LampPDF/".
common::ErrorInfo WriteRegulationTables(xbase::Engine& engine, const QString& databaseFolder,
                                         const SampleData& data);
// LISTISI (bodies) and LISTHAL (titles) with tag WORD_TG.
common::ErrorInfo WriteWordIndexes(xbase::Engine& engine, const QString& databaseFolder,
                                    const SampleData& data);
// "Update/updver.txt" in the database folder (data date 20150630).
common::ErrorInfo WriteUpdateVersion(const QString& databaseFolder);
// DBSOURCE (PATH = `databaseFolder`) and SETTING (record "Main", theme 0) in `settingsFolder`.
common::ErrorInfo WriteSettingsTables(xbase::Engine& engine, const QString& settingsFolder,
                                       const QString& databaseFolder);
// FAVORITE with its root row, a few folders and documents.
common::ErrorInfo WriteFavorites(xbase::Engine& engine, const QString& settingsFolder,
                                  const SampleData& data);
// SAVELIST with two saved results.
common::ErrorInfo WriteSavedResults(xbase::Engine& engine, const QString& settingsFolder,
                                     const SampleData& data);

// DFFORMULIR (the tax-form tree) and its "Formulir" folder of templates: spreadsheets, documents
// and PDFs in sub-folders, one address spelt in another case than the folders on disk.
common::ErrorInfo WriteTaxForms(xbase::Engine& engine, const QString& databaseFolder);

// Everything above. The folders are created when missing.
common::ErrorInfo BuildSampleDatabase(const QString& settingsFolder, const QString& databaseFolder,
                                       const Options& options);

} // namespace sampledata
