// The program folder's own pictures and pages, checked as the program will find them beside
// the executable: the home page's command ids, the command icon stores and the pictures that
// windows load by file name.
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Uses testsupport::binDir() when it names a folder, otherwise the test executable's folder.
QString programFolder()
{
    const QString dir = testsupport::binDir();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

QString programFile(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

// Returns an empty string when the file cannot be opened, so callers use isEmpty() to detect a
// missing file. An existing empty file looks the same. Bytes are decoded as UTF-8.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Every element id the main window's click handler acts on. A page that lacks one leaves a
// feature unreachable from the home page.
const char* const kHomePageIds[] = {
    "ppajak",    "pcukai",      "plain",     "psemua", "treaty", "kmktable",   "kbi",      "kliping",
    "putusan",   "learning",    "artikel",   "new",    "konsol", "timep3b",    "tarifp3b", "hpapt",
    "dca",       "dps",         "ips",       "objek",  "norma",  "resumelain", "daka",     "disclaimer",
    "formpajak", "kalkstandar", "kalkpph21", "about",  "online", "manual",
};

// Main ribbon (system menu, tabs, quick-access bar, and the home page's pop-up menus) and 1500,
// the system button.
const int kMainRibbonIds[] = {
    1500, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1016, 1017,
    1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1033, 1034, 1035,
    1037, 1038, 1039, 1040, 1042, 1043, 1044, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061,
    1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076,
};

// The shared store of the other windows: the 81 ids that carry an icon.
const int kSharedIds[] = {
    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1021, 1022, 1023,
    1024, 1025, 1026, 1027, 1028, 1032, 1043, 1044, 1045, 1046, 1047, 1048, 1050, 1051, 1052, 1059, 1060,
    1061, 1062, 1063, 1064, 1065, 1066, 1067, 1500, 1505, 1506, 1601, 1602, 1603, 1604, 1605, 1606, 1607,
    1608, 1609, 1610, 1611, 1612, 1613, 1614, 1615, 1616, 1617, 1618, 1619, 1620, 1621, 1622, 1624, 1625,
    1626, 1628, 1629, 1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638, 1639,
};

// Scans the raw text rather than parsed HTML. It matches whitespace, then the attribute name, then
// =, then a single- or double-quoted value, ignoring case. Values come back in document order with
// duplicates kept. For example, <div class="x" id='kbi'> yields kbi, while data-id="y" is skipped
// because a hyphen, not whitespace, comes before id. Unquoted values are not found.
QStringList attributeValues(const QString& html, const QString& attribute)
{
    QStringList values;
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*[\"']([^\"']*)[\"']").arg(attribute),
                                QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

TEST(HomePage, CarriesEveryCommandIdExactlyOnceAndNoOtherId)
{
    const QString html = readText(programFile(QStringLiteral("Face/index.html")));
    ASSERT_FALSE(html.isEmpty()) << "no Face/index.html in " << programFolder().toStdString();

    // Kept as a list rather than a set, so an id written twice counts 2 and fails the exactly-once
    // check.
    const QStringList ids = attributeValues(html, QStringLiteral("id"));
    QSet<QString> expected;
    for (const char* id : kHomePageIds) {
        expected.insert(QString::fromLatin1(id));
        EXPECT_EQ(ids.count(QString::fromLatin1(id)), 1) << "id " << id;
    }
    // Another id would take the clicks on everything inside its element.
    for (const QString& id : ids)
        EXPECT_TRUE(expected.contains(id)) << "unexpected id " << id.toStdString();
    EXPECT_EQ(ids.size(), int(std::size(kHomePageIds)));
}

TEST(HomePage, IsSelfContainedAndEveryLocalFileExists)
{
    const QString html = readText(programFile(QStringLiteral("Face/index.html")));
    ASSERT_FALSE(html.isEmpty());
    // Any script tag fails the test, in either case.
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

    // The page and its stylesheets name their files; the program runs offline.
    const QStringList refs =
        attributeValues(html, QStringLiteral("src")) + attributeValues(html, QStringLiteral("href"));
    const QDir face(programFile(QStringLiteral("Face")));
    // Captures the contents of url(...) with or without quotes, stopping at a quote or the closing
    // parenthesis.
    const QRegularExpression cssUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]+)[\"']?\\s*\\)"));
    QStringList checked;
    for (const QString& ref : refs) {
        // Placeholder links name no file.
        if (ref == QStringLiteral("#"))
            continue;
        EXPECT_FALSE(ref.contains(QStringLiteral("://")) || ref.startsWith(QStringLiteral("//")))
            << "remote resource " << ref.toStdString();
        // Page references resolve against Face, the folder that holds index.html.
        const QString path = face.filePath(ref);
        EXPECT_TRUE(QFile::exists(path)) << "missing " << ref.toStdString();
        checked << ref;
        if (ref.endsWith(QStringLiteral(".css"))) {
            const QString css = readText(path);
            EXPECT_FALSE(css.contains(QStringLiteral("@import"))) << ref.toStdString();
            // url() inside a stylesheet resolves against the stylesheet's own folder. For example,
            // url(../img/a.png) in Face/home/style.css names Face/img/a.png.
            const QDir cssDir = QFileInfo(path).dir();
            for (auto it = cssUrl.globalMatch(css); it.hasNext();) {
                const QString url = it.next().captured(1);
                EXPECT_FALSE(url.contains(QStringLiteral("://"))) << url.toStdString();
                EXPECT_TRUE(QFile::exists(cssDir.filePath(url))) << "missing " << url.toStdString();
            }
        }
        if (ref.endsWith(QStringLiteral(".svg"))) {
            EXPECT_TRUE(QSvgRenderer(path).isValid()) << ref.toStdString();
        }
    }
    // Also fails if the page stops linking its home stylesheet, which would otherwise let the
    // stylesheet checks pass without running.
    EXPECT_TRUE(checked.contains(QStringLiteral("home/style.css")));
}

