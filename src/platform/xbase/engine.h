#pragma once
// The table engine: owns every open table and relation, keeps the last error, the
// switches that decide how failures are reported, and the read optimisation.
//
// Handles (Table*, Relation*) stay valid until closed/freed or the engine is destroyed.
// Single-threaded: one engine and its tables belong to one thread.
#include "xbase/result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xbase {

class Table;
class Relation;
class FileStore;
struct EngineStats;

// Table layout of a new table, and the field list an open table reports.
struct FieldInfo
{
    QByteArray name; // up to 10 ASCII characters
    char type = 'C'; // C N F D L M I B T Y (G P W as binary memos)
    int width = 0;   // ignored for D L M I B T Y (fixed by the type and the format)
    int decimals = 0;
    bool nullable = false; // VFP tables only
    bool binary = false;   // VFP: no code-page translation (C, M)
};

enum class TableFormat
{
    FoxPro2,      // 0xF5 with .fpt memo (0x03 when there is no memo field); the default
    VisualFoxPro, // 0x30 with 263-byte backlink and .fpt memo
    DBase3,       // 0x03 (0x83 with .dbt memo)
};

// Counters of the file layer, for tests and benchmarks.
struct EngineStats
{
    std::uint64_t fileReads = 0;   // read calls that reached the operating system
    std::uint64_t bytesRead = 0;   // bytes those calls returned
    std::uint64_t fileWrites = 0;  // write calls that reached the operating system
    std::uint64_t mappedReads = 0; // reads served from a file's mapping (the page cache)
    std::uint64_t memoryReads = 0; // reads served from a table's in-memory image
    std::int64_t memoryInUse = 0;  // bytes of in-memory images held now
};

// What an open does with a table whose header says it has a structural index (.cdx) that is not
// there: refuse (rc::ErrorIndexMissing), or open the table without tags, so that they can be made
// again (or the records read, as other readers do).
enum class MissingIndex
{
    Refuse,
    Allow
};

// What an open does with a table that has memo fields but no memo file: refuse (rc::ErrorMemo), or
// open it with every memo reading as empty and none written, so that the rest of it can be looked
// at (the table inspector).
enum class MissingMemo
{
    Refuse,
    Allow
};

class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- tables ---------------------------------------------------------------------
    // Opens a table by path, with or without ".dbf"; the file, its memo and its structural
    // index are found without regard to case. nullptr on failure (see errorCode()).
    Table* open(const QString& path, MissingIndex missing = MissingIndex::Refuse,
                MissingMemo missingMemo = MissingMemo::Refuse);
    // Opens a table held in memory (tests, fuzzing): nothing is written to disk.
    Table* openMemory(const QString& alias, const QByteArray& dbf, const QByteArray& memo = {},
                      const QByteArray& index = {});
    // Creates an empty table (and its memo file when a field needs one) and opens it.
    // No index is made. Fails when the file exists and safety is on.
    Table* create(const QString& path, const std::vector<FieldInfo>& fields,
                  TableFormat format = TableFormat::FoxPro2);
    // Writes pending changes and closes; relations that use the table stop working.
    int close(Table* table);
    int closeAll();
    const std::vector<Table*>& tables() const { return m_tableList; }
    Table* findTable(QStringView alias) const;

    // --- relations ------------------------------------------------------------------
    Relation* createRelation(Table& master);
    void freeRelation(Relation* relation);

    // --- errors ---------------------------------------------------------------------
    // The last error (0 when none). The code stays until reset.
    int errorCode() const { return m_error; }
    // Sets the error code (usually to 0) and returns the one it replaces.
    int resetErrorCode(int newValue = 0);
    QString errorText() const { return m_errorText; }
    // Receives every reported error (code, message); none by default.
    void setErrorHandler(std::function<void(int, const QString&)> handler);

    // Switches; each setter returns the previous value.
    bool setReportOpenErrors(bool on);      // off: a failed open sets rc::NoOpen silently
    bool setSafety(bool on);                // on: create() refuses to replace an existing file
    bool setReportFieldNameErrors(bool on); // off: a missing field name is no error
    bool reportOpenErrors() const { return m_reportOpen; }
    bool safety() const { return m_safety; }
    bool reportFieldNameErrors() const { return m_reportFieldName; }

    // Expression settings: SET EXACT (off by default), the date picture of CTOD/DTOC
    // ("MM/DD/YY" by default) and the first year of two-digit years (1930).
    bool setExact(bool on);
    QByteArray setDateFormat(const QByteArray& picture);
    int setEpoch(int year);
    bool exact() const { return m_exact; }
    const QByteArray& dateFormat() const { return m_dateFormat; }
    int epoch() const { return m_epoch; }

    // --- read optimisation -------------------------------------------------------------
    // While optimisation runs, every table marked with Table::setReadOptimized is read
    // from an in-memory image of its files (loaded once; writes go to both), as far as the
    // memory limit allows. Default limit: 128 MiB.
    std::int64_t setMemoryLimit(std::int64_t bytes);
    std::int64_t memoryLimit() const { return m_memoryLimit; }
    int startOptimization();
    int suspendOptimization();
    bool optimizationActive() const { return m_optimizing; }

    EngineStats stats() const { return *m_stats; }
    void resetStats();

    // --- for the engine's own parts ------------------------------------------------------
    // Records an error (calls the handler) and returns `code`.
    int fail(int code, const QString& text);
    int failOpen(const QString& text);
    EngineStats* statsBlock() { return m_stats.get(); }
    void updateOptimization(); // re-plans which marked tables are held in memory
    void relationTableClosed(Table* table);

private:
    Table* adopt(std::unique_ptr<Table> table);

    std::vector<std::unique_ptr<Table>> m_tables;
    std::vector<Table*> m_tableList;
    std::vector<std::unique_ptr<Relation>> m_relations;
    std::unique_ptr<EngineStats> m_stats;
    std::function<void(int, const QString&)> m_handler;
    int m_error = 0;
    QString m_errorText;
    bool m_reportOpen = true;
    bool m_safety = true;
    bool m_reportFieldName = true;
    bool m_exact = false;
    QByteArray m_dateFormat = "MM/DD/YY";
    int m_epoch = 1930;
    std::int64_t m_memoryLimit = 128LL * 1024 * 1024;
    bool m_optimizing = false;
};

} // namespace xbase
