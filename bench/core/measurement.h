#pragma once
// The measurements of vestara-bench: each names one piece of work done twice, once through our
// table engine and once through SQLite on the same data, timed in the same run so that the ratio
// holds on a noisy machine.
//
// To add a measurement, put a .cpp file in bench/core (or link one into vestara-bench) with
//
//   VESTARA_BENCH_MEASUREMENT(myMeasurement)
//   {
//       Measurement m;
//       m.name = "keyword lookup";
//       m.ours.run = [](BenchContext& c) { ...; return checksum; };
//       m.sqlite.run = [](BenchContext& c) { ...; return checksum; };
//       return m;
//   }
//
// A side's `run` does the work once and returns a checksum of what it found; both sides should
// give the same checksum (the harness says when they differ). `prepare` and `finish` run outside
// the timing. Both sides do the same work inside it: tables and connections are opened in
// `prepare` on both sides or in `run` on both; a query is built inside `run` on both sides (our
// relation, query and sort; SQLite's prepared statement) or outside on both.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;


namespace xbase {
class Engine;
}

namespace bench {

struct BenchContext
{
    QString databaseFolder; // our tables (DFRULE, LISTJENIS, ... with "/" at the end)
    QString sqlitePath;     // the same data as an SQLite file
    std::int32_t regulationCount = 0;
    std::int32_t maxId = 0;
    // The engine our side opens its tables in. Each side opens its tables or its connection in
    // `prepare` and keeps them for every run, as the running program does; a measurement of the
    // first open opens and closes them inside `run` on both sides.
    xbase::Engine* engine = nullptr;
};

struct Side
{
    std::function<void(BenchContext&)> prepare;
    std::function<std::int64_t(BenchContext&)> run;
    std::function<void(BenchContext&)> finish;
};

struct Measurement
{
    std::string name;
    Side ours;
    Side sqlite;
    int repeats = 5; // the best of this many runs is reported
};

class Registry
{
public:
    static Registry& instance();
    void add(std::function<Measurement()> factory) { m_factories.push_back(std::move(factory)); }
    std::vector<Measurement> measurements() const;

private:
    std::vector<std::function<Measurement()>> m_factories;
};

struct Registrar
{
    explicit Registrar(std::function<Measurement()> factory) { Registry::instance().add(std::move(factory)); }
};

// Runs `sql`; aborts the program with a message on failure (the benchmark's data must load).
void exec(sqlite3* db, const char* sql);

} // namespace bench

#define VESTARA_BENCH_MEASUREMENT(id)                                                                        \
    static bench::Measurement id##_make();                                                                   \
    static const bench::Registrar id##_registrar(&id##_make);                                                \
    static bench::Measurement id##_make()
