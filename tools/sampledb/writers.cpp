// Writes the sample tables: one function per table group.
#include "common/dbsource.h"
#include "common/files.h"
#include "common/tablecalls.h"
#include "sampledb/attachments.h"
#include "sampledb/libraries.h"
#include "sampledb/newslearning.h"
#include "sampledb/packages.h"
#include "sampledb/rates.h"
#include "sampledb/rng.h"
#include "sampledb/sampledata.h"
#include "sampledb/tablewriter.h"
#include "sampledb/treaties.h"
#include "sampledb/updatehistory.h"
#include "search/wordindexbuilder.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// Forwards a progress message to the optional callback in the options; when no callback is set,
// the call does nothing.
void report(const Options& options, const QString& what)
{
    if (options.progress)
        options.progress(what);
}

// A one-page PDF with a few lines of text (the attachments that are shipped as PDF files).
QByteArray tinyPdf(const QStringList& lines)
{
    // Content stream prologue: begin text, select font F1 at 12 points, move to (72, 770) near the
    // top of the page, and set a 16-point leading so each T* below starts a new line.
    QByteArray content = "BT /F1 12 Tf 72 770 Td 16 TL\n";
    for (const QString& line : lines) {
        QByteArray l = line.toLatin1();
        // Backslashes are escaped before parentheses; in the other order, the backslashes added
        // for each parenthesis would be doubled again.
        l.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "(" + l + ") Tj T*\n";
    }
    content += "ET\n";
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // Object numbers are i + 1, so the catalog is object 1 and the page tree object 2, which match
    // "/Root 1 0 R" and the "2 0 R" references; reordering the list breaks those references.
    for (int i = 0; i < objects.size(); ++i) {
        // Offsets are recorded before each object is appended. The first one is 9, the length of
        // the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The entry count is objects plus one because xref entry 0 is the mandatory free entry; with
    // five objects the subsection header reads "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry pads the offset to ten digits, so offset 9 gives "0000000009 00000 n \n", exactly
    // the 20 bytes an xref line needs.
    for (qsizetype off : offsets)
        pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    // startxref must hold the byte offset of the "xref" keyword, captured before the table was
    // appended.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Replaces any existing file. A failed open, a short write or a failed flush all give the same
// error, carrying the path and Qt's error text.
ErrorInfo writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return makeError(common::err::PathFileAccess,
                         QStringLiteral("%1 cannot be written: %2").arg(path, f.errorString()));
    return {};
}

} // namespace

