// Layout files: what a valid file gives, and a clear error for each kind of broken file.
#include "fixtures.h"
#include "report/layout.h"
#include "report/texttemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Wraps section XML in a version-1 <reports> file that holds the report "Vestara". An empty detail
// 300 high is added when the sections have none, so each case trips a single error and not "no
// <detail>". For example, wrap("<footer/>") gives "<report name=\"Vestara\"><footer/><detail
// height=\"300\"/></report>". extra goes after that report, still inside <reports>, and is used
// for second reports.
QString wrap(const QString& sections, const QString& extra = {})
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<reports version=\"1\"><report "
                          "name=\"Vestara\">%1%2</report>%3</reports>")
        .arg(sections, sections.contains("<detail") ? QString() : QStringLiteral("<detail height=\"300\"/>"),
             extra);
}

// One broken file: a description that also names the test, the XML, the report name to ask for,
// and a text the error must contain.
struct BadLayout
{
    const char* what;
    QString xml;
    const char* reportName;
    const char* expected; // a part of the error text
};

class MalformedLayouts : public ::testing::TestWithParam<BadLayout>
{
};

} // namespace

// Each case must be refused. The error must contain the expected text and start with the name
// passed as the file name, here "Catalogue.xml", even though no such file is read.
TEST_P(MalformedLayouts, AreRefusedWithAClearError)
{
    const BadLayout& c = GetParam();
    const LayoutResult r = parseLayout(c.xml.toUtf8(), c.reportName, "Catalogue.xml");
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith("Catalogue.xml")) << r.error.toStdString();
}

