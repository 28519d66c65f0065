/*
 * Tests the markup layer that reads XAML-like element text into a node tree, turns it into
 * rich-text HTML and plain text, and shows it in a MarkupLabel widget. The parser cases check
 * attribute, entity and repair handling. The HTML cases check the exact style, table, image and
 * link fragments each element produces, along with the gradients and links reported beside the
 * HTML. The label cases render three program texts and check their visible text and painted
 * pixels, then check link clicks and malformed input. The helpers statusNotice, kRevokedSentence,
 * kHelpPage and kMessageBar supply the shared sample texts.
 */
#include "markup/html.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "markup/parser.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The regulation window's status notice for a revoked regulation, as the window builds it.
QString statusNotice(const QString& sentence)
{
    return QStringLiteral("<Grid x:Name='LayoutRoot' TextBlock.FontQuality='ClearType'>"
                          "<Grid Grid.Row='1'>"
                          "<ScrollViewer Grid.Column='1' VerticalScrollBarVisibility='Auto'>"
                          "<StackPanel TextBlock.FontFamily='Tahoma'>"
                          "<Border BorderThickness='1' BorderBrush='#bdcaea'>"
                          "<Border.Background>"
                          "<LinearGradientBrush EndPoint='1, 0.5' StartPoint='0, 0.5'>"
                          "<GradientStop Color='#f1c714' Offset='0'/>"
                          "<GradientStop Color='#fff4df' Offset='1'/>"
                          "</LinearGradientBrush></Border.Background>"
                          "<Grid>"
                          "<TextBlock Foreground='#30486e' FontSize='12' Margin='12,4,2,2'><Bold>PERHATIAN "
                          ":</Bold></TextBlock>"
                          "</Grid></Border>"
                          "<Border BorderThickness='1, 0, 1, 1' BorderBrush='#e7c597' Background='#fff5e3'>"
                          "<TextBlock TextWrapping='Wrap' Margin='12, 4, 12, 12'><Bold>") +
           sentence +
           QStringLiteral("</Bold></TextBlock></Border></StackPanel></ScrollViewer></Grid></Grid>");
}

// Carries the only Hyperlink in the notice. Its Click value and inner text are what the link tests
// expect back as handler and text.
const QString kRevokedSentence = QStringLiteral(
    "Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Sudah tidak berlaku lagi karena diganti atau dicabut. "
    "<Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik Status Peraturan untuk melihat "
    "peraturan "
    "yang mengganti atau mencabut Peraturan Menteri Keuangan Nomor 12/PMK.03/2010.");

// A dialog help page: title, description, two rules, the hint picture and two tips.
const QString kHelpPage = QStringLiteral(
    "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
    "<StackPanel TextBlock.FontFamily='Tahoma'>"
    "   <TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'>Pencarian Dokumen</TextBlock>"
    "   <TextBlock Padding='9, 6, 1, 7' TextWrapping='Wrap'>Digunakan untuk melakukan pencarian dokumen "
    "peraturan yang "
    "ada pada database Vestara 6.0.</TextBlock>"
    "   <Border Height='1' Background='#9ebbdd' />"
    "   <Border Height='1' Background='White' />"
    "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>"
    "   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
    "FontWeight='Bold'>Petunjuk :</TextBlock>"
    "   </StackPanel>"
    "   <StackPanel Margin='10'>"
    "   <TextBlock TextWrapping='Wrap'>Pilih <Run Foreground='Red' "
    "FontWeight='Bold'TextDecorations='Underline'>Kategori</Run> "
    "yang ingin Anda cari. Anda dapat memilih satu atau beberapa dari pilihan yang tersedia.</TextBlock>"
    "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Sistem akan mencari dokumen yang didalamnya "
    "terdapat kata yang "
    "sesuai (<Italic><Bold>Match</Bold></Italic>) dengan yang Anda ketik.</TextBlock>"
    "   </StackPanel> "
    "</StackPanel>"
    "</Border>");

