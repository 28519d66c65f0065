// vestara-bench-rates: the Kurs BI window's work on 15 years of daily Bank Indonesia rates,
// through our engine and beside SQLite on the same data, timed in the same run.
//
//   vestara-bench-rates [--database DIR] [--years N] [--repeats N] [--keep DIR]
//
// Without --database a sample database is built in a temporary folder. Both sides keep their
// tables (our engine) or connection and prepared statements (SQLite) open outside the timing.
//   open-by-date   all dates newest first, then the newest date's transaction and banknote tables
//                  with the currency names (the window after opening)
//   by-currency    one currency's rates over every date, newest first (the by-currency view)
//   search-currency  the rates of one currency over one year where its selling rate is not 0
// Then the two printable rate documents (the newest date's, the newest decree's), written into
// the windows' hidden text control as print and export do, and what print and export make of
// them, medians in milliseconds: "build" the document, "pdf" its pages printed to a PDF file (the
// printer's path), "rtf", "docx" and "htm" the export to those formats; "print" (build + pdf)
// and "export" (build + rtf) are what the user waits for after "Cetak Dokumen" or
// "Ekspor Dokumen".
#include "common/files.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "rates/bidata.h"
#include "rates/kmkdata.h"
#include "rates/ratedates.h"
#include "rates/ratedocumentcontrol.h"
#include "rates/ratesearch.h"
#include "sampledb/sampledata.h"
#include "textcontrol/textcontrol.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>

using namespace common;
using namespace rates;

namespace {

struct Figures
{
    double median = 0, fastest = 0;
    // Holds only the value returned by the last repeat; report compares it between the two sides.
    std::int64_t checksum = 0;
};

// Runs `work` `repeats` times, each call timed alone, then sorts the times; the median is
// `ms[size/2]`. With 9 repeats that is index 4, the middle of nine. With 4 repeats it is index 2,
// the upper of the two middle values. `repeats` must be at least 1, which main ensures by clamping
// the option.
Figures measure(int repeats, const std::function<std::int64_t()>& work)
{
    std::vector<double> ms;
    Figures f;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        f.checksum = work();
        // Nanoseconds to fractional milliseconds, e.g. 2,500,000 ns becomes 2.5 ms.
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.fastest = ms.front();
    return f;
}

void report(const char* name, const Figures& ours, const Figures& peer)
{
    // The ratio divides our median by SQLite's, with the divisor floored at 1e-6 so a zero median
    // cannot divide by zero; 3.0 ms against 1.5 ms prints 2.00. A checksum mismatch is appended so
    // unequal work shows on the same line.
    std::printf("%-16s ours %8.2f ms (fastest %8.2f)   sqlite %8.2f ms (fastest %8.2f)   ratio %5.2f%s\n",
                name, ours.median, ours.fastest, peer.median, peer.fastest,
                ours.median / std::max(peer.median, 1e-6),
                ours.checksum == peer.checksum ? "" : "   CHECKSUMS DIFFER");
    // Flushed so each line appears as soon as its measurement ends, also when stdout is a pipe and
    // therefore fully buffered.
    std::fflush(stdout);
}

// Runs SQL that returns no rows; any failure ends the program through qFatal with SQLite's
// message.
void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("sqlite: %s", error);
}

// Length -1 makes SQLite read the SQL up to its terminating NUL. The caller owns the returned
// statement and must finalize it; a failed prepare ends the program.
sqlite3_stmt* prepare(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
    return s;
}