// One data row of Icons/ids.tsv: the store name, the numeric id and a caption.
struct IconRow
{
    QString store;
    int id = 0;
    QString caption;
};

// A missing file reads as empty, splits into a single line and yields no rows. Lines with fewer
// than five tab-separated cells are skipped, which also drops the empty piece after a final
// newline. Only the first three cells are kept, and a non-numeric id becomes 0 through toInt().
QList<IconRow> readIconTable()
{
    QList<IconRow> rows;
    const QStringList lines = readText(programFile(QStringLiteral("Icons/ids.tsv"))).split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) { // line 0 names the columns
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        if (cells.size() < 5)
            continue;
        rows.append({cells[0], cells[1].toInt(), cells[2]});
    }
    return rows;
}

// Share of the picture's pixels that are drawn (not transparent) and their mean lightness.
struct Coverage
{
    double drawn = 0;
    double lightness = 0;
};

// An unreadable SVG returns {0, 0}, which fails every drawn > threshold check. A pixel counts as
// drawn when its alpha is above 64. Lightness is averaged over drawn pixels only, and is 0 when
// none are drawn. For example, 26 drawn pixels at size 16 give drawn = 26/256, about 0.10.
Coverage render(const QString& svgPath, int size)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Undrawn pixels keep alpha 0, so only what the SVG paints is counted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Colours are read from the plain ARGB copy, so lightnessF() sees unpremultiplied values.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    double light = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = plain.pixelColor(x, y);
            if (c.alpha() > 64) {
                ++drawn;
                light += c.lightnessF();
            }
        }
    return {double(drawn) / (size * size), drawn ? light / drawn : 0.0};
}

// Only the alpha channel of this image is read, by shapeOverlap.
QImage alphaMask(const QString& svgPath, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgPath);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Intersection over union of the drawn pixels of two pictures.
double shapeOverlap(const QString& a, const QString& b)
{
    // Both pictures are compared at 32 pixels. If neither draws anything, the result is 0. For
    // example, 100 pixels drawn in both and 110 drawn in either give about 0.91, just above the
    // 0.9 the theme test asks for.
    const QImage ma = alphaMask(a, 32), mb = alphaMask(b, 32);
    int both = 0, either = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool pa = qAlpha(ma.pixel(x, y)) > 64, pb = qAlpha(mb.pixel(x, y)) > 64;
            both += pa && pb;
            either += pa || pb;
        }
    return either ? double(both) / either : 0.0;
}