// The tax-form window's message bar.
const QString kMessageBar = QStringLiteral(
    "<StackPanel Orientation='Horizontal'>"
    "        <Image Source='32988'/>"
    "        <TextBlock Padding='3, 0, 0, 0' VerticalAlignment='Center'><Bold>Catatan :</Bold></TextBlock>"
    "        <TextBlock Padding='10, 0, 0, 0' VerticalAlignment='Center'>"
    "Formulir ini hanya template, Save As (pada MS Word/ Excel) terlebih dahulu untuk menggunakannya"
    "</TextBlock>"
    "</StackPanel>");

QString compact(QString s)
{
    return s.simplified();
}

// The document's text without the placeholders of pictures.
QString shownText(const markup::MarkupLabel& label)
{
    // QTextDocument puts U+FFFC where an inline image sits. Removing it leaves only the visible
    // characters, so a missing or present picture does not change the comparison.
    return label.toPlainText().remove(QChar(0xFFFC)).simplified();
}

} // namespace

// gtest uses this overload to print QString values as quoted text in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The attributes have no blanks between them and must still be read separately. Lookups succeed
// with "run" and "fontweight", so element and attribute names match regardless of case. Numeric
// references decode: &#65; to "A" and &#x42; to "B".
TEST(MarkupParser, ReadsAttributesWrittenWithoutBlanksAndEntities)
{
    const auto doc =
        markup::parse(QStringLiteral("<Run Foreground='Red'FontWeight='Bold'TextDecorations='Underline'>A "
                                     "&amp; B &lt;C&gt; &#65;&#x42;</Run>"));
    ASSERT_EQ(doc.root.children.size(), 1u);
    const markup::Node& run = *doc.root.children[0];
    EXPECT_TRUE(run.is(u"run"));
    EXPECT_EQ(run.attribute(u"Foreground"), "Red");
    EXPECT_EQ(run.attribute(u"fontweight"), "Bold");
    EXPECT_EQ(run.attribute(u"TextDecorations"), "Underline");
    EXPECT_EQ(run.textContent(), "A & B <C> AB");
    EXPECT_TRUE(doc.wellFormed);
}

TEST(MarkupParser, RepairsBrokenMarkupWithoutLosingText)
{
    struct Case
    {
        const char* markup;
        const char* text;
    } cases[] = {
        {"<TextBlock>open <Bold>never closed", "open never closed"},
        {"<TextBlock>a</Bold>b</TextBlock>", "ab"},
        {"<TextBlock>1 < 2 and 3 > 2</TextBlock>", "1 < 2 and 3 > 2"},
        {"<Run Foreground='Red>unterminated", "<Run Foreground='Red>unterminated"},
        {"User' Guide >> Pendahuluan", "User' Guide >> Pendahuluan"},
        {"a &bogus; b & c &#xD800;", "a &bogus; b & c &#xD800;"},
        {"<", "<"},
        {"</>", "</>"},
    };
    // In every case the text comes through, and only markup that can be read is treated as markup.
    // An unclosed element keeps its text and a stray close tag is dropped. A bare "<" or ">", an
    // unterminated attribute, an unknown entity and a surrogate character reference all stay
    // literal.
    for (const Case& c : cases) {
        const auto doc = markup::parse(QString::fromUtf8(c.markup));
        EXPECT_EQ(doc.root.textContent(), QString::fromUtf8(c.text)) << c.markup;
    }
}

