#pragma once
// Shared set-up of the printing and export tests: a sample regulation database (DFRULE and
// LISTJENIS with real rows) open in an engine, the program-wide state a regulation window would
// leave, the program folder with its report layouts, and helpers to wait, read PDFs and ask
// LibreOffice.
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "sampledb/sampledata.h"
#include "testsupport.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace outputtest {

struct SampleTables
{
    QTemporaryDir dir;
    QString database;
    sampledata::SampleData data;
    common::EngineHandle engine = nullptr;
    common::TableHandle rules = nullptr;
    common::TableHandle kinds = nullptr;
};

// Builds DFRULE and LISTJENIS with `regulations` rows in a temporary folder and opens them.
std::unique_ptr<SampleTables> BuildSampleTables(int regulations, std::uint64_t seed = 7);
void CloseSampleTables(SampleTables& tables);

// Record numbers of a family ("DOKPAJAK", ...; empty for all) in "DESCEND(TGL)" order.
std::vector<std::int32_t> FamilyList(SampleTables& tables, const QString& family);

// The row the catalogue should show for a record, read from the generated data.
struct ExpectedRow
{
    QString number; // trimmed
    QString date;   // "DD/MM/CCYY"
    QString subject;
};
std::vector<ExpectedRow> ExpectedRows(SampleTables& tables, const std::vector<std::int32_t>& records);

// Waits (running the event loop) until `done` answers true or `ms` pass; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = testsupport::kEventWaitMs);

// The text of a PDF (pdftotext); empty when the tool is missing (check PdfToTextAvailable()).
bool PdfToTextAvailable();
QString PdfText(const QString& pdf, bool layout = false);
// A value of pdfinfo ("Title", "Pages", ...).
QString PdfInfoValue(const QString& pdf, const QString& key);
// The text of a document converted by LibreOffice (an empty string when it failed).
bool SofficeAvailable();
QString SofficeText(const QString& document);

// True when every text of `needles` occurs in `haystack`, in this order.
::testing::AssertionResult ContainsInOrder(const QString& haystack, const QStringList& needles);

// Sets what a regulation window leaves in the program-wide state (title, user, tables).
void PrepareState(SampleTables& tables, const std::vector<std::int32_t>& records);

// A suite over a sample database of `Regulations` rows, built once for the suite: each test starts
// with the "DOKPAJAK" family (more than `MinimumFamily` records) listed in `family` and the state
// a regulation window showing it would leave. A fixture that sets up more calls SetUp() first.
template <int Regulations, std::size_t MinimumFamily> class SampleFamilyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { tables = BuildSampleTables(Regulations).release(); }
    static void TearDownTestSuite()
    {
        CloseSampleTables(*tables);
        delete tables;
        tables = nullptr;
    }
    void SetUp() override
    {
        family = FamilyList(*tables, QStringLiteral("DOKPAJAK"));
        ASSERT_GT(family.size(), MinimumFamily);
        PrepareState(*tables, family);
    }

    static inline SampleTables* tables = nullptr;
    std::vector<std::int32_t> family;
};

} // namespace outputtest
