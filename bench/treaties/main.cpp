// vestara-bench-treaties: the treaty library's figures beside SQLite on the same data.
//
//   vestara-bench-treaties [--database SETTINGSDIR] [--treaties N] [--repeats N]
//
// Without --database a sample database of N treaties (5,000) is built in a temporary folder, and
// its three treaty tables are copied into an SQLite file (the memos in tables of their own, an index
// on the status). One line per measurement: name, our median and fastest milliseconds, SQLite's
// median and fastest, and the ratio of the medians.
//   list-effective   the tables open: the effective treaties by country, then status, and the
//                    first treaty read (names, dates, flag bytes, English text) and its text laid out
//   list-archive     the same for every treaty
//   open-effective   the opener's whole table work (three tables, relation, list) and the first
//                    treaty as above; SQLite keeps its connection and statements open
//   open-window      the treaty window opened on the effective list until its first treaty is
//                    drawn (tables, window, grid, strip, flag, text laid out and painted); SQLite
//                    lists, reads the first treaty and paints its laid-out text at the same size
#include "common/files.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "richtext/rtf.h"
#include "sampledb/sampledata.h"
#include "docview/textviewer.h"
#include "textcontrol/textcontrol.h"
#include "treaties/frmtreaty.h"
#include "treaties/treatyrecord.h"
#include "treaties/treatytables.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace common;
using namespace treaties;

namespace {

// The median and the fastest time of one measurement's repeats, in milliseconds.
struct Figures
{
    double median = 0, fastest = 0;
};

// Runs setup, work and teardown `repeats` times and times only work, so setup and teardown stay
// out of the figures. The times are sorted and the median is the element at size/2: the fifth of
// the default 9, or the third of 4. `check` ends with the last repeat's value. repeats must be at
// least one, since front() of an empty vector has no element.
Figures measure(int repeats, const std::function<void()>& setup, const std::function<std::int64_t()>& work,
                const std::function<void()>& teardown, std::int64_t* check = nullptr)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        // An empty std::function tests false, so callers pass {} for a step they do not need.
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        const std::int64_t value = work();
        // The clock is read here, before the check value is stored and before teardown runs.
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (check)
            *check = value;
        if (teardown)
            teardown();
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

// A ratio above 1 means our median took longer. A zero SQLite median prints the ratio as 0 instead
// of dividing by it.
void report(const char* name, const Figures& ours, const Figures& sqlite)
{
    std::printf("%-16s ours %9.2f ms (fastest %9.2f)   sqlite %9.2f ms (fastest %9.2f)   ratio %5.2f\n", name,
                ours.median, ours.fastest, sqlite.median, sqlite.fastest,
                sqlite.median > 0 ? ours.median / sqlite.median : 0.0);
    // Flushed at once so each line appears as its measurement ends, even when stdout is a pipe.
    std::fflush(stdout);
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    // sqlite3_exec runs each statement in the string in turn. On a failure the SQL and SQLite's
    // message are printed and the program ends.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message ? message : "?");
        std::exit(1);
    }
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    // A length of -1 makes SQLite read up to the terminating NUL. A failed prepare ends the
    // program, so callers do not check the result.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return s;
}