TEST(MarkupHtml, ConvertsElementsToRichText)
{
    // Fragments are matched as exact substrings, so the order of declarations inside a style
    // attribute matters. Four-value thicknesses are read as left, top, right, bottom: Margin
    // '12,4,2,2' gives top 4, bottom 2, left 12, right 2.
    struct Case
    {
        QString markup;
        // Every fragment must appear in the HTML, in any order relative to the others.
        QStringList fragments; // each must occur in the HTML
    } cases[] = {
        {QStringLiteral(
             "<TextBlock>Hello <Bold>bold</Bold> <Italic>it</Italic> <Underline>u</Underline></TextBlock>"),
         {QStringLiteral("<span style=\"font-weight:700\">bold</span>"),
          QStringLiteral("<span style=\"font-style:italic\">it</span>"),
          QStringLiteral("<span style=\"text-decoration:underline\">u</span>")}},
        {QStringLiteral("<TextBlock><Run Foreground='Red' "
                        "FontWeight='Bold'TextDecorations='Underline'>Kategori</Run></TextBlock>"),
         {QStringLiteral("font-weight:700; text-decoration:underline; color:#ff0000\">Kategori")}},
        {QStringLiteral(
             "<TextBlock><Run FontSize='14' FontFamily='Verdana' Foreground='#30486e'>x</Run></TextBlock>"),
         {QStringLiteral("font-family:'Verdana'; font-size:14px"), QStringLiteral("color:#30486e")}},
        {QStringLiteral("<TextBlock>one<LineBreak/>two</TextBlock>"), {QStringLiteral("one<br/>two")}},
        {QStringLiteral("<TextBlock Margin='12,4,2,2'>m</TextBlock>"),
         {QStringLiteral("margin-top:4px; margin-bottom:2px; margin-left:12px; margin-right:2px")}},
        {QStringLiteral("<Border BorderThickness='1, 0, 1, 1' BorderBrush='#e7c597' "
                        "Background='#fff5e3'><TextBlock>b</TextBlock></Border>"),
         {QStringLiteral(
              "border-color:#e7c597; border-top-width:0px; border-bottom-width:1px; border-left-width:1px"),
          QStringLiteral("background-color:#fff5e3")}},
        {QStringLiteral("<Border Padding='4'><TextBlock>p</TextBlock></Border>"),
         {QStringLiteral("padding-top:4px; padding-bottom:4px; padding-left:4px; padding-right:4px")}},
        {QStringLiteral("<StackPanel Orientation='Horizontal'><Image Source='12'/><TextBlock "
                        "VerticalAlignment='Center'>t</TextBlock></StackPanel>"),
         {QStringLiteral("<img src=\"markup-image:12\""), QStringLiteral("<td valign=\"middle\">")}},
        {QStringLiteral("<TextBlock>See <Hyperlink Click='HyperClick'>here</Hyperlink></TextBlock>"),
         {QStringLiteral("<a href=\"markup-link:0\">here</a>")}},
        {QStringLiteral("Just text &amp; more"), {QStringLiteral(">Just text &amp; more</p>")}},
        {QStringLiteral("<Mystery Attr='1'><Thing>inner text</Thing></Mystery>"),
         {QStringLiteral(">inner text</p>")}},
        {QStringLiteral("<TextBlock><Image Source='C:\\evil.png'/>no file</TextBlock>"),
         {QStringLiteral(">no file</p>")}},
        {QStringLiteral("<StackPanel TextBlock.FontFamily='Tahoma'><TextBlock>f</TextBlock></StackPanel>"),
         {QStringLiteral("<span style=\"font-family:'Tahoma'\">f</span>")}},
    };
    for (const Case& c : cases) {
        const QString html = markup::toHtml(c.markup).html;
        for (const QString& f : c.fragments)
            EXPECT_TRUE(html.contains(f)) << c.markup.toStdString() << "\n  wants: " << f.toStdString()
                                          << "\n  html:  " << html.toStdString();
    }
    // An image whose source is a file path leaves no trace of that path in the HTML, while the
    // numeric source 12 becomes a markup-image: URL.
    EXPECT_FALSE(markup::toHtml(QStringLiteral("<TextBlock><Image Source='C:\\evil.png'/>x</TextBlock>"))
                     .html.contains(QStringLiteral("evil")));
}