// The cases cover XML syntax, the root and version, picking a report, sections, controls,
// attribute values, placement and page setup. "same report twice" spells the name in lower case,
// so duplicates are caught whatever their case. The unknown-report error lists the names in file
// order.
INSTANTIATE_TEST_SUITE_P(
    Layout, MalformedLayouts,
    ::testing::Values(
        BadLayout{"not XML", "this is not xml", "Vestara", "malformed XML"},
        BadLayout{"unclosed element", "<reports><report name=\"Vestara\"><detail>", "Vestara",
                  "malformed XML"},
        BadLayout{"other root", "<layout/>", "Vestara", "expected <reports>"},
        BadLayout{"future version", "<reports version=\"2\"/>", "Vestara", "version 2"},
        BadLayout{"unknown report", wrap({}, "<report name=\"Lain\"><detail/></report>"), "Nope",
                  "no report named \"Nope\" (the file holds: Vestara, Lain)"},
        BadLayout{"no report at all", "<reports/>", "Vestara", "no report"},
        BadLayout{"report without name", "<reports><report><detail/></report></reports>", "Vestara",
                  "has no name"},
        BadLayout{"same report twice", wrap({}, "<report name=\"vestara\"><detail/></report>"), "Vestara",
                  "second report"},
        BadLayout{"no detail", "<reports><report name=\"Vestara\"><pageHeader/></report></reports>",
                  "Vestara", "no <detail>"},
        BadLayout{"section twice", wrap("<pageHeader/><pageHeader/>"), "Vestara", "a second <pageHeader>"},
        BadLayout{"unknown element", wrap("<footer/>"), "Vestara", "unexpected <footer>"},
        BadLayout{"unknown control",
                  wrap("<detail><label left=\"0\" width=\"1\" top=\"0\" height=\"1\"/></detail>"), "Vestara",
                  "unexpected <label>"},
        BadLayout{"unknown attribute",
                  wrap("<detail><text left=\"0\" width=\"1\" top=\"0\" height=\"1\" "
                       "colour=\"#000000\">x</text></detail>"),
                  "Vestara", "unknown attribute \"colour\" on <text>"},
        BadLayout{"bad length",
                  wrap("<detail><text left=\"0\" width=\"12px\" top=\"0\" height=\"1\">x</text></detail>"),
                  "Vestara", "width=\"12px\" is not a length"},
        BadLayout{"vertical percentage",
                  wrap("<detail><text left=\"0\" width=\"10%\" top=\"0\" height=\"10%\">x</text></detail>"),
                  "Vestara", "horizontal lengths only"},
        BadLayout{"three horizontal placements",
                  wrap("<detail><text left=\"0\" width=\"100\" right=\"0\" top=\"0\" "
                       "height=\"1\">x</text></detail>"),
                  "Vestara", "exactly two of left, width and right"},
        BadLayout{"no vertical placement", wrap("<detail><text left=\"0\" width=\"100\">x</text></detail>"),
                  "Vestara", "exactly two of top, height and bottom"},
        BadLayout{"field without name",
                  wrap("<detail><field left=\"0\" width=\"1\" top=\"0\" height=\"1\"/></detail>"), "Vestara",
                  "<field> has no name"},
        BadLayout{"field outside detail",
                  wrap("<pageHeader><field name=\"Tanggal\" left=\"0\" width=\"1\" top=\"0\" "
                       "height=\"1\"/></pageHeader>"),
                  "Vestara", "<field> belongs in <detail>"},
        BadLayout{"bad colour",
                  wrap("<detail><text left=\"0\" width=\"1\" top=\"0\" height=\"1\" "
                       "color=\"blue\">x</text></detail>"),
                  "Vestara", "color=\"blue\" is not a colour"},
        BadLayout{"bad flag", wrap("<detail height=\"1\" visible=\"maybe\"/>"), "Vestara",
                  "not true or false"},
        BadLayout{"bad alignment",
                  wrap("<detail><text left=\"0\" width=\"1\" top=\"0\" height=\"1\" "
                       "align=\"middle\">x</text></detail>"),
                  "Vestara", "align=\"middle\" is not one of center, centre, justify, left, right"},
        BadLayout{
            "grow outside detail",
            wrap("<pageHeader><text left=\"0\" width=\"1\" top=\"0\" height=\"1\" canGrow=\"true\">x</text>"
                 "</pageHeader>"),
            "Vestara", "canGrow is for controls of <detail>"},
        BadLayout{"band on the last page only", wrap("<pageFooter height=\"300\" pages=\"last\"/>"),
                  "Vestara", "all, first or notFirst"},
        BadLayout{"unknown page filter",
                  wrap("<detail><text left=\"0\" width=\"1\" top=\"0\" height=\"1\" "
                       "pages=\"odd\">x</text></detail>"),
                  "Vestara", "pages=\"odd\""},
        BadLayout{"unknown page size", wrap("<page size=\"A9\"/>"), "Vestara", "size=\"A9\" is not one of"},
        BadLayout{"margins eat the page", wrap("<page size=\"A5\" margins=\"80mm\"/>"), "Vestara",
                  "no room to print"},
        BadLayout{"bad orientation", wrap("<page orientation=\"sideways\"/>"), "Vestara",
                  "orientation=\"sideways\""},
        BadLayout{"text inside a line",
                  wrap("<detail><line left=\"0\" right=\"0\" top=\"0\">x</line></detail>"), "Vestara",
                  "<line> takes no text content"},
        BadLayout{"missing image",
                  wrap("<reportHeader><image src=\"nope.png\" left=\"0\" width=\"1\" top=\"0\" height=\"1\"/>"
                       "</reportHeader>"),
                  "Vestara", "image \"nope.png\" cannot be read"},
        BadLayout{"negative height", wrap("<detail height=\"-5\"/>"), "Vestara", "cannot be negative"}),
    [](const auto& param) {
        // gtest names allow only letters, digits and underscores, so every other character becomes
        // '_'; for example, "not XML" becomes "not_XML". The descriptions differ, so the names
        // stay unique.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Layout, MissingAndUnreadableFiles)
{
    QTemporaryDir dir;
    // The folder is not there either, and the error must still say the file was not found.
    LayoutResult r = loadLayout(dir.filePath("Face/Nothing.xml"), "Vestara");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith("layout file not found:")) << r.error.toStdString();
    QString error;
    // reportNames reports failure through its error argument and an empty list.
    EXPECT_TRUE(reportNames(dir.filePath("Nothing.xml"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A folder where the file should be.
    QDir(dir.path()).mkdir("Catalogue.xml");
    // Loading must fail even though something exists at that path.
    EXPECT_FALSE(loadLayout(dir.filePath("Catalogue.xml"), "Vestara").ok());
}

TEST(Layout, ReadsEverythingAFileCanSay)
{
    QTemporaryDir dir;
    // The logo goes in the same folder as the layout file, where the relative src="logo.png" finds
    // it; the test reads its size back.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    const QString xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<reports version="1">
  <report name="Lain"><detail height="1"/></report>
  <report name="Vestara" title="Katalog Uji" locale="en_US">
    <page size="Letter" orientation="landscape" margins="1in" marginTop="2cm"/>
    <font family="Tahoma, DejaVu Sans" size="10" bold="true"/>
    <reportHeader height="0.5in" visible="false">
      <image src="logo.png" left="0" top="0" width="1in" height="10mm" align="right"/>
    </reportHeader>
    <pageHeader height="400" background="#dce3ef" pages="notFirst">
      <text left="0" top="0" right="0" height="20pt" align="center" valign="middle" fontSize="12" italic="true">
        Daftar {{isi}}
      </text>
    </pageHeader>
    <detail height="300" alternateBackground="#F3F6FA80">
      <field name="Perihal" left="10%" top="0" right="5%" height="300" canGrow="true" trim="true" case="upper"
             empty="-" format="[{value}]" padding="60"/>
      <line left="0" right="0" bottom="0" lineWidth="8" color="#d5dce6" style="dash"/>
    </detail>
    <pageFooter height="300">
      <pageNumber right="0" width="3000" top="0" height="300" align="right"/>
      <date left="0" width="3000" top="0" height="300" pattern="d MMMM yyyy"/>
      <box left="0" right="0" top="0" height="300" lineWidth="10"/>
    </pageFooter>
  </report>
</reports>)";
    QFile file(dir.filePath("Test.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();

    // The names come in file order.
    EXPECT_EQ(reportNames(file.fileName()), QStringList({"Lain", "Vestara"}));
    // The name as written in the file is kept, even though it was looked up in lower case.
    const LayoutResult r = loadLayout(file.fileName(), "vestara"); // names compare case-insensitively
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const ReportLayout& l = *r.layout;
    EXPECT_EQ(l.name, "Vestara");
    EXPECT_EQ(l.title, "Katalog Uji");
    EXPECT_EQ(l.locale, "en_US");
    EXPECT_EQ(l.page.size.id(), QPageSize::Letter);
    EXPECT_EQ(l.page.orientation, QPageLayout::Landscape);
    // Lengths are in twips, 1440 to the inch. margins="1in" gives 1440 on every side, and
    // marginTop="2cm" replaces the top with 1134 (1133.86 rounded).
    EXPECT_EQ(l.page.marginLeft, 1440);
    EXPECT_EQ(l.page.marginTop, 1134);
    EXPECT_EQ(l.font.families, QStringList({"Tahoma", "DejaVu Sans"}));
    EXPECT_EQ(l.font.pointSize, 10);
    EXPECT_EQ(l.font.bold, true);

    const Section& header = l.section(SectionKind::ReportHeader);
    EXPECT_FALSE(header.visible);
    // 0.5in is 720 twips, and 10mm is 567 (566.9 rounded).
    EXPECT_EQ(header.height, 720);
    ASSERT_EQ(header.controls.size(), 1u);
    EXPECT_EQ(header.controls[0].image.size(), QSize(40, 20));
    EXPECT_EQ(header.controls[0].height->resolve(0), 567);

    const Section& pageHeader = l.section(SectionKind::PageHeader);
    EXPECT_EQ(pageHeader.pages, PageFilter::NotFirst);
    EXPECT_EQ(pageHeader.background, QColor("#dce3ef"));
    const Control& title = pageHeader.controls.at(0);
    // Whitespace and line breaks around the text content are trimmed. Double braces are stored as
    // written; they are not expanded while parsing.
    EXPECT_EQ(title.text, "Daftar {{isi}}");
    // 20pt is 400 twips, 20 to the point.
    EXPECT_EQ(title.height->resolve(0), 400);
    EXPECT_EQ(title.align, Qt::AlignHCenter | Qt::AlignVCenter);

    const Control& perihal = l.section(SectionKind::Detail).controls.at(0);
    EXPECT_EQ(perihal.kind, ControlKind::Field);
    EXPECT_EQ(perihal.field, "Perihal");
    EXPECT_TRUE(perihal.canGrow);
    EXPECT_TRUE(perihal.wrap) << "a growing control wraps";
    // A percentage resolves against the width passed in: 10% of 10000 is 1000, and 5% is 500.
    EXPECT_EQ(perihal.left->resolve(10000), 1000);
    EXPECT_EQ(perihal.right->resolve(10000), 500);
    EXPECT_EQ(perihal.textCase, TextCase::Upper);
    EXPECT_EQ(perihal.text, "[{value}]");
    // With eight hex digits, the last two are the alpha.
    EXPECT_EQ(l.section(SectionKind::Detail).alternateBackground.alpha(), 0x80);
    const Control& rule = l.section(SectionKind::Detail).controls.at(1);
    EXPECT_EQ(rule.height->resolve(0), 0) << "a rule is horizontal by default";
    EXPECT_EQ(rule.lineStyle, Qt::DashLine);

    const Section& footer = l.section(SectionKind::PageFooter);
    // A pageNumber without text gets this default text.
    EXPECT_EQ(footer.controls.at(0).text, "Halaman {page} dari {pages}");
    EXPECT_EQ(footer.controls.at(1).datePattern, "d MMMM yyyy");
    EXPECT_FALSE(l.section(SectionKind::ReportFooter).visible) << "sections missing from the file are hidden";
    // Only <field> controls count as bound fields.
    EXPECT_EQ(l.boundFields(), QStringList({"Perihal"}));
}

// sectionByNumber(1) is the report header; the number 5 gives nullptr.
TEST(Layout, TheProgramAddsAndReplacesTitleFields)
{
    ReportLayout l = reporttest::layoutFrom(wrap("<reportHeader height=\"200\" visible=\"false\"/>"));
    Section* header = l.sectionByNumber(1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->kind, SectionKind::ReportHeader);
    EXPECT_EQ(l.sectionByNumber(5), nullptr);
    header->setControl(
        Control::makeText("FldTitle1", "KURS BANK INDONESIA", QRect(0, 0, 10000, 800), 14, true));
    // setControl replaces a control of the same name instead of adding one, so after three calls
    // with two names there are two controls.
    header->setControl(
        Control::makeText("FldTitle1", "KURS BANK INDONESIA", QRect(0, 0, 10000, 800), 14, true));
    header->setControl(Control::makeText("FldTitle2", "Kurs Transaksi", QRect(0, 400, 10000, 600), 10, true));
    ASSERT_EQ(header->controls.size(), 2u);
    EXPECT_EQ(header->control("FldTitle2")->top->resolve(0), 400);
    EXPECT_EQ(header->control("FldTitle1")->font.pointSize, 14);
    EXPECT_EQ(header->control("nothing"), nullptr);
}

// adopt takes the paper size and orientation from the printer's page layout but ignores its zero
// margins. The default margin of 1134 twips comes back as 20 mm from pageLayout().
TEST(Layout, PageSetupFollowsAPrinter)
{
    PageSetup page;
    page.adopt(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    EXPECT_EQ(page.size.id(), QPageSize::Letter);
    EXPECT_EQ(page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(page.marginLeft, 1134) << "margins stay the layout's";
    EXPECT_NEAR(page.pageLayout().margins(QPageLayout::Millimeter).left(), 20.0, 0.01);
}

// Placeholder names come out in lower case ({Pages} becomes "pages"), and the text after a colon
// is the argument. "{{" and "}}" become literal braces, and an unclosed "{open" stays as plain
// text. The callback runs once per placeholder, in order, and its return value replaces that
// placeholder.
TEST(TextTemplate, PlaceholdersAndBraces)
{
    const TextTemplate t = parseTemplate("Halaman {page} dari {Pages} {{x}} {date:d MMMM} {open");
    QStringList seen;
    const QString out = expandTemplate(t, [&](const QString& name, const QString& arg) {
        seen << name + "|" + arg;
        return name.toUpper();
    });
    EXPECT_EQ(out, "Halaman PAGE dari PAGES {x} DATE {open");
    EXPECT_EQ(seen, QStringList({"page|", "pages|", "date|d MMMM"}));
}