// Writes the document types, the regulations and the stored-text attachments as FoxPro 2 tables,
// then one PDF per regulation whose attachment is shipped as a file. The first error stops the
// function and is returned.
ErrorInfo WriteRegulationTables(xbase::Engine& engine, const QString& databaseFolder, const SampleData& data)
{
    using xbase::TableFormat;
    // LISTJENIS: the document types.
    {
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("LISTJENIS")),
                 {fieldDef("IDJENIS", 'N', 5), fieldDef("DESC", 'C', 100), fieldDef("DOKPAJAK", 'N', 1),
                  fieldDef("DOKBC", 'N', 1), fieldDef("DOKTAMBAH", 'N', 1)},
                 TableFormat::FoxPro2);
        // Field handles are looked up once, outside the loop, and reused for every record.
        auto* id = w.field("IDJENIS");
        auto* desc = w.field("DESC");
        auto* pajak = w.field("DOKPAJAK");
        auto* bc = w.field("DOKBC");
        auto* tambah = w.field("DOKTAMBAH");
        for (const DocumentType& t : data.types) {
            // Each table follows the same sequence: start() a record, set its fields,
            // finishRecord(), then add the index tag and close(). A false start() ends the loop,
            // and close() is still called and its error returned.
            if (!w.start())
                break;
            w.set(id, t.id);
            w.set(desc, t.desc);
            // Booleans are stored as 1 or 0 in one-digit numeric fields, not as logical fields.
            w.set(pajak, t.pajak ? 1 : 0);
            w.set(bc, t.bc ? 1 : 0);
            w.set(tambah, t.tambah ? 1 : 0);
            w.finishRecord();
        }
        w.tag("IDJNS_TG", "IDJENIS");
        if (ErrorInfo e = w.close())
            return e;
    }

    // DFRULE: the regulations.
    {
        report(data.options, QStringLiteral("DFRULE"));
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFRULE")),
                 {fieldDef("ID", 'N', 10),
                  fieldDef("NOMORDOKUM", 'C', 60),
                  fieldDef("TGL", 'D'),
                  fieldDef("TAHUN", 'N', 4),
                  fieldDef("NOMOR", 'N', 10),
                  fieldDef("IDJENIS", 'N', 5),
                  fieldDef("PERIHALSHO", 'C', 254),
                  fieldDef("PERIHALDOK", 'M'),
                  fieldDef("BODYDOKUME", 'M'),
                  fieldDef("REGSTATUS", 'N', 2),
                  fieldDef("LAMP", 'C', 100),
                  fieldDef("STATUSLAMP", 'N', 2),
                  fieldDef("HISTORY", 'M'),
                  fieldDef("STATUSLIST", 'M'),
                  fieldDef("LINKLIST", 'M'),
                  fieldDef("HYPERLINK", 'M'),
                  fieldDef("DOKPAJAK", 'N', 1),
                  fieldDef("DOKBC", 'N', 1),
                  fieldDef("DOKTAMBAH", 'N', 1),
                  fieldDef("KUP", 'N', 1),
                  fieldDef("PPH", 'N', 1),
                  fieldDef("PPN", 'N', 1),
                  fieldDef("PBB", 'N', 1),
                  fieldDef("BPHTB", 'N', 1),
                  fieldDef("BM", 'N', 1),
                  fieldDef("LAINNYA", 'N', 1)},
                 TableFormat::FoxPro2);
        auto* id = w.field("ID");
        auto* number = w.field("NOMORDOKUMEN");
        auto* tgl = w.field("TGL");
        auto* tahun = w.field("TAHUN");
        auto* nomor = w.field("NOMOR");
        auto* jenis = w.field("IDJENIS");
        auto* shown = w.field("PERIHALSHOW");
        auto* subject = w.field("PERIHALDOKUMEN");
        auto* body = w.field("BODYDOKUMEN");
        auto* status = w.field("REGSTATUS");
        auto* lamp = w.field("LAMP");
        auto* statusLamp = w.field("STATUSLAMP");
        auto* history = w.field("HISTORY");
        auto* statusList = w.field("STATUSLIST");
        auto* linkList = w.field("LINKLIST");
        auto* hyperlink = w.field("HYPERLINK");
        // Paired by index with the values array below. Both hold ten entries in the same order,
        // and the loop bound of 10 depends on that.
        xbase::Field* flags[] = {
            w.field("DOKPAJAK"), w.field("DOKBC"), w.field("DOKTAMBAH"), w.field("KUP"), w.field("PPH"),
            w.field("PPN"),      w.field("PBB"),   w.field("BPHTB"),     w.field("BM"),  w.field("LAINNYA")};
        int done = 0;
        for (const Regulation& r : data.regulations) {
            if (!w.start())
                break;
            // The body is generated once per record, so the RTF memo and the hyperlink memo built
            // from it describe the same text.
            const Body b = GenerateBody(data, r);
            w.set(id, r.id);
            w.set(number, r.number);
            w.date(tgl, r.date);
            // The year field is derived from the date rather than taken separately, so the two
            // always agree.
            w.set(tahun, r.date.year());
            w.set(nomor, r.nomor);
            w.set(jenis, r.typeId);
            w.set(shown, ShownSubject(data, r));
            w.memo(subject, FullSubject(data, r));
            w.memo(body, b.rtf);
            w.set(status, r.regStatus);
            w.set(lamp, r.lamp);
            w.set(statusLamp, r.statusLamp);
            w.memo(history, IdList(r.history));
            w.memo(statusList, IdList(r.statusList));
            w.memo(linkList, IdList(r.linkList));
            w.memo(hyperlink, HyperlinkMemo(b));
            const bool values[] = {r.pajak, r.bc,  r.tambah, r.kup, r.pph,
                                   r.ppn,   r.pbb, r.bphtb,  r.bm,  r.lainnya};
            for (int i = 0; i < 10; ++i)
                w.set(flags[i], values[i] ? 1 : 0);
            w.finishRecord();
            // Reports progress at every 5000th record, e.g. after records 5000 and 10000, so large
            // catalogues do not flood the callback.
            if (++done % 5000 == 0)
                report(data.options, QStringLiteral("DFRULE %1").arg(done));
        }
        w.tag("ID_TG", "ID");
        if (ErrorInfo e = w.close())
            return e;
    }

    // DFLAMP: the stored-text attachments.
    {
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFLAMP")),
                 {fieldDef("IDLAMP", 'N', 10), fieldDef("IDPERATURA", 'N', 10), fieldDef("DATALAMPPE", 'M')},
                 TableFormat::FoxPro2);
        auto* id = w.field("IDLAMP");
        auto* regulation = w.field("IDPERATURAN");
        auto* text = w.field("DATALAMPPERATURAN");
        for (const Attachment& a : data.attachments) {
            if (!w.start())
                break;
            w.set(id, a.id);
            w.set(regulation, a.regulationId);
            w.memo(text, GenerateAttachment(data, a));
            w.finishRecord();
        }
        // The tag name ID_TG is reused from DFRULE; tags belong to their own table, so the two do
        // not clash.
        w.tag("ID_TG", "IDLAMP");
        if (ErrorInfo e = w.close())
            return e;
    }

    // The attachments shipped as PDF files.
    const QString pdfFolder = common::JoinPath(databaseFolder, QStringLiteral("LampPDF"));
    // The folder is created only when the first qualifying regulation appears, so no empty folder
    // is left when there are none.
    bool folderMade = false;
    for (const Regulation& r : data.regulations) {
        // Only regulations with attachment status 3 and a non-empty attachment name get a file;
        // that name is used as the file name inside the folder.
        if (r.statusLamp != 3 || r.lamp.isEmpty())
            continue;
        if (!folderMade) {
            if (!QDir().mkpath(pdfFolder))
                return makeError(common::err::PathNotFound,
                                 QStringLiteral("%1 cannot be created").arg(pdfFolder));
            folderMade = true;
        }
        const QStringList lines = {QStringLiteral("LAMPIRAN"), data.citation(r),
                                   QStringLiteral("tentang ") + r.subject.left(80)};
        if (ErrorInfo e = writeFile(common::JoinPath(pdfFolder, r.lamp), tinyPdf(lines)))
            return e;
    }
    return {};
}