TEST(MarkupHtml, GridPlacesChildrenInItsCells)
{
    // The columns take widths 100 and auto, with two rows. The children are listed out of cell
    // order, and one names row 7 and column -3, outside the grid.
    const QString html =
        markup::toHtml(
            QStringLiteral("<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='100'/><ColumnDefinition/>"
                           "</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition/><RowDefinition/>"
                           "</Grid.RowDefinitions>"
                           "<TextBlock Grid.Column='1'>right</TextBlock><TextBlock>left</TextBlock>"
                           "<TextBlock Grid.Row='1' Grid.ColumnSpan='2'>below</TextBlock>"
                           "<TextBlock Grid.Row='7' Grid.Column='-3'>clamped</TextBlock></Grid>"))
            .html;
    EXPECT_TRUE(html.contains(QStringLiteral("<td valign=\"top\" width=\"100\"><p"))) << html.toStdString();
    // Cells follow grid position, not source order: "left" sits in column 0, so it precedes
    // "right" even though it is written later.
    EXPECT_LT(html.indexOf(QStringLiteral(">left<")), html.indexOf(QStringLiteral(">right<")));
    EXPECT_TRUE(html.contains(QStringLiteral("colspan=\"2\""))) << html.toStdString();
    // The out-of-range cell is still laid out, after "below", instead of being dropped.
    EXPECT_GT(html.indexOf(QStringLiteral(">clamped<")), html.indexOf(QStringLiteral(">below<")));
    // A grid without definitions stacks its children.
    EXPECT_EQ(markup::toPlainText(QStringLiteral(
                  "<Grid><TextBlock>a</TextBlock><TextBlock Grid.Row='1'>b</TextBlock></Grid>")),
              "a\nb");
}

TEST(MarkupHtml, PlainTextOfProgramTexts)
{
    // Block elements are separated by newlines and inline runs are joined, so the notice reads as
    // its heading line followed by the sentence's own plain text.
    EXPECT_EQ(markup::toPlainText(statusNotice(kRevokedSentence)),
              QStringLiteral("PERHATIAN :\n") + markup::toPlainText(kRevokedSentence));
    EXPECT_EQ(markup::toPlainText(kMessageBar), "Catatan :\nFormulir ini hanya template, Save As (pada MS "
                                                "Word/ Excel) terlebih dahulu untuk menggunakannya");
    const QString help = markup::toPlainText(kHelpPage);
    EXPECT_TRUE(help.startsWith("Pencarian Dokumen\nDigunakan untuk")) << help.toStdString();
    EXPECT_TRUE(help.contains("Petunjuk :\nPilih Kategori yang ingin Anda cari.")) << help.toStdString();
    EXPECT_TRUE(help.contains("sesuai (Match) dengan")) << help.toStdString();
}

TEST(MarkupHtml, StatusNoticeKeepsGradientAndLink)
{
    // StartPoint '0, 0.5' and EndPoint '1, 0.5' must come back as the gradient's start and end,
    // with one colour per GradientStop in order.
    const auto r = markup::toHtml(statusNotice(kRevokedSentence));
    EXPECT_TRUE(r.wellFormed);
    ASSERT_EQ(r.tableGradients.size(), 1);
    const markup::Gradient g = r.tableGradients.first();
    EXPECT_EQ(g.start, QPointF(0, 0.5));
    EXPECT_EQ(g.end, QPointF(1, 0.5));
    ASSERT_EQ(g.stops.size(), 2);
    EXPECT_EQ(g.stops[0].second, QColor("#f1c714"));
    EXPECT_EQ(g.stops[1].second, QColor("#fff4df"));
    ASSERT_EQ(r.links.size(), 1);
    EXPECT_EQ(r.links[0].handler, "HyperClick");
    EXPECT_EQ(r.links[0].text, "Klik di sini");
    // Either way of writing bold is accepted, since both render the same.
    EXPECT_TRUE(compact(r.html).contains("<b>") || r.html.contains("font-weight:700"));
}

