/*
 * Gives both library benchmarks their SQLite side and their timing. ParseRunOptions reads the
 * command line, OpenPeer opens a peer database with journal and sync off, and CopyTable copies one
 * of our tables into it record by record through a prepared insert. Exec and Prepare stop the
 * program when SQL fails to run or prepare, so callers never check their results. Measure runs a
 * piece of work repeatedly and keeps the median time, and Report prints our figures beside
 * SQLite's on one line.
 */
#include "sqlitepeer.h"

#include "common/files.h"
#include "common/tablecalls.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace benchpeer {

using namespace common;

RunOptions ParseRunOptions(const char* databaseHelp, const char* countName, int defaultCount,
                           const char* countHelp)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QString count = QLatin1String(countName);
    parser.addOption({QStringLiteral("database"), QLatin1String(databaseHelp), QStringLiteral("DIR")});
    parser.addOption({count, QLatin1String(countHelp), QStringLiteral("N"), QString::number(defaultCount)});
    parser.addOption(
        {QStringLiteral("only"), QStringLiteral("Run this measurement alone."), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("repeats"), QStringLiteral("Repeats per measurement (5)."),
                      QStringLiteral("N"), QStringLiteral("5")});
    // Needs the QCoreApplication built first; Qt ends the process here on --help or an unknown
    // option.
    parser.process(*QCoreApplication::instance());
    RunOptions o;
    o.database = parser.value(QStringLiteral("database"));
    // A missing or non-numeric value reads as 0, so the floor of 1 keeps the count and repeats at
    // least 1; Measure relies on this.
    o.count = std::max(1, parser.value(count).toInt());
    o.repeats = std::max(1, parser.value(QStringLiteral("repeats")).toInt());
    o.only = parser.value(QStringLiteral("only"));
    return o;
}

void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("%s: %s", sql, message ? message : "?");
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

sqlite3* OpenPeer(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open SQLite");
    // With no rollback journal and no syncing, the bulk load in CopyTable runs faster.
    Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    return db;
}

void CopyTable(EngineHandle engine, const QString& databaseFolder, const char* table, sqlite3* db,
               const char* insertSql, std::initializer_list<CopyColumn> columns)
{
    TableHandle t = d4open(engine, JoinPath(databaseFolder, QLatin1String(table)));
    if (!t)
        qFatal("cannot open %s in %s", table, qPrintable(databaseFolder));
    std::vector<FieldHandle> fields;
    for (const CopyColumn& c : columns)
        fields.push_back(c.field ? d4field(t, QLatin1String(c.field)) : nullptr);
    sqlite3_stmt* row = Prepare(db, insertSql);
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
        int i = 0;
        for (const CopyColumn& c : columns) {
            FieldHandle f = fields[std::size_t(i)];
            // SQLite parameters count from 1, so the index is raised before binding: the first
            // column binds parameter 1.
            ++i;
            switch (c.kind) {
            case CopyColumn::Kind::RecordNumber:
                sqlite3_bind_int(row, i, d4recNoLow(t));
                break;
            case CopyColumn::Kind::Integer:
                sqlite3_bind_int(row, i, f4long(f));
                break;
            case CopyColumn::Kind::Text:
            case CopyColumn::Kind::Memo: {
                const QByteArray v =
                    c.kind == CopyColumn::Kind::Memo ? ReadMemoBytes(f) : ReadFieldText(f).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since v is destroyed at the end of
                // this block.
                sqlite3_bind_text(row, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        sqlite3_step(row);
        // Resetting lets the same prepared insert take the next record's values.
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
}

Figures Measure(int repeats, const std::function<long long()>& work)
{
    std::vector<double> times;
    long long rows = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        rows = work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 5 repeats the times are sorted and index 2 is the middle one; with 4 it is index 2, the
    // upper middle. rows holds only the last run's count.
    return {times[times.size() / 2], rows};
}

void Report(const char* name, int nameWidth, const Figures& ours, const Figures& theirs)
{
    // The ratio is ours divided by SQLite's, e.g. 12 ms / 4 ms = 3.00; it prints 0 when SQLite's
    // median is 0.
    std::printf("%-*s ours %9.2f ms   sqlite %9.2f ms   ratio %5.2f   rows %lld / %lld\n", nameWidth, name,
                ours.median, theirs.median, theirs.median > 0 ? ours.median / theirs.median : 0.0, ours.rows,
                theirs.rows);
    std::fflush(stdout);
}

} // namespace benchpeer