// Builds the two word indexes by reading DFRULE back from disk, so it must run after
// WriteRegulationTables. Titles feed LISTHAL and bodies feed LISTISI.
ErrorInfo WriteWordIndexes(xbase::Engine& engine, const QString& databaseFolder, const SampleData& data)
{
    report(data.options, QStringLiteral("LISTISI, LISTHAL"));
    // The words come from the memos stored in DFRULE: the titles as they are, the bodies as a
    // reader sees them.
    search::WordIndexBuilder bodies;
    search::WordIndexBuilder titles;
    {
        xbase::Table* rules = engine.open(common::JoinPath(databaseFolder, QStringLiteral("DFRULE")));
        if (!rules)
            return makeError(common::err::TableOpen,
                             QStringLiteral("DFRULE cannot be opened: %1").arg(engine.errorText()));
        xbase::Field* id = common::d4field(rules, QStringLiteral("ID"));
        xbase::Field* body = common::d4field(rules, QStringLiteral("BODYDOKUMEN"));
        xbase::Field* title = common::d4field(rules, QStringLiteral("PERIHALDOKUMEN"));
        // Any missing field closes the table before returning, so the engine does not keep it
        // open.
        if (!id || !body || !title) {
            engine.close(rules);
            return makeError(common::err::TableLayout,
                             QStringLiteral("DFRULE lacks ID, BODYDOKUMEN or PERIHALDOKUMEN"));
        }
        // top() and skip(1) return 0 while positioned on a record. Any other code, end of table or
        // failure, stops the scan.
        for (int rc = rules->top(); rc == 0; rc = rules->skip(1)) {
            const auto n = std::int32_t(id->toLong());
            // Titles are indexed as stored. Bodies go through addRtfRecord, which works from the
            // RTF memo rather than the raw markup.
            titles.addRecord(n, title->memo());
            bodies.addRtfRecord(n, body->memo());
        }
        engine.close(rules);
    }
    const struct
    {
        const char* table;
        const char* idField;
        const search::WordIndexBuilder* builder;
    } indexes[] = {{"LISTHAL", "IDHAL", &titles}, {"LISTISI", "IDISI", &bodies}};
    for (const auto& ix : indexes) {
        Writer w(engine, common::JoinPath(databaseFolder, QString::fromLatin1(ix.table)),
                 {fieldDef(ix.idField, 'N', 10), fieldDef("COUNTJUMLA", 'N', 10), fieldDef("WORD", 'C', 50),
                  fieldDef("LIST", 'M')},
                 xbase::TableFormat::FoxPro2);
        // Checked before writing, because the builder writes straight into the underlying table.
        if (!w.ok())
            return w.error();
        // If the builder's write fails, the table is still closed and close()'s result is returned
        // without adding the tag.
        if (!w.check(ix.builder->write(*w.table(), QString::fromLatin1(ix.idField))))
            return w.close();
        w.tag("WORD_TG", "WORD");
        if (ErrorInfo e = w.close())
            return e;
    }
    return {};
}

