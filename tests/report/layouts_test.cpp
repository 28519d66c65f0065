// The program's three catalogue layouts: they load, bind the fields their recordsets
// offer, and render. Pictures of page 1 and a later page go to $VESTARA_SCREENSHOTS.
#include "fixtures.h"
#include "report/renderer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

struct LayoutCase
{
    const char* file;
    // Points at a list kept at namespace scope in the fixtures, so it outlives every test instance
    // that reads it.
    const QStringList* fields;
    std::vector<QStringList> (*rows)(int);
    int rowCount;
    // One parameter set per real layout: the file under faceDir(), the field list its recordset
    // offers, a generator that returns that many rows of strings, the row count to ask for, and
    // the page orientation forced on the renderer before paginating.
    QPageLayout::Orientation orientation;
};

class RealLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

// What the print preview adds to the Kurs BI report header at each rendering.
void addRateTitles(ReportLayout& layout)
{
    // ASSERT_NE inside a void helper returns only from this helper; the caller then goes on, but
    // the test is already marked failed. Header section 1 must be made visible before the titles
    // print, and the four controls are set by name on each call.
    Section* header = layout.sectionByNumber(1);
    ASSERT_NE(header, nullptr);
    header->visible = true;
    header->setControl(
        Control::makeText("FldTitle1", "KURS BANK INDONESIA", QRect(0, 0, 10000, 800), 14, true));
    header->setControl(Control::makeText("FldTitle2", "Kurs Transaksi", QRect(0, 400, 10000, 600), 10, true));
    header->setControl(Control::makeText("FldTitle3", "Mata Uang : Dolar Amerika Serikat [USD] / 1,-",
                                         QRect(0, 650, 10000, 600), 10, true));
    header->setControl(Control::makeText("FldTitle4", "Tanggal : 02/01/2001 s/d 30/06/2015",
                                         QRect(0, 900, 10000, 400), 10, true));
}

} // namespace

TEST_P(RealLayouts, LoadBindAndRender)
{
    const LayoutCase& c = GetParam();
    LayoutResult loaded = loadLayout(QDir(faceDir()).filePath(c.file), QStringLiteral("Vestara"));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    // Together with the size check below, this proves the layout binds exactly the offered fields:
    // each bound name is in the list, and there are as many bound names as offered ones.
    for (const QString& bound : loaded.layout->boundFields())
        EXPECT_TRUE(c.fields->contains(bound)) << bound.toStdString();
    EXPECT_EQ(loaded.layout->boundFields().size(), c.fields->size())
        << "every field of the recordset is shown";

    SnapshotRecordset rows(*c.fields, c.rows(c.rowCount));
    Renderer renderer(*loaded.layout);
    // Set through editLayout so that paginating and drawing both use the case's orientation.
    renderer.editLayout().page.orientation = c.orientation;
    if (QString(c.file) == "BI.xml")
        addRateTitles(renderer.editLayout());
    // An empty string means every field the layout names was found in the recordset.
    ASSERT_EQ(renderer.setRecordset(&rows), QString());
    renderer.setParameters({{"productTitle", "Vestara 6.0"},
                            {"userName", "Budi Santoso"},
                            {"companyName", "PT Maju Bersama Konsultan"}});
    renderer.setPrintedAt(QDateTime(QDate(2015, 7, 14), QTime(9, 30)));
    ASSERT_TRUE(renderer.paginate().ok());
    // More than two pages keeps the middle page saved below distinct from the first and the last.
    EXPECT_GT(renderer.pageCount(), 2);
    EXPECT_EQ(renderer.rowCount(), c.rowCount);

    const QString shots = qEnvironmentVariable("VESTARA_SCREENSHOTS");
    QTemporaryDir temp;
    // Without the variable, images still go to a temporary directory, so decoding and saving are
    // tested in every run.
    const QString outDir = shots.isEmpty() ? temp.path() : shots;
    QDir().mkpath(outDir);
    // For example, "Catalogue.xml" gives "catalogue", so files are named
    // report-catalogue-page1.png and so on.
    const QString base = QString(c.file).section('.', 0, 0).toLower();
    // With 5 pages this draws indices 0, 2 and 4, saved as page1, page3 and page5.
    for (int page : {0, renderer.pageCount() / 2, renderer.pageCount() - 1}) {
        const QImage image = renderer.pageImage(page, 110);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(
            QDir(outDir).filePath(QStringLiteral("report-%1-page%2.png").arg(base).arg(page + 1))));
    }
    if (!shots.isEmpty()) {
        EXPECT_TRUE(renderer.writePdf(QDir(outDir).filePath("report-" + base + ".pdf")).ok());
        EXPECT_TRUE(renderer.writeRtf(QDir(outDir).filePath("report-" + base + ".rtf")).ok());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Face, RealLayouts,
    ::testing::Values(LayoutCase{"Catalogue.xml", &kCatalogueFields, catalogueRows, 200,
                                 QPageLayout::Portrait},
                      LayoutCase{"Treaty.xml", &kTreatyFields, treatyRows, 90, QPageLayout::Landscape},
                      LayoutCase{"BI.xml", &kRateFields, rateRows, 160, QPageLayout::Portrait}),
    [](const auto& param) { return QString(param.param.file).section('.', 0, 0).toStdString(); });