TEST(CommandIcons, TableListsEveryIdOfBothStores)
{
    const QList<IconRow> rows = readIconTable();
    ASSERT_FALSE(rows.isEmpty()) << "no Icons/ids.tsv";
    QSet<int> main, shared;
    for (const IconRow& r : rows) {
        ASSERT_TRUE(r.store == QStringLiteral("IM1") || r.store == QStringLiteral("IM2"))
            << r.store.toStdString();
        // After the assertion above, any row that is not IM1 is IM2 and goes to shared.
        QSet<int>& set = r.store == QStringLiteral("IM1") ? main : shared;
        // Duplicates are caught per store, so the same id may appear once in each store.
        EXPECT_FALSE(set.contains(r.id)) << "listed twice: " << r.store.toStdString() << " " << r.id;
        set.insert(r.id);
        EXPECT_FALSE(r.caption.isEmpty()) << r.id;
    }
    // Compared as sets, so row order in the table does not matter. The same is true for the shared
    // store below.
    EXPECT_EQ(main, QSet<int>(std::begin(kMainRibbonIds), std::end(kMainRibbonIds)));
    EXPECT_EQ(shared, QSet<int>(std::begin(kSharedIds), std::end(kSharedIds)));
    EXPECT_EQ(shared.size(), 81);
}

TEST(CommandIcons, EveryIdHasAPictureThatDrawsInBothThemes)
{
    const QList<IconRow> rows = readIconTable();
    ASSERT_FALSE(rows.isEmpty());
    for (const IconRow& r : rows) {
        // A picture is named after its id, e.g. 1047.svg, and sits in the store's folder and its
        // -dark twin.
        const QString name = QStringLiteral("%1.svg").arg(r.id);
        const QString light = programFile(QStringLiteral("Icons/%1/%2").arg(r.store, name));
        const QString dark = programFile(QStringLiteral("Icons/%1-dark/%2").arg(r.store, name));
        ASSERT_TRUE(QFile::exists(light)) << light.toStdString();
        ASSERT_TRUE(QFile::exists(dark)) << dark.toStdString();
        // More than 1% of the area must be drawn at both sizes. At 16 pixels that is more than
        // 2.56 pixels, so at least 3.
        for (int size : {16, 32}) {
            const Coverage c = render(light, size);
            EXPECT_GT(c.drawn, 0.01) << light.toStdString() << " at " << size;
            EXPECT_GT(render(dark, size).drawn, 0.01) << dark.toStdString() << " at " << size;
        }
        // The file must also load through QIcon at the 16-pixel size.
        EXPECT_FALSE(QIcon(light).pixmap(16, 16).isNull()) << light.toStdString();
        // Both themes show the same drawing, only its colours differ.
        EXPECT_GT(shapeOverlap(light, dark), 0.9) << r.store.toStdString() << " " << r.id;
    }
}

TEST(CommandIcons, DarkThemeStrokesAreLight)
{
    // The monochrome action pictures come in dark strokes for light themes and light strokes
    // for dark ones; a renderer that ignored the pictures' colour scheme would draw both black.
    for (int id : {1001, 1004, 1013, 1021, 1047, 1611}) {
        const Coverage light = render(programFile(QStringLiteral("Icons/IM2/%1.svg").arg(id)), 32);
        const Coverage dark = render(programFile(QStringLiteral("Icons/IM2-dark/%1.svg").arg(id)), 32);
        // The gap between 0.45 and 0.55 means mid-grey strokes fail in both themes.
        EXPECT_LT(light.lightness, 0.45) << id;
        EXPECT_GT(dark.lightness, 0.55) << id;
    }
}

TEST(CommandIcons, TreeImagesExistForEveryKey)
{
    for (const char* key : {"Main", "MainClose", "Panduan", "Open", "Close", "Document", "lt", "Excel",
                            "Word", "PDF", "Other"}) {
        const QString path = programFile(QStringLiteral("Icons/Tree/%1.svg").arg(QLatin1String(key)));
        // At 16 pixels, 0.04 of 256 is 10.24, so each tree picture needs at least 11 drawn pixels.
        EXPECT_GT(render(path, 16).drawn, 0.04) << key;
    }
}

// A file under the program folder and the exact pixel size it must have.
struct Picture
{
    const char* file;
    int width;
    int height;
};

// Pictures that windows load by name, with the size their place is laid out for.
const Picture kPictures[] = {
    {"Face/light.png", 16, 16},    // tip rows of the notice panels
    {"Face/bell.png", 16, 16},     // message bar of the tax-form browser
    {"Face/CloseMSN.bmp", 13, 13}, // close button of the update pop-up (20 x 13 place)
    {"Face/about.jpg", 600, 374},  // the About box's client area
    {"Face/vestara.png", 256, 256}, {"Face/icon/IF.jpg", 48, 48},  {"Face/icon/NIF.jpg", 48, 48},
    {"Face/icon/TM.jpg", 48, 48},   {"Face/icon/IFC.jpg", 48, 48},  {"Face/icon/INDONESIA.png", 96, 64},
};

