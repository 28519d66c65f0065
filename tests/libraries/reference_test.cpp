// The reference documents: a record by its number, titles as captions, and failed opens that say
// nothing and leave the engine clean for the next document.
#include "libraries/referencedocuments.h"
#include "libtestenv.h"

#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

// Record 32 is read from the table written by writeReferences(ReferenceDocuments(1)). Only the
// body's RTF header is checked. The open-table count shows that a successful open() keeps the
// table held until close() releases it, so the count goes from one to zero.
TEST(ReferenceDocuments, TheDisclaimerIsRecord32)
{
    LibTestEnv env;
    env.writeReferences(sampledata::ReferenceDocuments(1));
    ReferenceDocumentTable table;
    ReferenceDocumentText doc;
    ASSERT_TRUE(table.open(md(), 32, doc));
    EXPECT_EQ(doc.title, QStringLiteral("Disclaimer"));
    EXPECT_EQ(ReferenceCaption(md().productTitle, doc.title), QStringLiteral("Vestara 6.0 - Disclaimer"));
    EXPECT_TRUE(doc.body.startsWith("{\\rtf1"));
    EXPECT_TRUE(doc.bodyReadable);
    EXPECT_EQ(env.openTables(), 1) << "DFDOKLAIN stays open while the document is shown";
    table.close();
    EXPECT_EQ(env.openTables(), 0);
}

// Only 20 records are written, so 32 and 21 lie past the end and 0 and -1 lie below the first.
// Each must fail quietly: nothing is put into failure, no table is left open and no main table is
// set in md(). Record 5 then opens, which shows the failures left nothing behind. Its title sits
// at index 4 and was padded on both sides.
TEST(ReferenceDocuments, ARecordBeyondTheTableOpensNothingAndTheNextOneOpens)
{
    LibTestEnv env;
    std::vector<sampledata::ReferenceDocument> docs = sampledata::ReferenceDocuments(1);
    docs.resize(20);
    docs[4].title = QStringLiteral("  Konsolidasi   ");
    env.writeReferences(docs);
    ReferenceDocumentTable table;
    ReferenceDocumentText doc;
    for (std::int32_t record : {32, 21, 0, -1}) {
        ErrorInfo failure;
        EXPECT_FALSE(table.open(md(), record, doc, &failure)) << record;
        EXPECT_FALSE(failure.failed()) << "nothing is said";
        EXPECT_EQ(env.openTables(), 0) << record;
        EXPECT_EQ(md().mainTable, nullptr);
    }
    ASSERT_TRUE(table.open(md(), 5, doc));
    EXPECT_EQ(doc.title, QStringLiteral("  Konsolidasi")) << "trailing blanks go, leading ones stay";
}

// No table is written, so open() must fail. Unlike the out-of-range records, this failure fills
// failure.text with the table's name, and it still leaves nothing open.
TEST(ReferenceDocuments, AMissingTableIsNamed)
{
    LibTestEnv env;
    ReferenceDocumentTable table;
    ReferenceDocumentText doc;
    ErrorInfo failure;
    EXPECT_FALSE(table.open(md(), 1, doc, &failure));
    EXPECT_TRUE(failure.text.contains(QStringLiteral("DFDOKLAIN"))) << qPrintable(failure.text);
    EXPECT_EQ(env.openTables(), 0);
}
