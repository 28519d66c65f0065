// The recordset contract as the report pulls rows through it.
#include "report/recordset.h"

#include <gtest/gtest.h>

using report::RecordsetError;
using report::SnapshotRecordset;

namespace {

// What a catalogue recordset looks like: it builds its rows in its constructor.
class ThreeRegulations : public SnapshotRecordset
{
public:
    // The field names go to the base first; rows are appended afterwards, so a subclass builds its
    // data entirely in its own constructor.
    ThreeRegulations() : SnapshotRecordset({"NomorDokumen", "Tanggal", "Perihal"})
    {
        reserveRows(3);
        // The trailing blanks are part of the data: ValuesComeBackAsStoredEvenWithBars expects
        // them back unchanged.
        appendRow({"PER-1/PJ/2015      ", "01/07/2015", "Satu"});
        appendRow({"PER-2/PJ/2015      ", "02/07/2015", "Dua | tiga"});
        appendRow({"PER-3/PJ/2015      ", "03/07/2015", "Tiga"});
    }
};

// Runs call and passes only if it throws RecordsetError with this number and exactly this
// description. Returning normally is a failure; any other exception leaves this helper and fails
// the test through gtest.
void expectError(const std::function<void()>& call, int number, const char* description)
{
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const RecordsetError& e) {
        EXPECT_EQ(e.number(), number);
        EXPECT_EQ(e.description().toStdString(), description);
    }
}

} // namespace

// With no rows the cursor is at the start and at the end at once, the field count still comes from
// the names, and no row exists to read a value from.
TEST(SnapshotRecordset, EmptySourceIsAtBothEndsAndHasNoRow)
{
    SnapshotRecordset rs({"Tanggal", "Jual", "Beli", "Tengah"});
    EXPECT_TRUE(rs.BegOfFile());
    EXPECT_TRUE(rs.EndOfFile());
    EXPECT_EQ(rs.GetFieldCount(), 4);
    expectError([&] { rs.GetFieldValue(0); }, report::kSubscriptOutOfRange, "Subscript out of range");
}

// Cursor positions run from 0 to the row count, and the row count is the end position. With 3
// rows, MovePrevious at 0 stays at 0, MoveNext at 3 stays at 3, and MovePrevious from 3 lands on
// the third row, "Tiga".
TEST(SnapshotRecordset, CursorStaysWithinZeroToEndPosition)
{
    ThreeRegulations rs;
    EXPECT_EQ(rs.GetBookmark().toInt(), 0);
    EXPECT_TRUE(rs.BegOfFile());
    rs.MovePrevious();
    EXPECT_EQ(rs.GetBookmark().toInt(), 0);
    rs.MoveLast(); // the end position, not the last row
    EXPECT_EQ(rs.GetBookmark().toInt(), 3);
    EXPECT_TRUE(rs.EndOfFile());
    rs.MoveNext();
    EXPECT_EQ(rs.GetBookmark().toInt(), 3);
    rs.MovePrevious();
    EXPECT_EQ(rs.GetFieldValue(2).toString(), "Tiga");
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_FALSE(rs.BegOfFile());
    EXPECT_FALSE(rs.EndOfFile());
    EXPECT_EQ(rs.GetFieldValue(1).toString(), "02/07/2015");
}

// Positions 0 to 3 are accepted, 3 being the end. A bookmark of 4, -1, a non-numeric string or a
// null QVariant is refused with error 666, and the cursor stays at 1.
TEST(SnapshotRecordset, BookmarksOutsideTheRowsAreRefusedAndLeaveTheCursor)
{
    ThreeRegulations rs;
    rs.SetBookmark(3);
    EXPECT_TRUE(rs.EndOfFile());
    rs.SetBookmark(1);
    for (const QVariant& bad : {QVariant(4), QVariant(-1), QVariant(QStringLiteral("x")), QVariant()})
        expectError([&] { rs.SetBookmark(bad); }, 666, "Invalid Bookmark in IVSReportRecordset_SetBookmark");
    EXPECT_EQ(rs.GetBookmark().toInt(), 1);
}

TEST(SnapshotRecordset, FieldDescriptions)
{
    ThreeRegulations rs;
    EXPECT_EQ(rs.GetFieldCount(), 3);
    EXPECT_EQ(rs.GetFieldName(0), "NomorDokumen");
    EXPECT_EQ(rs.GetFieldName(2), "Perihal");
    // Both indexes past either end are refused with the same number and text.
    expectError([&] { rs.GetFieldName(3); }, 666, "Invalid Index in IVSReportRecordset_GetFieldName");
    expectError([&] { rs.GetFieldName(-1); }, 666, "Invalid Index in IVSReportRecordset_GetFieldName");
    // An index one past the last field still returns 50 and 8 here; only GetFieldName checks its
    // index.
    EXPECT_EQ(rs.GetFieldSize(3), 50);
    EXPECT_EQ(rs.GetFieldType(3), 8);
    // Filter and sort strings are accepted without moving the cursor from its start.
    rs.ApplyFilter("IDSTATUS=1");
    rs.ApplySort("NEGARA");
    EXPECT_EQ(rs.GetBookmark().toInt(), 0);
}

TEST(SnapshotRecordset, ValuesComeBackAsStoredEvenWithBars)
{
    ThreeRegulations rs;
    EXPECT_EQ(rs.GetFieldValue(0).toString(), "PER-1/PJ/2015      "); // blanks kept: the layout trims
    rs.MoveNext();
    // The bar inside a value comes back as stored.
    EXPECT_EQ(rs.GetFieldValue(2).toString(), "Dua | tiga");
    expectError([&] { rs.GetFieldValue(3); }, report::kSubscriptOutOfRange, "Subscript out of range");
    rs.MoveLast();
    // At the end position there is no current row, so even field 0 is out of range.
    expectError([&] { rs.GetFieldValue(0); }, report::kSubscriptOutOfRange, "Subscript out of range");
}
