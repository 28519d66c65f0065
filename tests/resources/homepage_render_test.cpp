// The program folder's home page as the program shows it: in the web view that turns clicks on
// command elements into ids.
#include "testsupport.h"
#include "web/homepageview.h"
#include "web/jsutil.h"
#include "web/prepare.h"
#include "webtesthelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

// Hook that passes control to web::prepareBeforeApplication; the name marks it as setup that
// belongs before the application object is created.
void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

namespace {

// Every id is handed to the view and then measured. The order sets the order of the pairwise
// overlap checks and the order of the rectangle list that load() compares between polls.
const char* const kHomePageIds[] = {
    "ppajak",    "pcukai",      "plain",     "psemua", "treaty", "kmktable",   "kbi",      "kliping",
    "putusan",   "learning",    "artikel",   "new",    "konsol", "timep3b",    "tarifp3b", "hpapt",
    "dca",       "dps",         "ips",       "objek",  "norma",  "resumelain", "daka",     "disclaimer",
    "formpajak", "kalkstandar", "kalkpph21", "about",  "online", "manual",
};

// When testsupport::binDir() returns an empty string, the test executable's own folder is used, so
// the page is looked for as Face/index.html under whichever folder applies.
QString homePage()
{
    QString dir = testsupport::binDir();
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(QStringLiteral("Face/index.html"));
}

// The elementClicked connection captures this, so clicked is filled only while this object lives.
// Each test keeps it as a local and never moves it.
struct ShownHomePage
{
    web::HomePageView view;
    // Ids in the order the view reported them. The click test clears it before each click, so it
    // holds only that click's reports.
    QStringList clicked;

    explicit ShownHomePage(QSize size)
    {
        QStringList ids;
        for (const char* id : kHomePageIds)
            ids << QString::fromLatin1(id);
        // The full id list is registered, so a click on any command element can be reported as its
        // id.
        view.setHandledIds(ids);
        // Replaces the view's opener with one that ignores its URL, so no link leaves the test.
        view.setExternalOpener([](const QUrl&) {});
        QObject::connect(&view, &web::HomePageView::elementClicked,
                         [this](const QString& id, const QPoint&) { clicked.append(id); });
        // Resizing before show() makes the first layout use the window size the render test checks
        // widths against.
        view.resize(size);
        view.show();
    }

    // Loads the page and waits until it is laid out for good: stylesheet, pictures and fonts
    // in, and the command boxes no longer moving.
    bool load()
    {
        // The spy exists before loadFile(), so a ready signal emitted during loading is not
        // missed. If the wait times out, isReady() still accepts a view that became ready anyway.
        QSignalSpy ready(&view, &web::HomePageView::ready);
        view.loadFile(homePage());
        if (!ready.wait(testsupport::kEventWaitMs) && !view.isReady())
            return false;
        // String(...) turns the boolean into text, because evalText is compared with "true".
        const QString settled = QStringLiteral(
            "String(document.readyState === 'complete' && document.fonts.status === 'loaded' && "
            "Array.from(document.images).every(i => i.complete))");
        if (!webtest::waitUntil([&] { return webtest::evalText(&view, settled) == QStringLiteral("true"); }))
            return false;
        // Each poll collects every id's box, with an empty QRect when an element is not found. A
        // poll passes only when the list equals the one from the previous poll. The first poll
        // compares against an empty list, so at least two polls are needed.
        QList<QRect> last;
        return webtest::waitUntil([&] {
            QList<QRect> now;
            for (const char* id : kHomePageIds)
                now << web::elementRect(view.page(), QString::fromLatin1(id)).value_or(QRect());
            const bool same = now == last;
            last = now;
            return same;
        });
    }
};

class HomePageRender : public ::testing::TestWithParam<QSize>
{
};

TEST_P(HomePageRender, EveryCommandIsDrawnApartAndFitsTheWidth)
{
    ShownHomePage home(GetParam());
    ASSERT_TRUE(home.load());

    QList<QPair<QString, QRect>> boxes;
    for (const char* id : kHomePageIds) {
        const std::optional<QRect> box = web::elementRect(home.view.page(), QString::fromLatin1(id));
        ASSERT_TRUE(box.has_value()) << id;
        EXPECT_GE(box->width(), 40) << id;
        EXPECT_GE(box->height(), 20) << id;
        EXPECT_GE(box->left(), 0) << id;
        // QRect::right() is left + width - 1. For example, a 100-wide box at left 924 gives right
        // 1023, which fits a 1024 window.
        EXPECT_LE(box->right(), GetParam().width()) << id;
        // Each new box is tested against every box accepted before it, so each pair is checked
        // exactly once.
        for (const auto& [other, otherBox] : boxes)
            EXPECT_FALSE(box->intersects(otherBox)) << id << " overlaps " << other.toStdString();
        boxes.append({QString::fromLatin1(id), *box});
    }
    // No sideways scrolling at this window width.
    EXPECT_EQ(webtest::evalText(&home.view, QStringLiteral("String(document.documentElement.scrollWidth <= "
                                                           "document.documentElement.clientWidth)")),
              QStringLiteral("true"));

    testsupport::screenshot(
        &home.view,
        QStringLiteral("resources-homepage-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

// Generated test names read like w1366x768.
INSTANTIATE_TEST_SUITE_P(WindowSizes, HomePageRender,
                         ::testing::Values(QSize(1024, 700), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& p) {
                             return "w" + std::to_string(p.param.width()) + "x" +
                                    std::to_string(p.param.height());
                         });

TEST(HomePageClicks, ClicksOnATileOrItsPartsReportTheTileId)
{
    ShownHomePage home(QSize(1366, 768));
    ASSERT_TRUE(home.load());
    // A tile, a resume chip and a header button; each reached by a real mouse click on the
    // element's centre, which lands on its title, picture or text.
    for (const char* id : {"ppajak", "dca", "online", "treaty"}) {
        // Emptying the list first means the check below sees only this click's report.
        home.clicked.clear();
        ASSERT_TRUE(webtest::mouseClickElement(&home.view, QString::fromLatin1(id))) << id;
        ASSERT_TRUE(webtest::waitUntil([&] { return !home.clicked.isEmpty(); })) << id;
        // Requires exactly one report, and it must be the clicked id. A second report, or a
        // parent's id, fails.
        EXPECT_EQ(home.clicked, QStringList{QString::fromLatin1(id)});
    }
}

} // namespace