void bindText(sqlite3_stmt* s, int i, const QByteArray& bytes)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary from toUtf8() or a memo read
    // may be destroyed right after the bind.
    sqlite3_bind_text(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt* s, int i, const QByteArray& bytes)
{
    sqlite3_bind_blob(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The three treaty tables into SQLite; the row id of a treaty is its record number.
void loadSqlite(const QString& database, const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        fail("cannot create the SQLite file");
    // Journaling and syncing are off for a one-time bulk copy. BEGIN opens the single transaction
    // that the COMMIT after the copy ends, so rows are not committed one by one.
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
             "CREATE TABLE dftreatystatus(idstatus INTEGER PRIMARY KEY, namastatustreaty TEXT);"
             "CREATE TABLE dftreatynegara(idnegara INTEGER PRIMARY KEY, negara TEXT);"
             "CREATE TABLE dftreatynegara_memo(idnegara INTEGER PRIMARY KEY, imageflag BLOB);"
             "CREATE TABLE dftreaty(rno INTEGER PRIMARY KEY, id INT, idnegara INT, idstatus INT, tanggal TEXT, "
             "tglefektif TEXT, indver INT);"
             "CREATE TABLE dftreaty_memo(rno INTEGER PRIMARY KEY, perihaldokumen TEXT, bodyeng BLOB, bodyind BLOB);"
             "BEGIN;");
    // The copy reads through an engine of its own, undone with code4initUndo once all three tables
    // are copied.
    EngineHandle engine = code4initVB();
    {
        TableHandle t = d4open(engine, database + QStringLiteral("DFTREATYSTATUS"));
        sqlite3_stmt* ins = prepare(db, "INSERT INTO dftreatystatus VALUES(?,?)");
        // The loop goes on while d4top or d4skip returns 0, stepping one record at a time from the
        // top.
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            sqlite3_bind_int(ins, 1, f4int(d4field(t, QStringLiteral("IDSTATUS"))));
            bindText(ins, 2, ReadFieldText(d4field(t, QStringLiteral("NAMASTATUSTREATY"))).toUtf8());
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
    {
        TableHandle t = d4open(engine, database + QStringLiteral("DFTREATYNEGARA"));
        sqlite3_stmt* ins = prepare(db, "INSERT INTO dftreatynegara VALUES(?,?)");
        sqlite3_stmt* memo = prepare(db, "INSERT INTO dftreatynegara_memo VALUES(?,?)");
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            // The id is read once and keys both the country row and its flag memo row, which the
            // row query joins on.
            const int id = f4int(d4field(t, QStringLiteral("IDNEGARA")));
            sqlite3_bind_int(ins, 1, id);
            // Stored blank-padded, as the table holds it, so both sort the same text.
            bindText(ins, 2, ReadFieldText(d4field(t, QStringLiteral("NEGARA"))).toUtf8());
            sqlite3_step(ins);
            sqlite3_reset(ins);
            sqlite3_bind_int(memo, 1, id);
            bindBlob(memo, 2, ReadMemoBytes(d4field(t, QStringLiteral("IMAGEFLAG"))));
            sqlite3_step(memo);
            sqlite3_reset(memo);
        }
        sqlite3_finalize(ins);
        sqlite3_finalize(memo);
    }
    {
        TableHandle t = d4open(engine, database + QStringLiteral("DFTREATY"));
        sqlite3_stmt* ins = prepare(db, "INSERT INTO dftreaty VALUES(?,?,?,?,?,?,?)");
        sqlite3_stmt* memo = prepare(db, "INSERT INTO dftreaty_memo VALUES(?,?,?,?)");
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            // The record number becomes rno, the INTEGER PRIMARY KEY and so SQLite's row id, so
            // the peer's lists hold the same numbers as ours.
            const std::int32_t rno = d4recNoLow(t);
            sqlite3_bind_int(ins, 1, rno);
            sqlite3_bind_int(ins, 2, f4int(d4field(t, QStringLiteral("ID"))));
            sqlite3_bind_int(ins, 3, f4int(d4field(t, QStringLiteral("IDNEGARA"))));
            sqlite3_bind_int(ins, 4, f4int(d4field(t, QStringLiteral("IDSTATUS"))));
            bindText(ins, 5, ReadFieldText(d4field(t, QStringLiteral("TANGGAL"))).toUtf8());
            bindText(ins, 6, ReadFieldText(d4field(t, QStringLiteral("TGLEFEKTIF"))).toUtf8());
            sqlite3_bind_int(ins, 7, f4int(d4field(t, QStringLiteral("INDVER"))));
            sqlite3_step(ins);
            sqlite3_reset(ins);
            sqlite3_bind_int(memo, 1, rno);
            bindText(memo, 2, ReadMemoText(d4field(t, QStringLiteral("PERIHALDOKUMEN"))).toUtf8());
            bindBlob(memo, 3, ReadMemoBytes(d4field(t, QStringLiteral("BODYENG"))));
            bindBlob(memo, 4, ReadMemoBytes(d4field(t, QStringLiteral("BODYIND"))));
            sqlite3_step(memo);
            sqlite3_reset(memo);
        }
        sqlite3_finalize(ins);
        sqlite3_finalize(memo);
    }
    code4initUndo(engine);
    // The index is built after the bulk insert, not during it, for the effective list's filter on
    // idstatus. ANALYZE gives the planner statistics for the joins.
    exec(db, "COMMIT; CREATE INDEX dftreaty_status ON dftreaty(idstatus); ANALYZE;");
    sqlite3_close(db);
}