// The same two tables in SQLite: dfbidata (id, showtgl as 'yyyymmdd', the rate columns by their
// names) with an index on showtgl, and dfbicode keyed by kode.
QStringList copyToSqlite(const QString& database, sqlite3* db)
{
    // A separate engine handle for the copy, released at the end of this function, apart from the
    // one main gives to md().
    EngineHandle engine = code4initVB();
    TableHandle data = d4open(engine, JoinPath(database, QStringLiteral("DFBIDATA")));
    TableHandle codes = d4open(engine, JoinPath(database, QStringLiteral("DFBICODE")));
    if (!data || !codes)
        qFatal("the rate tables cannot be opened");
    QStringList rateFields;
    // Every field from kFirstRateField to the last becomes a lower-cased SQLite column in the same
    // order, so column 3 + i of a SELECT * row is rate field i, which the open-by-date query
    // relies on.
    for (int i = kFirstRateField; i < data->fieldCount(); ++i)
        rateFields << ReadFieldName(data->field(i)).toLower();
    // recno stores our record number as the row key, so the SQLite day lookup by recno reads the
    // same record as dayRates.
    QByteArray create = "CREATE TABLE dfbidata (recno INTEGER PRIMARY KEY, id INTEGER, showtgl TEXT";
    QByteArray insert = "INSERT INTO dfbidata VALUES (?, ?, ?";
    for (const QString& f : rateFields) {
        create += ", " + f.toLatin1() + " REAL";
        insert += ", ?";
    }
    exec(db, create + ")");
    // The 'yyyymmdd' text sorts in date order ("20100101" < "20101231"), so this index serves both
    // ORDER BY showtgl DESC and the year range search.
    exec(db, "CREATE INDEX dfbidata_showtgl ON dfbidata(showtgl)");
    exec(db, "CREATE TABLE dfbicode (kode TEXT PRIMARY KEY, keterangan TEXT, satuan INTEGER)");
    // All inserts run in one transaction, committed after both tables are filled, instead of one
    // commit per row.
    exec(db, "BEGIN");
    sqlite3_stmt* ins = prepare(db, insert + ")");
    // d4top and d4skip return 0 while positioned on a record; the loop ends at the first other
    // code.
    for (int rc = d4top(data); rc == 0; rc = d4skip(data, 1)) {
        sqlite3_bind_int(ins, 1, int(d4recNoLow(data)));
        sqlite3_bind_int(ins, 2, f4long(d4field(data, QStringLiteral("ID"))));
        const QByteArray date = ReadFieldText(d4field(data, QStringLiteral("SHOWTGL"))).toLatin1();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because `date` is destroyed at the
        // end of each pass.
        sqlite3_bind_text(ins, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        for (int i = 0; i < rateFields.size(); ++i)
            sqlite3_bind_double(ins, 4 + i, data->field(kFirstRateField + i)->toDouble());
        sqlite3_step(ins);
        // Reset lets the same statement be stepped again for the next record; the next pass
        // rebinds every parameter.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    ins = prepare(db, "INSERT INTO dfbicode VALUES (?, ?, ?)");
    for (int rc = d4top(codes); rc == 0; rc = d4skip(codes, 1)) {
        // Trimmed so the field's padding does not become part of the key; the lookup in
        // open-by-date binds upper-cased codes without padding.
        const QByteArray kode = ReadFieldText(d4field(codes, QStringLiteral("KODE"))).trimmed().toLatin1();
        const QByteArray name =
            ReadFieldText(d4field(codes, QStringLiteral("KETERANGAN"))).trimmed().toUtf8();
        sqlite3_bind_text(ins, 1, kode.constData(), int(kode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, f4long(d4field(codes, QStringLiteral("SATUANMATAUANG"))));
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
    // Releases the handle opened at the top; both tables were opened through it.
    code4initUndo(engine);
    // The lower-cased names are returned for main to classify the SQLite day row's columns.
    return rateFields;
}

// One rate document through the hidden text control, which has laid out and printed a document
// before, as in the window. Each repeat writes the document again (`build`, as the window does
// before every print and export) and then sends it to one output, each timed on its own: the
// output's time includes the pagination the new document needs.
void reportDocument(const char* name, int repeats, const QString& folder,
                    const std::function<void(textcontrol::TextControl&)>& build)
{
    // One control serves every repeat and output. It is built once before any timing, and its page
    // count from that build is the one printed.
    std::unique_ptr<textcontrol::TextControl> rtf1(MakeRateDocumentControl(nullptr));
    build(*rtf1);
    const int pages = rtf1->pageCount();
    struct Output
    {
        textcontrol::Format format;
        QString file;
        std::vector<double> ms;
    };
    const QString base = QString::fromLatin1(name);
    // The order matters: entries 0 to 3 are read below as pdf, rtf, docx and htm.
    std::vector<Output> outputs = {{textcontrol::Format::Pdf, base + QStringLiteral(".pdf"), {}},
                                   {textcontrol::Format::Rtf, base + QStringLiteral(".rtf"), {}},
                                   {textcontrol::Format::Docx, base + QStringLiteral(".docx"), {}},
                                   {textcontrol::Format::Html, base + QStringLiteral(".htm"), {}}};
    std::vector<double> builds;
    // The document is rebuilt before each output, so `builds` gets four samples per repeat: 9
    // repeats give 36 build times against 9 per output.
    for (int i = 0; i < repeats; ++i)
        for (Output& o : outputs) {
            QElapsedTimer t;
            t.start();
            build(*rtf1);
            builds.push_back(double(t.nsecsElapsed()) / 1e6);
            t.start();
            // Each repeat overwrites the same file, so the folder keeps the last output of each
            // format.
            if (!rtf1->save(QDir(folder).filePath(o.file), o.format))
                qFatal("the rate document could not be written");
            o.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    // Takes the vector by value so sorting leaves the callers' timings in run order.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double built = median(builds);
    const double pdf = median(outputs[0].ms);
    const double rtf = median(outputs[1].ms);
    // "print" and "export" are sums of medians (build + pdf, build + rtf), not medians of summed
    // runs.
    std::printf("%-16s print %8.2f ms   export %8.2f ms   (build %8.2f, pdf %7.2f, rtf %7.2f, docx %7.2f, "
                "htm %7.2f)   %d page(s)\n",
                name, built + pdf, built + rtf, built, pdf, rtf, median(outputs[2].ms), median(outputs[3].ms),
                pages);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is set, so the benchmark runs without a
    // display. QApplication is still needed for the text control.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("database"), QStringLiteral("Database folder of a built sample."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("years"), QStringLiteral("Years of daily rates to build."),
                      QStringLiteral("n"), QStringLiteral("15")});
    parser.addOption({QStringLiteral("repeats"), QStringLiteral("Repeats per measurement."),
                      QStringLiteral("n"), QStringLiteral("9")});
    parser.addOption({QStringLiteral("keep"),
                      QStringLiteral("Folder to leave the rate documents' PDF, RTF, DOCX and HTML in "
                                     "(e.g. to compare two builds' output)."),
                      QStringLiteral("dir")});
    parser.process(app);
    // A missing or non-numeric value reads as 0 and is clamped to 1 repeat.
    const int repeats = std::max(1, parser.value(QStringLiteral("repeats")).toInt());

    // Holds the built sample, the SQLite file and, without --keep, the documents; it is removed
    // when main returns.
    QTemporaryDir temp;
    QString database = parser.value(QStringLiteral("database"));
    if (database.isEmpty()) {
        database = temp.filePath(QStringLiteral("Table"));
        sampledata::Options o;
        o.regulations = 10;
        o.kmkDecrees = 10;
        // The sample is built with 10 regulations and 10 decrees beside the requested years of
        // daily rates.
        o.biYears = parser.value(QStringLiteral("years")).toInt();
        std::printf("building %d years of daily rates...\n", o.biYears);
        std::fflush(stdout);
        // A true ErrorInfo means the build failed; its text goes to stderr and the exit code is 1.
        if (const ErrorInfo e =
                sampledata::BuildSampleDatabase(temp.filePath(QStringLiteral("settings")), database, o)) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
            return 1;
        }
    }

    sqlite3* db = nullptr;
    // The SQLite file is always in the temporary folder, also when --database names an existing
    // sample.
    if (sqlite3_open(temp.filePath(QStringLiteral("rates.sqlite")).toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("sqlite cannot open its file");
    // The copy runs before any timing, so its cost is not counted on either side.
    const QStringList rateFields = copyToSqlite(database, db);

    // BiData and KmkData read the engine, folder and product title from this shared definition, so
    // it is reset and filled before they are made.
    ModDefinition& s = md();
    resetModDefinition();
    s.codeEngine = code4initVB();
    s.databaseFolder = WithTrailingSeparator(database);
    s.productTitle = QStringLiteral("Vestara 6.0"); // the documents' footer
    SetYieldInterval(15);
    BiData bi(s);
    if (!bi.open())
        qFatal("the rate tables cannot be opened");
    // Both sides format rates with the Indonesian locale, so their text lengths, and thus
    // checksums, can match.
    const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);

    // Opening the by-date view: every date, then the newest date's two tables.
    BiDateRows catalogue(BiDateColumns(), docview::EqualRows::ShownOrder);
    // The checksum is the number of dates plus the length of every shown transaction and banknote
    // row's joined text; the SQLite side counts the same way.
    const Figures oursOpen = measure(repeats, [&] {
        bi.fillDates(catalogue, [](int) {});
        // The first catalogue row is the newest date, since the dates are filled newest first.
        const auto day = bi.dayRates(catalogue.rows().front().record);
        std::int64_t sum = std::int64_t(catalogue.rows().size());
        for (const auto* rows : {&day->transaction, &day->banknote})
            for (const BiRateRow& r : *rows)
                sum += r.texts(locale).join(QString()).size();
        return sum;
    });
    // The statements are prepared outside the timing and reset after each use, so every repeat
    // starts from the first row.
    sqlite3_stmt* dates = prepare(db, "SELECT recno, id, showtgl FROM dfbidata ORDER BY showtgl DESC");
    sqlite3_stmt* day = prepare(db, "SELECT * FROM dfbidata WHERE recno = ?");
    sqlite3_stmt* code = prepare(db, "SELECT keterangan, satuan FROM dfbicode WHERE kode = ?");
    const Figures peerOpen = measure(repeats, [&] {
        struct Row
        {
            int recno, id;
            QDate date;
        };
        std::vector<Row> rows;
        // Every date row is read and converted as the catalogue does, so both sides do the
        // per-date work before reading one day.
        while (sqlite3_step(dates) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int(dates, 0), sqlite3_column_int(dates, 1),
                            DateFromStored(QString::fromLatin1(
                                reinterpret_cast<const char*>(sqlite3_column_text(dates, 2))))});
        sqlite3_reset(dates);
        std::int64_t sum = std::int64_t(rows.size());
        // rows.front() is the newest date because of ORDER BY showtgl DESC.
        sqlite3_bind_int(day, 1, rows.front().recno);
        if (sqlite3_step(day) == SQLITE_ROW) {
            // The same rule over the column names: code, kind, role; rows with a selling rate.
            struct Entry
            {
                QString code, name, unit;
                // Indexed [kind][role]: kind 0 is transaction and 1 banknote; roles 0 to 2 are the
                // bits of rule.roles.
                double rates[2][3] = {};
                bool has[2][3] = {};
            };
            std::vector<Entry> entries;
            for (int i = 0; i < rateFields.size(); ++i) {
                const RateFieldRule rule = ClassifyRateField(rateFields[i]);
                const QString c = rule.code.toUpper();
                // Columns are grouped by upper-cased currency code; the first column of a code
                // triggers that code's single name and unit lookup.
                auto it =
                    std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.code == c; });
                if (it == entries.end()) {
                    Entry e;
                    e.code = c;
                    const QByteArray k = c.toLatin1();
                    sqlite3_bind_text(code, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
                    if (sqlite3_step(code) == SQLITE_ROW) {
                        e.name =
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(code, 0)));
                        e.unit = QString::number(sqlite3_column_int(code, 1));
                    }
                    sqlite3_reset(code);
                    entries.push_back(e);
                    it = entries.end() - 1;
                }
                const int kind = rule.kind == RateKind::Transaction ? 0 : 1;
                // Column 3 + i, because recno, id and showtgl come first in the table.
                const double v = sqlite3_column_double(day, 3 + i);
                for (int role = 0; role < 3; ++role)
                    if (rule.roles & (1u << role)) {
                        it->rates[kind][role] = v;
                        it->has[kind][role] = true;
                    }
            }
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.code < b.code; });
            // Transaction rows are counted before banknote rows, each in code order.
            for (int kind = 0; kind < 2; ++kind)
                for (const Entry& e : entries) {
                    // A currency is shown only where role 0 exists and is non-zero, the
                    // selling-rate rule; other roles missing become empty texts.
                    if (!e.has[kind][0] || e.rates[kind][0] == 0)
                        continue;
                    QStringList texts{e.name, e.code, e.unit};
                    for (int role = 0; role < 3; ++role)
                        texts << (e.has[kind][role] ? FormatRate(e.rates[kind][role], locale) : QString());
                    sum += texts.join(QString()).size();
                }
        }
        sqlite3_reset(day);
        return sum;
    });
    report("open-by-date", oursOpen, peerOpen);

    // The default by-currency view: the US dollar over every date.
    const Figures oursCurrency = measure(repeats, [&] {
        // The default currency list; each row's joined text length is added to the checksum.
        const auto list = bi.loadDefaultCurrency([](int) {});
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < list->rows.size(); ++i)
            sum += list->texts(i, locale).join(QString()).size();
        return sum;
    });
    // The column names are the lower-cased rate field names made by copyToSqlite.
    sqlite3_stmt* currency =
        prepare(db, "SELECT showtgl, usd_jual, usd_beli, usd_tngh FROM dfbidata ORDER BY showtgl DESC");
    const Figures peerCurrency = measure(repeats, [&] {
        std::int64_t sum = 0;
        // n numbers the rows from 1, matching the number column the by-currency list shows.
        qint64 n = 0;
        std::vector<int> numbers;
        while (sqlite3_step(currency) == SQLITE_ROW) {
            const QDate d = DateFromStored(
                QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(currency, 0))));
            ++n;
            const QStringList texts{QString::number(n), FixedDateText(d),
                                    FormatRate(sqlite3_column_double(currency, 1), locale),
                                    FormatRate(sqlite3_column_double(currency, 2), locale),
                                    FormatRate(sqlite3_column_double(currency, 3), locale)};
            sum += texts.join(QString()).size();
        }
        sqlite3_reset(currency);
        return sum;
    });
    report("by-currency", oursCurrency, peerCurrency);

    // A search: one currency, one year, selling rate not 0.
    const CurrencyEntry usd{QStringLiteral("USD"), QStringLiteral("Dolar Amerika Serikat"), 1};
    const Figures oursSearch = measure(repeats, [&] {
        // The whole of 2010, transaction kind; when nothing is found the checksum is 0.
        const BiSearchOutcome found =
            SearchRatesByCurrency(bi, usd, RateKind::Transaction, QDate(2010, 1, 1), QDate(2010, 12, 31));
        if (!found.found)
            return std::int64_t(0);
        const ByCurrencyList list = bi.listCurrency(found.fields);
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < list.rows.size(); ++i)
            sum += list.texts(i, locale).mid(1).join(QString()).size();
        return sum;
    });
    sqlite3_stmt* search =
        prepare(db, "SELECT showtgl, usd_jual, usd_beli, usd_tngh FROM dfbidata WHERE showtgl "
                    ">= ?1 AND showtgl <= ?2 AND usd_jual <> 0 ORDER BY showtgl DESC");
    const Figures peerSearch = measure(repeats, [&] {
        // SQLITE_STATIC suits string literals, which outlive the statement. Text comparison of the
        // 8-character dates gives the date range.
        sqlite3_bind_text(search, 1, "20100101", 8, SQLITE_STATIC);
        sqlite3_bind_text(search, 2, "20101231", 8, SQLITE_STATIC);
        std::int64_t sum = 0;
        while (sqlite3_step(search) == SQLITE_ROW) {
            const QDate d = DateFromStored(
                QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(search, 0))));
            const QStringList texts{FixedDateText(d), FormatRate(sqlite3_column_double(search, 1), locale),
                                    FormatRate(sqlite3_column_double(search, 2), locale),
                                    FormatRate(sqlite3_column_double(search, 3), locale)};
            sum += texts.join(QString()).size();
        }
        sqlite3_reset(search);
        return sum;
    });
    report("search-currency", oursSearch, peerSearch);

    // Every statement is finalized before the connection is closed.
    for (sqlite3_stmt* st : {dates, day, code, currency, search})
        sqlite3_finalize(st);
    sqlite3_close(db);

    // The printable documents of the newest date and the newest decree.
    QString documents = parser.value(QStringLiteral("keep"));
    // Without --keep the documents go to the temporary folder and are deleted with it.
    if (documents.isEmpty())
        documents = temp.filePath(QStringLiteral("documents"));
    if (!QDir().mkpath(documents))
        qFatal("the folder for the documents cannot be made");
    {
        BiDateRows allDates(BiDateColumns(), docview::EqualRows::ShownOrder);
        // A failed fillDates yields no rates and stops the run, as does an unreadable newest date.
        const auto newest =
            bi.fillDates(allDates, [](int) {}) ? bi.dayRates(allDates.rows().front().record) : std::nullopt;
        if (!newest)
            qFatal("the newest rate date cannot be read");
        const QString dateText = FixedDateText(allDates.rows().front().date);
        reportDocument("bi-document", repeats, documents, [&](textcontrol::TextControl& rtf1) {
            // The newest date's tables and the product title, the documents' footer, are written
            // into the control on every build.
            PutBiDocument(rtf1, dateText, newest->transaction, newest->banknote, locale, s.productTitle);
        });
    }
    // The rate tables are closed before the decree tables are opened.
    bi.close();
    KmkData kmk(s);
    // When the decree tables cannot be opened, the kmk document is skipped without a line.
    if (kmk.open()) {
        KmkDecreeRows decrees(KmkColumns({}), docview::EqualRows::ShownOrder);
        const auto memo =
            kmk.fillDecrees(decrees) ? kmk.rateMemo(decrees.rows().front().record) : std::nullopt;
        if (memo) {
            const KmkDecreeRow& decree = decrees.rows().front();
            // The newest decree's number, its start and end dates as fixed text, and its rate memo
            // make up the document.
            const KmkDocumentInput input{decree.number, FixedDateText(decree.start),
                                         FixedDateText(decree.end), *memo};
            reportDocument("kmk-document", repeats, documents, [&](textcontrol::TextControl& rtf1) {
                PutKmkDocument(rtf1, input, s.productTitle);
            });
        } else {
            // Spaced so the message lines up with the other lines' name column of 16 characters.
            std::printf("kmk-document     the database holds no decree\n");
        }
        kmk.close();
    }
    // Releases the engine main created for md() after all tables are closed.
    code4initUndo(s.codeEngine);
    return 0;
}