// Creates the Update folder if needed and writes a two-line text file with CRLF line ends.
ErrorInfo WriteUpdateVersion(const QString& databaseFolder)
{
    const QString folder = common::JoinPath(databaseFolder, QStringLiteral("Update"));
    if (!QDir().mkpath(folder))
        return makeError(common::err::PathNotFound, QStringLiteral("%1 cannot be created").arg(folder));
    return common::WriteTextFile(QStringLiteral("Vestara 6.0\r\n20150630\r\n"),
                                  common::JoinPath(folder, QStringLiteral("updver.txt")), false);
}

// Creates DBSOURCE with one record holding the database folder path, then the SETTING table with a
// single record.
ErrorInfo WriteSettingsTables(xbase::Engine& engine, const QString& settingsFolder,
                              const QString& databaseFolder)
{
    // DBSOURCE: one record pointing at the database folder, nothing optimised, no proxy.
    {
        // The table is only created here and closed at once; WriteDbSource reopens it to add the
        // record.
        xbase::Table* t = common::CreateDbSourceTable(&engine, settingsFolder);
        if (!t)
            return makeError(common::err::TableWrite,
                             QStringLiteral("DBSOURCE cannot be created: %1").arg(engine.errorText()));
        engine.close(t);
        common::DbSourceRecord record;
        // Only the path is filled in, with a trailing separator added; the record's other fields
        // keep their defaults.
        record.path = common::WithTrailingSeparator(databaseFolder);
        if (ErrorInfo e = common::WriteDbSource(&engine, settingsFolder, record))
            return e;
    }
    // SETTING: the record "Main" with the built-in theme.
    {
        Writer w(engine, common::JoinPath(settingsFolder, QStringLiteral("SETTING")),
                 {fieldDef("FITUR", 'C', 50), fieldDef("SKIN", 'N', 2), fieldDef("DOCKINGPAN", 'M'),
                  fieldDef("FONTNAME", 'C', 50), fieldDef("FONTSIZE", 'N', 4), fieldDef("FONTBOLD", 'L'),
                  fieldDef("FONTITALIC", 'L'), fieldDef("FULLPAGE", 'L'), fieldDef("MINIMIZERI", 'L'),
                  fieldDef("BELOWRIBBO", 'L')},
                 xbase::TableFormat::FoxPro2);
        auto* key = w.field("FITUR");
        auto* skin = w.field("SKIN");
        // Only the key and the theme number are written; the font, layout and logical fields of
        // the "Main" record stay blank.
        if (w.start()) {
            w.set(key, QStringLiteral("Main"));
            w.set(skin, 0);
            w.finishRecord();
        }
        w.tag("FITUR_TG", "FITUR");
        if (ErrorInfo e = w.close())
            return e;
    }
    return {};
}