TEST(Pictures, LoadAtTheirLaidOutSize)
{
    for (const Picture& p : kPictures) {
        const QImage image(programFile(QLatin1String(p.file)));
        ASSERT_FALSE(image.isNull()) << p.file;
        // The size must match exactly. A picture scaled up or down fails even if it looks right.
        EXPECT_EQ(image.size(), QSize(p.width, p.height)) << p.file;
        // The file must also load as a QPixmap, not only as a QImage.
        EXPECT_FALSE(QPixmap(programFile(QLatin1String(p.file))).isNull()) << p.file;
    }
    EXPECT_TRUE(QSvgRenderer(programFile(QStringLiteral("Face/vestara.svg"))).isValid());
}

TEST(Pictures, UpdateIconHoldsThreeSizes)
{
    QImageReader reader(programFile(QStringLiteral("Face/icon3.ico")));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    QSet<int> sizes;
    // Every frame must be square. The set of widths must be exactly 16, 32 and 48, so a repeated
    // size passes but a missing or extra size fails.
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), image.height());
        sizes.insert(image.width());
    }
    EXPECT_EQ(sizes, (QSet<int>{16, 32, 48}));
    EXPECT_FALSE(QIcon(programFile(QStringLiteral("Face/icon3.ico"))).pixmap(32, 32).isNull());
}

TEST(Pictures, CloseButtonUsesBlackOnlyAsItsTransparentColour)
{
    // The pop-up shows the bitmap with black as the transparent colour: any near-black pixel
    // would show as a dark speck on the red pop-up.
    const QImage image(programFile(QStringLiteral("Face/CloseMSN.bmp")));
    ASSERT_FALSE(image.isNull());
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only pure black counts as transparent. Every other pixel's brightest channel must be
            // above 96, so (40, 40, 40) fails.
            if (c.rgb() == qRgb(0, 0, 0))
                ++transparent;
            else
                EXPECT_GT(qMax(c.red(), qMax(c.green(), c.blue())), 96) << x << "," << y;
        }
    // The picture must use black somewhere, but for fewer than half its pixels. For a 13 by 13
    // picture that is 169 / 2 = 84 in integer division, so at most 83 black pixels.
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, image.width() * image.height() / 2);
}

TEST(CommandIcons, ContactSheet)
{
    // A picture of both stores for a person to look at (saved only when VESTARA_SCREENSHOTS is set).
    const QList<IconRow> rows = readIconTable();
    // One sheet for the light stores and one for the -dark folders.
    for (const QString& suffix : {QString(), QStringLiteral("-dark")}) {
        QWidget sheet;
        sheet.setAutoFillBackground(true);
        QPalette pal = sheet.palette();
        // Each sheet's background and caption colours follow the theme it shows.
        pal.setColor(QPalette::Window,
                     suffix.isEmpty() ? QColor(0xf4, 0xf6, 0xfa) : QColor(0x2a, 0x2e, 0x32));
        pal.setColor(QPalette::WindowText, suffix.isEmpty() ? Qt::black : Qt::white);
        sheet.setPalette(pal);
        // The layout is owned by the sheet, and addWidget reparents each label into the sheet, so
        // everything is freed with it.
        auto* grid = new QGridLayout(&sheet);
        int i = 0;
        for (const IconRow& r : rows) {
            const QString path =
                programFile(QStringLiteral("Icons/%1%2/%3.svg").arg(r.store, suffix).arg(r.id));
            auto* big = new QLabel;
            big->setPixmap(QIcon(path).pixmap(32, 32));
            auto* small = new QLabel;
            small->setPixmap(QIcon(path).pixmap(16, 16));
            auto* text = new QLabel(QStringLiteral("%1 %2").arg(r.store).arg(r.id));
            // Eight icons per grid row, each taking three columns: 32-pixel picture, 16-pixel
            // picture and caption. For example, i = 10 lands in row 1, columns 6 to 8.
            const int row = (i / 8) * 1, col = (i % 8) * 3;
            grid->addWidget(big, row, col);
            grid->addWidget(small, row, col + 1);
            grid->addWidget(text, row, col + 2);
            ++i;
        }
        sheet.adjustSize();
        // An empty or missing table puts nothing on the sheet and fails here.
        EXPECT_GT(i, 0);
        testsupport::screenshot(&sheet, QStringLiteral("resources-icons%1").arg(suffix));
    }
}

} // namespace
