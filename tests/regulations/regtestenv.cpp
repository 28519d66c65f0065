/*
 * Builds temporary library folders for the regulation tests and points the program-wide state at
 * them. The constructor makes a settings folder inside a temporary directory, with a table
 * subfolder for the database. buildSample fills these folders from the sample generator. buildTiny
 * instead writes the type, regulation, attachment, favorite and setting tables row by row, using
 * writeFavorites and the table-writing helpers. start resets the shared definition from md(),
 * creates an engine and records the folders, title, user and family, so tests call it after
 * building and before opening tables. The destructor undoes the engine and resets the shared
 * definition and services, so one environment's state does not carry into the next test.
 */
#include "regtestenv.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "regulations/services.h"
#include "sampledb/sampledata.h"
#include "support/smalltables.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace common;

// Wraps the text in a fixed RTF header with one font and ends it with a final paragraph mark and
// the closing brace. Each newline becomes a paragraph mark followed by CRLF. Backslashes and
// braces are RTF control characters, so they get separate handling. Other characters are narrowed
// with toLatin1 and appended as single bytes.
QByteArray PlainRtf(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\pard\\f0\\fs20 ";
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += "\\par\r\n";
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += '\\' + c.toLatin1();
        else
            out += c.toLatin1();
    }
    out += "\\par}";
    return out;
}

// Both paths end in a slash so table names can be appended directly. The database folder sits
// inside the settings folder, so one mkpath call creates both.
RegTestEnv::RegTestEnv()
{
    settings = m_dir.filePath(QStringLiteral("Vestara 6.0")) + QLatin1Char('/');
    database = settings + QStringLiteral("Table/");
    QDir().mkpath(database);
}

RegTestEnv::~RegTestEnv()
{
    // The engine handle is read from the shared definition, so it is undone before
    // resetModDefinition clears that state.
    ModDefinition& s = md();
    if (s.codeEngine)
        code4initUndo(s.codeEngine);
    resetModDefinition();
    regulations::resetServices();
}

// ASSERT_FALSE fails the current test with the generator's error text. In a void function it only
// returns from this function, so a failed build does not stop the caller.
void RegTestEnv::buildSample(int regulations, std::uint64_t seed)
{
    sampledata::Options o;
    o.regulations = regulations;
    o.seed = seed;
    o.withoutLibraries(); // the document libraries are not read here
    const ErrorInfo e = sampledata::BuildSampleDatabase(settings, database, o);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

using testsupport::Field;
using testsupport::Row;
using testsupport::Tag;

// Every row gets the same fixed timestamp in its last field. The table is written to
// folder/name.dbf in Visual FoxPro format with one tag on the upper-cased key, marked candidate
// only when candidateKey is set.
void RegTestEnv::writeFavorites(const QString& folder, const std::vector<TinyFavorite>& rows,
                                const QString& name, bool candidateKey)
{
    std::vector<Row> table;
    for (const TinyFavorite& r : rows)
        table.push_back({r.nourut, r.key, r.name, r.asFolder, r.level, r.position, r.parentKey, r.document,
                         QStringLiteral("2015060109:00:00")});
    testsupport::WriteTable(JoinPath(folder, name + QStringLiteral(".dbf")),
                            {Field("NOURUT", 'N', 10), Field("NODEKEY", 'C', 180),
                             Field("NODENAME", 'C', 165), Field("ASFOLDER", 'L'), Field("NODELEVEL", 'N', 5),
                             Field("POSITION", 'N', 5), Field("PARENTKEY", 'C', 180),
                             Field("DOCUMENT", 'N', 10), Field("WAKTUPEMBU", 'T')},
                            table, {Tag(QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", candidateKey)},
                            xbase::TableFormat::VisualFoxPro);
}

void RegTestEnv::buildTiny(const std::vector<TinyRegulation>& rules,
                           const std::vector<std::tuple<int, int, QByteArray>>& attachments,
                           const std::vector<TinyFavorite>& favorites, bool candidateFavoriteKey)
{
    // The families a type belongs to: laws everywhere, finance-minister regulations in tax and
    // customs, circulars in tax only.
    testsupport::WriteTable(JoinPath(database, QStringLiteral("LISTJENIS.dbf")),
                            {Field("IDJENIS", 'N', 5), Field("DESC", 'C', 100), Field("DOKPAJAK", 'N', 1),
                             Field("DOKBC", 'N', 1), Field("DOKTAMBAH", 'N', 1)},
                            {{1, QStringLiteral("Undang-Undang"), 1, 1, 1},
                             {2, QStringLiteral("Peraturan Menteri Keuangan"), 1, 1, 0},
                             {3, QStringLiteral("Surat Edaran"), 1, 0, 0}},
                            {Tag(QStringLiteral("IDJNS_TG"), "IDJENIS")});
    // TAHUN is taken from the date, so it always matches TGL. An empty body is replaced by
    // PlainRtf of the number, and the three family flags are written as 1 or 0.
    std::vector<Row> rows;
    for (const TinyRegulation& r : rules)
        rows.push_back({r.id, r.number, r.date, r.date.year(), r.nomor, r.type, r.subject,
                        r.body.isEmpty() ? PlainRtf(r.number) : r.body, r.regStatus, r.lamp, r.statusLamp,
                        r.history, r.statusList, r.linkList, r.hyperlink, r.pajak ? 1 : 0, r.bc ? 1 : 0,
                        r.tambah ? 1 : 0});
    testsupport::WriteTable(JoinPath(database, QStringLiteral("DFRULE.dbf")),
                            {Field("ID", 'N', 10), Field("NOMORDOKUM", 'C', 60), Field("TGL", 'D'),
                             Field("TAHUN", 'N', 4), Field("NOMOR", 'N', 10), Field("IDJENIS", 'N', 5),
                             Field("PERIHALSHO", 'C', 254), Field("BODYDOKUME", 'M'),
                             Field("REGSTATUS", 'N', 2), Field("LAMP", 'C', 100), Field("STATUSLAMP", 'N', 2),
                             Field("HISTORY", 'M'), Field("STATUSLIST", 'M'), Field("LINKLIST", 'M'),
                             Field("HYPERLINK", 'M'), Field("DOKPAJAK", 'N', 1), Field("DOKBC", 'N', 1),
                             Field("DOKTAMBAH", 'N', 1)},
                            rows, {Tag(QStringLiteral("ID_TG"), "ID")});
    std::vector<Row> lamp;
    for (const auto& [id, regulation, text] : attachments)
        lamp.push_back({id, regulation, text});
    testsupport::WriteTable(
        JoinPath(database, QStringLiteral("DFLAMP.dbf")),
        {Field("IDLAMP", 'N', 10), Field("IDPERATURA", 'N', 10), Field("DATALAMPPE", 'M')}, lamp);
    // When no favorites are given, a single root folder row is written, so the favorites table is
    // never empty.
    std::vector<TinyFavorite> fav = favorites;
    if (fav.empty())
        fav.push_back({1, QStringLiteral("Main"), QStringLiteral("Favorites"), QStringLiteral("T"), 0, 0,
                       QString(), 0});
    writeFavorites(settings, fav, QStringLiteral("FAVORITE"), candidateFavoriteKey);
    testsupport::WriteSettingTable(settings);
}

// The shared definition is reset before it is filled, so fields from an earlier start do not
// survive. An empty family is the default.
void RegTestEnv::start(const QString& family)
{
    resetModDefinition();
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.settingsFolder = settings;
    s.databaseFolder = database;
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.userName = QStringLiteral("Budi Santoso");
    s.documentFamily = family;
}