// Builds a small favorites tree in memory, then writes one record per node in creation order, with
// the root first and every parent before its children.
ErrorInfo WriteFavorites(xbase::Engine& engine, const QString& settingsFolder, const SampleData& data)
{
    Writer w(engine, common::JoinPath(settingsFolder, QStringLiteral("FAVORITE")),
             {fieldDef("NOURUT", 'N', 10), fieldDef("NODEKEY", 'C', 180), fieldDef("NODENAME", 'C', 165),
              fieldDef("ASFOLDER", 'L'), fieldDef("NODELEVEL", 'N', 5), fieldDef("POSITION", 'N', 5),
              fieldDef("PARENTKEY", 'C', 180), fieldDef("DOCUMENT", 'N', 10), fieldDef("WAKTUPEMBU", 'T')},
             xbase::TableFormat::VisualFoxPro);
    auto* nourut = w.field("NOURUT");
    auto* key = w.field("NODEKEY");
    auto* name = w.field("NODENAME");
    auto* folder = w.field("ASFOLDER");
    auto* level = w.field("NODELEVEL");
    auto* position = w.field("POSITION");
    auto* parent = w.field("PARENTKEY");
    auto* document = w.field("DOCUMENT");
    auto* made = w.field("WAKTUPEMBUATAN");

    // One tree node. nourut is its 1-based number, key is built from the parent's number, and
    // position is its 1-based place among its siblings.
    struct Node
    {
        int nourut;
        QString key;
        QString name;
        bool folder;
        int level;
        int position;
        QString parentKey;
        std::int32_t document;
    };
    std::vector<Node> nodes;
    nodes.push_back({1, QStringLiteral("Main"), QStringLiteral("Favorites"), true, 0, 0, QString(), 0});
    // Kept parallel to nodes: childCount[i] is the number of children already added under node i.
    std::vector<int> childCount(1, 0);
    // Adds a node under parentIndex and returns its index. For example, the first folder under the
    // root gets nourut 2, key "1ChildPajak Penghasilan", level 1 and position 1.
    auto add = [&](int parentIndex, const QString& nodeName, bool isFolder, std::int32_t doc) {
        // The reference p points into nodes and becomes invalid once push_back reallocates, so it
        // is read only before that call.
        const Node& p = nodes[std::size_t(parentIndex)];
        Node n;
        n.nourut = int(nodes.size()) + 1;
        n.key = QString::number(p.nourut) + (isFolder ? QStringLiteral("Child") : QStringLiteral("Doc")) +
                nodeName;
        n.name = nodeName;
        n.folder = isFolder;
        n.level = p.level + 1;
        n.position = ++childCount[std::size_t(parentIndex)];
        n.parentKey = p.key;
        n.document = doc;
        nodes.push_back(n);
        // Gives the new node its own zero child counter, so it can later take children of its own.
        childCount.push_back(0);
        return int(nodes.size()) - 1;
    };
    auto docName = [&](const Regulation& r) { return data.citation(r); };
    const int pph = add(0, QStringLiteral("Pajak Penghasilan"), true, 0);
    const int pph21 = add(pph, QStringLiteral("PPh Pasal 21"), true, 0);
    const int ppn = add(0, QStringLiteral("PPN dan PPnBM"), true, 0);
    add(0, QStringLiteral("Kepabeanan"), true, 0);
    // Places at most six regulations in catalogue order. The first two PPh regulations go into PPh
    // 21 and then PPh, the next two PPN regulations into PPN, and the last two tax or customs
    // regulations directly under the root.
    int placed = 0;
    for (const Regulation& r : data.regulations) {
        if (placed >= 6)
            break;
        int into = -1;
        // A regulation that does not suit the current slot is skipped, not kept for later, so
        // fewer than six may be placed. The customs folder never receives documents.
        if (r.pph && placed < 2)
            into = placed == 0 ? pph21 : pph;
        else if (r.ppn && placed >= 2 && placed < 4)
            into = ppn;
        else if (placed >= 4 && (r.pajak || r.bc))
            into = 0;
        if (into < 0)
            continue;
        add(into, docName(r), false, r.id);
        ++placed;
    }
    const QDateTime base(QDate(2015, 6, 1), QTime(9, 0, 0));
    for (const Node& n : nodes) {
        if (!w.start())
            break;
        w.set(nourut, n.nourut);
        w.set(key, n.key);
        w.set(name, n.name);
        w.flag(folder, n.folder);
        w.set(level, n.level);
        w.set(position, n.position);
        w.set(parent, n.parentKey);
        w.set(document, n.document);
        // Timestamps rise with the node number in steps of 3725 seconds (1 h 2 min 5 s): node 1 is
        // 3725 s after the base time, node 2 is 7450 s after it.
        w.dateTime(made, base.addSecs(qint64(n.nourut) * 3725));
        w.finishRecord();
    }
    // The key index is on the uppercased key, so lookups by node key ignore case.
    w.tag("NKEY_TG", "UPPER(NODEKEY)");
    return w.close();
}