// What showing a treaty costs besides its reading: the text laid out at the window's width and the
// flag decoded.
std::int64_t layOut(const QByteArray& rtf, const QByteArray& flag)
{
    // The returned sum of layout height and flag width is a check value that uses both results. A
    // flag that does not decode gives a null image of width 0.
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    doc.setTextWidth(760);
    const QImage picture = QImage::fromData(flag);
    return std::int64_t(doc.size().height()) + picture.width();
}

// The peer's first treaty drawn: its text laid out at `size`'s width and painted, its flag decoded.
std::int64_t paint(const QByteArray& rtf, const QByteArray& flag, const QSize& size)
{
    // Unlike layOut, the text is also painted onto a white surface of the given size, clipped to
    // that rectangle.
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    doc.setTextWidth(size.width());
    QImage surface(size, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    doc.drawContents(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    const QImage picture = QImage::fromData(flag);
    return std::int64_t(doc.size().height()) + picture.width();
}

// Our first treaty, as the window shows it after listing.
std::int64_t firstTreatyOurs(const TreatyFields& fields)
{
    // The sum mirrors Sqlite::run: list length, the country and date lengths, then layout. An
    // empty list gives 0 in both.
    ModDefinition& s = md();
    if (s.recordList.empty())
        return 0;
    // ReadTreaty and ReadTreatyBody take no record number, so the first listed treaty is made
    // current before they run.
    GoToTreaty(s, s.recordList.front());
    const TreatyRecord r = ReadTreaty(fields);
    const TreatyBody body = ReadTreatyBody(fields, TreatyLanguage::English);
    return s.recordCount + r.country.size() + r.signedOn.size() + layOut(body.rtf, r.flag);
}

// The SQLite peer: open prepares all three statements once, so each run only steps, reads and lays
// out. close finalizes them before closing the connection.
struct Sqlite
{
    sqlite3* db = nullptr;
    // Indexed by run's archive flag: 0 for the effective list, 1 for every treaty.
    sqlite3_stmt* list[2] = {nullptr, nullptr}; // effective, archive
    sqlite3_stmt* row = nullptr;

    void open(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail("cannot open the SQLite file");
        // Ending with rno gives each row a fixed place, so the first row is the same even where
        // countries and statuses tie.
        const char* order = " ORDER BY n.negara, t.idstatus, t.rno";
        // The effective list is the archive query limited to status 1.
        const QByteArray effective =
            QByteArray("SELECT t.rno FROM dftreaty t LEFT JOIN dftreatynegara n ON n.idnegara = t.idnegara "
                       "WHERE t.idstatus = 1") +
            order;
        const QByteArray archive =
            QByteArray("SELECT t.rno FROM dftreaty t LEFT JOIN dftreatynegara n ON n.idnegara = t.idnegara") + order;
        list[0] = prepare(db, effective.constData());
        list[1] = prepare(db, archive.constData());
        // Country, flag and status are left-joined, so a missing one still yields the treaty with
        // NULLs. The memo join is inner: a treaty with no memo row returns no row, and run then
        // adds only the list length.
        row = prepare(db, "SELECT n.negara, s.namastatustreaty, t.tanggal, t.tglefektif, t.indver, f.imageflag, "
                          "m.bodyeng FROM dftreaty t LEFT JOIN dftreatynegara n ON n.idnegara = t.idnegara "
                          "LEFT JOIN dftreatynegara_memo f ON f.idnegara = t.idnegara "
                          "LEFT JOIN dftreatystatus s ON s.idstatus = t.idstatus "
                          "JOIN dftreaty_memo m ON m.rno = t.rno WHERE t.rno = ?");
    }
    void close()
    {
        sqlite3_finalize(list[0]);
        sqlite3_finalize(list[1]);
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
    // The list and the first treaty, the same work as ours; with `drawAt`, its text painted.
    std::int64_t run(bool archive, const QSize& drawAt = {})
    {
        // Steps the whole list, then resets it so the next run starts from the top. Only the first
        // record is read in full.
        sqlite3_stmt* q = list[archive ? 1 : 0];
        std::vector<std::int32_t> records;
        while (sqlite3_step(q) == SQLITE_ROW)
            records.push_back(sqlite3_column_int(q, 0));
        sqlite3_reset(q);
        if (records.empty())
            return 0;
        std::int64_t value = std::int64_t(records.size());
        sqlite3_bind_int(row, 1, records.front());
        if (sqlite3_step(row) == SQLITE_ROW) {
            const QString country = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))).trimmed();
            const QString signedOn = TreatyDateText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 2))));
            const QByteArray flag(static_cast<const char*>(sqlite3_column_blob(row, 5)), sqlite3_column_bytes(row, 5));
            const QByteArray body(static_cast<const char*>(sqlite3_column_blob(row, 6)), sqlite3_column_bytes(row, 6));
            // A default QSize is invalid, so without drawAt the text is only laid out at 760
            // pixels, as layOut does for ours.
            value += country.size() + signedOn.size() + (drawAt.isValid() ? paint(body, flag, drawAt) : layOut(body, flag));
        }
        sqlite3_reset(row);
        return value;
    }
};