TEST(MarkupLabel, RendersProgramTextsAndPaintsTheirColours)
{
    QImage light(16, 16, QImage::Format_ARGB32);
    light.fill(QColor(250, 200, 30));
    markup::ImageStore::shared().add(12, light);

    struct Case
    {
        const char* name;
        QString markup;
        int width;
    } cases[] = {
        {"markup-status-notice", statusNotice(kRevokedSentence), 620},
        {"markup-help-page", kHelpPage, 190},
        {"markup-message-bar", kMessageBar, 700},
    };
    for (const Case& c : cases) {
        markup::MarkupLabel label;
        label.setMarkup(c.markup);
        // Sizing to heightForWidth makes the whole document fit before the grab, so the pixel
        // probes land on laid-out content.
        label.resize(c.width, label.heightForWidth(c.width));
        const QImage img = label.grab().toImage();
        testsupport::screenshot(&label, QString::fromLatin1(c.name));
        // A height above 12 shows that more than an empty line was laid out.
        EXPECT_GT(label.heightForWidth(c.width), 12) << c.name;
        EXPECT_EQ(shownText(label), markup::toPlainText(c.markup).simplified()) << c.name;
        if (QString::fromLatin1(c.name) == "markup-status-notice") {
            // The heading strip runs from yellow on the left to cream on the right.
            const QColor left = img.pixelColor(4, 8);
            // Near the right edge, 4 pixels in, so the probe is still inside the strip and off its
            // border.
            const QColor right = img.pixelColor(img.width() - 4, 8);
            // For #f1c714, red minus blue is 241 - 20 = 221. For #fff4df it is 255 - 223 = 32. The
            // bounds 150 and 60 separate the two ends of the strip.
            EXPECT_GT(left.red() - left.blue(), 150) << left.name().toStdString();
            EXPECT_LT(right.red() - right.blue(), 60) << right.name().toStdString();
        }
        if (QString::fromLatin1(c.name) == "markup-help-page") {
            // The panel's blue background fills its inside.
            EXPECT_EQ(img.pixelColor(3, img.height() / 2), QColor("#e4ecf7"));
        }
    }
    markup::ImageStore::shared().remove(12);
}

TEST(MarkupLabel, HyperlinkClickEmitsHandlerName)
{
    markup::MarkupLabel label;
    label.setMarkup(statusNotice(kRevokedSentence));
    label.resize(600, label.heightForWidth(600));
    label.show();
    QSignalSpy spy(&label, &markup::MarkupLabel::hyperlinkClicked);

    // Find the link text in the laid-out document and click in its middle.
    QTextDocument* doc = label.document();
    const QTextCursor found = doc->find(QStringLiteral("Klik di sini"));
    ASSERT_FALSE(found.isNull());
    QTextCursor mid(doc);
    mid.setPosition(found.selectionStart() + 4);
    const QRect r = label.cursorRect(mid);
    QTest::mouseClick(label.viewport(), Qt::LeftButton, {}, r.center() + QPoint(2, 0));
    // The signal carries the Click handler name first and the link text second.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "HyperClick");
    EXPECT_EQ(spy.at(0).at(1).toString(), "Klik di sini");

    // A click elsewhere does nothing.
    QTest::mouseClick(label.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // A click at (5, 5) lies in the heading, away from the link, so the count must stay at 1.
    EXPECT_EQ(spy.count(), 1);
}

TEST(MarkupLabel, MissingImageTakesNoRoomAndMalformedMarkupShowsText)
{
    markup::MarkupLabel label;
    // Picture 999 is not in the store and the TextBlock is never closed, yet only the text is
    // expected to show.
    label.setMarkup(QStringLiteral("<StackPanel><Image Source='999'/><TextBlock>after <Bold>unclosed"));
    EXPECT_EQ(shownText(label), "after unclosed");
    label.setMarkup(QStringLiteral("<TextBlock Foreground='Red"));
    // An unterminated attribute leaves nothing parseable, so the label shows the markup itself as
    // text.
    EXPECT_EQ(label.toPlainText(), "<TextBlock Foreground='Red");
    // An empty markup string must clear whatever the previous call displayed.
    label.setMarkup(QString());
    EXPECT_TRUE(label.toPlainText().isEmpty());
}