// Writes two saved search results to SAVELIST, each holding a fixed description of the search and
// the ids of the regulations that match it.
ErrorInfo WriteSavedResults(xbase::Engine& engine, const QString& settingsFolder, const SampleData& data)
{
    Writer w(engine, common::JoinPath(settingsFolder, QStringLiteral("SAVELIST")),
             {fieldDef("FILENAME", 'C', 180), fieldDef("JNSPERATUR", 'N', 2), fieldDef("TOPIK", 'C', 254),
              fieldDef("JENIS", 'C', 254), fieldDef("TANGGAL", 'C', 40), fieldDef("TAHUN", 'N', 4),
              fieldDef("NOMOR", 'C', 40), fieldDef("KEYWORD", 'C', 254), fieldDef("METHOD", 'C', 10),
              fieldDef("WAKTUPEMBU", 'T'), fieldDef("LIST", 'M'), fieldDef("NOURUT", 'N', 10)},
             xbase::TableFormat::VisualFoxPro);
    auto* fileName = w.field("FILENAME");
    auto* family = w.field("JNSPERATURAN");
    auto* topic = w.field("TOPIK");
    auto* kind = w.field("JENIS");
    auto* dates = w.field("TANGGAL");
    auto* year = w.field("TAHUN");
    auto* number = w.field("NOMOR");
    auto* keyword = w.field("KEYWORD");
    auto* method = w.field("METHOD");
    auto* made = w.field("WAKTUPEMBUATAN");
    auto* list = w.field("LIST");
    auto* nourut = w.field("NOURUT");

    struct Saved
    {
        QString name;
        int family;
        QString topic, kind, dates;
        int year;
        QString keyword, method;
        std::vector<std::int32_t> ids;
    };
    std::vector<Saved> saved;
    {
        // First search: regulations flagged both tax and PPh whose subject contains the phrase
        // "Pajak Penghasilan".
        Saved s{QStringLiteral("PPh - Pajak Penghasilan"),
                1,
                QStringLiteral("PPh"),
                QStringLiteral("Semua Jenis"),
                QStringLiteral("-"),
                0,
                QStringLiteral("Pajak Penghasilan"),
                QStringLiteral("Kalimat"),
                {}};
        for (const Regulation& r : data.regulations)
            if (r.pajak && r.pph && r.subject.contains(QStringLiteral("Pajak Penghasilan")))
                s.ids.push_back(r.id);
        saved.push_back(s);
    }
    {
        // Second search: customs regulations dated on or after the start of 2010.
        Saved s{QStringLiteral("Kepabeanan 2010-2015"),
                2,
                QStringLiteral("Semua Kategori"),
                QStringLiteral("Semua Jenis"),
                QStringLiteral("01/01/2010 s/d 30/06/2015"),
                0,
                QStringLiteral("-"),
                QStringLiteral("Kalimat"),
                {}};
        for (const Regulation& r : data.regulations)
            if (r.bc && r.date >= QDate(2010, 1, 1))
                s.ids.push_back(r.id);
        saved.push_back(s);
    }
    int order = 0;
    for (const Saved& s : saved) {
        if (!w.start())
            break;
        // order numbers the records 1 and 2; it sets NOURUT and shifts each timestamp by that many
        // days from the fixed base.
        ++order;
        w.set(fileName, s.name);
        w.set(family, s.family);
        w.set(topic, s.topic);
        w.set(kind, s.kind);
        w.set(dates, s.dates);
        w.set(year, s.year);
        w.set(number, QStringLiteral("0 s/d 0"));
        w.set(keyword, s.keyword);
        w.set(method, s.method);
        w.dateTime(made, QDateTime(QDate(2015, 6, 15), QTime(10, 30, 0)).addDays(order));
        // The matching ids are stored as a memo list; a search that matches nothing still gets a
        // record.
        w.memo(list, IdList(s.ids));
        w.set(nourut, order);
        w.finishRecord();
    }
    w.tag("FNAME_TG", "UPPER(FILENAME)");
    return w.close();
}