// Gives md() a fresh engine and folders: any engine it holds is undone first, then the shared
// definition is reset.
void startEngine(const QString& settings, const QString& database)
{
    ModDefinition& s = md();
    if (s.codeEngine)
        code4initUndo(s.codeEngine);
    resetModDefinition();
    s.codeEngine = code4initVB();
    s.settingsFolder = WithTrailingSeparator(settings);
    s.databaseFolder = WithTrailingSeparator(database);
    s.productTitle = QStringLiteral("Vestara 6.0");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("database"), QStringLiteral("Settings folder of a built sample."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("treaties"), QStringLiteral("Treaties to build."), QStringLiteral("n"),
                      QStringLiteral("5000")});
    parser.addOption({QStringLiteral("repeats"), QStringLiteral("Repeats per measurement."), QStringLiteral("n"),
                      QStringLiteral("9")});
    parser.process(app);
    // At least one repeat, which measure needs. A value that does not parse as a number also gives
    // 1.
    const int repeats = std::max(1, parser.value(QStringLiteral("repeats")).toInt());

    QTemporaryDir temp;
    QString settings = parser.value(QStringLiteral("database"));
    if (settings.isEmpty()) {
        settings = temp.filePath(QStringLiteral("Vestara 6.0"));
        sampledata::Options o;
        o.regulations = 10;
        o.treaties = parser.value(QStringLiteral("treaties")).toInt();
        std::printf("building a sample database of %d treaties...\n", o.treaties);
        std::fflush(stdout);
        // The ErrorInfo tests true when building failed, and fail then prints its text.
        if (const ErrorInfo e = sampledata::BuildSampleDatabase(settings, settings + QStringLiteral("/Table"), o))
            fail(qPrintable(e.text));
    }
    const QString database = WithTrailingSeparator(JoinPath(settings, QStringLiteral("Table")));
    const QString sqlitePath = temp.filePath(QStringLiteral("treaties.sqlite"));
    // The SQLite copy is made from whichever database is used, a given one or the sample just
    // built.
    loadSqlite(database, sqlitePath);
    SetYieldInterval(15);

    Sqlite peer;
    peer.open(sqlitePath);
    std::int64_t oursValue = 0, theirsValue = 0;

    // The tables open; each mode listed and its first treaty shown.
    startEngine(settings, database);
    // The tables stay open across both list measurements and are closed before the open
    // measurement, which opens them in each repeat.
    if (!OpenTreatyTables(md()))
        fail("the treaty tables cannot be opened");
    std::printf("  %d treaties in force\n", md().recordCount);
    const auto fields = TakeTreatyFields(md());
    if (!fields.ok())
        fail(qPrintable(fields.error.text));
    // For each mode, ours lists and reads the first treaty on every repeat, and the peer runs the
    // matching prepared list.
    for (const CatalogueMode mode : {CatalogueMode::Effective, CatalogueMode::Archive}) {
        const bool archive = mode == CatalogueMode::Archive;
        const Figures ours = measure(
            repeats, {},
            [&] {
                ListTreaties(md(), mode);
                return firstTreatyOurs(fields.value);
            },
            {}, &oursValue);
        if (archive)
            std::printf("  %d treaties in the archive\n", md().recordCount);
        const Figures theirs = measure(repeats, {}, [&] { return peer.run(archive); }, {}, &theirsValue);
        report(archive ? "list-archive" : "list-effective", ours, theirs);
    }
    CloseTreatyTables(md());

    // The opener's whole table work.
    const Figures ours = measure(
        repeats, [&] { startEngine(settings, database); },
        [&] {
            // Setup restarts the engine outside the timing. Teardown closes the tables so the next
            // repeat opens them again.
            if (!OpenTreatyTables(md()))
                fail("the treaty tables cannot be opened");
            const auto f = TakeTreatyFields(md());
            return firstTreatyOurs(f.value);
        },
        [] { CloseTreatyTables(md()); }, &oursValue);
    // The peer keeps its connection and statements, so only its effective list and first treaty
    // are timed.
    const Figures theirs = measure(repeats, {}, [&] { return peer.run(false); }, {}, &theirsValue);
    report("open-effective", ours, theirs);
    // Only this pair's check values are compared. A difference is printed but does not stop the
    // program.
    if (oursValue != theirsValue)
        std::printf("  (check values differ: ours %lld, sqlite %lld)\n", static_cast<long long>(oursValue),
                    static_cast<long long>(theirsValue));

    // The window: opened as its opener does (without the 100 ms show delay), until the first
    // treaty's page is painted.
    QSize drawn;
    // Created in the timed step and deleted in teardown, so deletion and the events it leaves stay
    // outside the timing.
    FrmTreaty* window = nullptr;
    const Figures windowOurs = measure(
        repeats, [&] { startEngine(settings, database); },
        [&] {
            if (!OpenTreatyTables(md()))
                fail("the treaty tables cannot be opened");
            window = new FrmTreaty(nullptr);
            if (!window->load())
                fail("the treaty window cannot be loaded");
            window->resize(1400, 900);
            window->beforeShow();
            window->show();
            window->clientArea()->show();
            QWidget* page = window->viewer()->textControl()->viewport();
            // repaint paints at once rather than queuing an update, so the first page is drawn
            // inside the timed work.
            page->repaint();
            drawn = page->size();
            return std::int64_t(md().recordCount);
        },
        [&] {
            window->close();
            delete window;
            QApplication::processEvents();
        });
    // No check pointer: ours returns the record count and the peer a sum, so the values are not
    // compared.
    const Figures windowTheirs = measure(repeats, {}, [&] { return peer.run(false, drawn); }, {});
    report("open-window", windowOurs, windowTheirs);
    peer.close();
    // The engine left by the last startEngine is undone and md() reset before returning.
    if (md().codeEngine)
        code4initUndo(md().codeEngine);
    resetModDefinition();
    return 0;
}
