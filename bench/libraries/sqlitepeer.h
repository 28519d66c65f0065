#pragma once
// What the library benchmarks share: the SQLite peer (opened with journal and sync off, a table
// of ours copied into it column by column), the timing of one measurement and its report line.
#include "common/state.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <sqlite3.h>

namespace benchpeer {

// The options both benchmarks take: --database DIR (the tables to read), --COUNT N (records of the
// sample written to a temporary folder without --database), --only NAME, --repeats N.
struct RunOptions
{
    QString database; // empty: write a sample
    int count = 0;    // at least 1
    int repeats = 5;  // at least 1
    QString only;     // empty: every measurement

    bool wanted(const char* name) const { return only.isEmpty() || only == QLatin1String(name); }
};
RunOptions ParseRunOptions(const char* databaseHelp, const char* countName, int defaultCount,
                           const char* countHelp);

// Keeps what is read inside the clock from being optimised away.
inline volatile qsizetype g_sink = 0;

void Exec(sqlite3* db, const char* sql);
sqlite3_stmt* Prepare(sqlite3* db, const char* sql);

// The peer database at `path` (":memory:" for none), journal and sync off.
sqlite3* OpenPeer(const QString& path);

// One column of a copied row, bound in the insert statement's order.
struct CopyColumn
{
    enum class Kind
    {
        RecordNumber, // the record's number (no field)
        Integer,      // f4long
        Text,         // the field's text, UTF-8
        Memo          // the memo as stored, byte for byte
    };
    Kind kind;
    const char* field = nullptr;
};

// Copies every record of `table` (a name in `databaseFolder`, opened in `engine`) through the
// prepared `insertSql`, one bound value per column. Stops the program when the table cannot be
// opened.
void CopyTable(common::EngineHandle engine, const QString& databaseFolder, const char* table, sqlite3* db,
               const char* insertSql, std::initializer_list<CopyColumn> columns);

struct Figures
{
    double median = 0;
    long long rows = 0;
};

// The median of `repeats` runs of `work`, and the rows of the last.
Figures Measure(int repeats, const std::function<long long()>& work);

// "name  ours … ms   sqlite … ms   ratio …   rows … / …", the name padded to `nameWidth`.
void Report(const char* name, int nameWidth, const Figures& ours, const Figures& theirs);

} // namespace benchpeer