// Creates both folders, generates the sample data once and writes every table group in turn. The
// first error aborts the build, and files already written stay on disk.
ErrorInfo BuildSampleDatabase(const QString& settingsFolder, const QString& databaseFolder,
                              const Options& options)
{
    for (const QString& folder : {settingsFolder, databaseFolder})
        if (!QDir().mkpath(folder))
            return makeError(common::err::PathNotFound, QStringLiteral("%1 cannot be created").arg(folder));
    report(options, QStringLiteral("catalogue"));
    // Every later step uses this one data set, so the regulations, the word indexes, the favorites
    // and the saved results all agree on ids.
    const SampleData data = GenerateSampleData(options);
    xbase::Engine engine;
    // Must come before WriteWordIndexes, which reopens the DFRULE table written here.
    if (ErrorInfo e = WriteRegulationTables(engine, databaseFolder, data))
        return e;
    // Receives one more than the number of regulations; with 1200 regulations it receives 1201.
    if (ErrorInfo e =
            WriteRateTables(engine, databaseFolder, options, std::int32_t(data.regulations.size()) + 1))
        return e;
    if (ErrorInfo e = WriteAttachmentHelpFile(databaseFolder, data))
        return e;
    if (ErrorInfo e = WriteWordIndexes(engine, databaseFolder, data))
        return e;
    if (ErrorInfo e = WriteUpdateVersion(databaseFolder))
        return e;
    // When the option is off, an empty history is passed, so the step still runs but with no
    // entries.
    if (ErrorInfo e = WriteUpdateHistory(engine, databaseFolder,
                                         options.updateHistory ? SampleUpdateHistory()
                                                               : std::vector<UpdateHistoryEntry>{}))
        return e;
    if (ErrorInfo e = WriteLibraryTables(engine, databaseFolder, options))
        return e;
    report(options, QStringLiteral("news and e-learning"));
    if (ErrorInfo e = WriteNewsAndLearningTables(engine, databaseFolder, options))
        return e;
    if (ErrorInfo e = WriteTaxForms(engine, databaseFolder))
        return e;
    report(options, QStringLiteral("treaties"));
    if (ErrorInfo e = WriteTreatyTables(engine, databaseFolder, GenerateTreatyData(options.seed, options.treaties)))
        return e;
    report(options, QStringLiteral("settings"));
    // The path stored in DBSOURCE may differ from the folder being written to; an empty recorded
    // folder falls back to the real one.
    const QString recorded =
        options.recordedDatabaseFolder.isEmpty() ? databaseFolder : options.recordedDatabaseFolder;
    if (ErrorInfo e = WriteSettingsTables(engine, settingsFolder, recorded))
        return e;
    if (ErrorInfo e = WriteFavorites(engine, settingsFolder, data))
        return e;
    if (ErrorInfo e = WriteSavedResults(engine, settingsFolder, data))
        return e;
    return {};
}

} // namespace sampledata
