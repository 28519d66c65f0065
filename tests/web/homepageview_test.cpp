#include "testsupport.h"
#include "web/homepageview.h"
#include "web/jsutil.h"
#include "web/prepare.h"
#include "webtesthelpers.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(VESTARA_WEB_FIXTURES "/home/") + name;
}

// A home page view with its web links captured instead of opened.
struct HomeFixture
{
    web::HomePageView view;
    QList<QUrl> opened;
    QStringList clicked;

    HomeFixture()
    {
        view.resize(1000, 640);
        view.setHandledIds({QStringLiteral("ppajak"), QStringLiteral("pcukai"), QStringLiteral("treaty"),
                            QStringLiteral("kbi"), QStringLiteral("about")});
        view.setExternalOpener([this](const QUrl& url) { opened.append(url); });
        QObject::connect(&view, &web::HomePageView::elementClicked,
                         [this](const QString& id, const QPoint&) { clicked.append(id); });
    }

    bool loadHome()
    {
        QSignalSpy ready(&view, &web::HomePageView::ready);
        view.loadFile(fixture(QStringLiteral("index.html")));
        return ready.wait(testsupport::kEventWaitMs) || view.isReady();
    }

    QString page() const { return view.url().fileName(); }
};

} // namespace

TEST(HomePageView, ClicksAreDispatchedByIdOrLeftToTheBrowser)
{
    HomeFixture f;
    ASSERT_TRUE(f.loadHome());
    EXPECT_EQ(f.page(), QStringLiteral("index.html"));
    // The page's own scripts ran, and could not reach the program's channel.
    EXPECT_EQ(webtest::evalText(&f.view, QStringLiteral("String(window.pageOwnScriptRan)")),
              QStringLiteral("true"));
    EXPECT_EQ(webtest::evalText(&f.view, QStringLiteral("document.body.dataset.transport")),
              QStringLiteral("no"));

    // A click on an element inside a tile reports the tile's id.
    webtest::evalText(&f.view, QStringLiteral("document.querySelector('#ppajak b').click(); 'x'"));
    ASSERT_TRUE(webtest::waitUntil([&] { return !f.clicked.isEmpty(); }));
    EXPECT_EQ(f.clicked, QStringList{QStringLiteral("ppajak")});

    // A handled link: reported, and its navigation cancelled.
    f.view.clickElement(QStringLiteral("about"));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.clicked.size() == 2; }));
    EXPECT_EQ(f.clicked.last(), QStringLiteral("about"));

    // Web links go to the system browser, never into the view; other schemes go nowhere (a short
    // look finds nothing opened).
    f.view.clickElement(QStringLiteral("web-link"));
    ASSERT_TRUE(webtest::waitUntil([&] { return !f.opened.isEmpty(); }));
    f.view.clickElement(QStringLiteral("ftp-link"));
    webtest::waitUntil([&] { return f.opened.size() > 1; }, 1000);
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/pajak"))});
    EXPECT_EQ(f.page(), QStringLiteral("index.html"));
    EXPECT_EQ(f.clicked.size(), 2) << "unhandled ids are not reported";

    // Ids are compared exactly; a set changed while the page is shown applies at once.
    f.view.setHandledIds({QStringLiteral("PPAJAK"), QStringLiteral("other-link")});
    f.view.clickElement(QStringLiteral("ppajak"));
    f.view.clickElement(QStringLiteral("other-link"));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.clicked.size() == 3; }));
    QTest::qWait(300);
    EXPECT_EQ(f.clicked.last(), QStringLiteral("other-link"));
    EXPECT_EQ(f.page(), QStringLiteral("index.html"));

    // An unhandled link to another local page navigates in the view, and the next page has
    // its listener and channel too.
    f.view.setHandledIds({QStringLiteral("ppajak")});
    QSignalSpy ready(&f.view, &web::HomePageView::ready);
    f.view.clickElement(QStringLiteral("other-link"));
    ASSERT_TRUE(ready.wait(testsupport::kEventWaitMs));
    EXPECT_EQ(f.page(), QStringLiteral("other.html"));
    f.view.clickElement(QStringLiteral("ppajak"));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.clicked.size() == 4; }));
    EXPECT_EQ(f.clicked.last(), QStringLiteral("ppajak"));
}

TEST(HomePageView, RealMouseClicksAndNoContextMenu)
{
    HomeFixture f;
    f.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view, testsupport::kEventWaitMs));
    ASSERT_TRUE(f.loadHome());

    QPoint reported;
    QObject::connect(&f.view, &web::HomePageView::elementClicked,
                     [&](const QString&, const QPoint& pos) { reported = pos; });
    const std::optional<QRect> tile = web::elementRect(f.view.page(), QStringLiteral("treaty"));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(webtest::mouseClickElement(&f.view, QStringLiteral("treaty")));
    ASSERT_TRUE(webtest::waitUntil([&] { return !f.clicked.isEmpty(); }));
    EXPECT_EQ(f.clicked, QStringList{QStringLiteral("treaty")});
    EXPECT_LE((reported - tile->center()).manhattanLength(), 2);

    // Real clicks on web links (one meant for a new window, one for mail): the system
    // browser or mail program, not the view.
    ASSERT_TRUE(webtest::mouseClickElement(&f.view, QStringLiteral("web-link")));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.opened.size() == 1; }));
    ASSERT_TRUE(webtest::mouseClickElement(&f.view, QStringLiteral("blank-link")));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.opened.size() == 2; }));
    ASSERT_TRUE(webtest::mouseClickElement(&f.view, QStringLiteral("mail-link")));
    ASSERT_TRUE(webtest::waitUntil([&] { return f.opened.size() == 3; }));
    EXPECT_EQ(f.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/pajak")),
                                     QUrl(QStringLiteral("https://www.example.org/baru")),
                                     QUrl(QStringLiteral("mailto:support@example.com"))}));

    // Right-click: the browser's own menu never shows; the window may offer its own.
    QSignalSpy menuAsked(&f.view, &QWidget::customContextMenuRequested);
    ASSERT_TRUE(webtest::mouseClickElement(&f.view, QStringLiteral("footer"), Qt::RightButton));
    EXPECT_TRUE(menuAsked.wait(testsupport::kEventWaitMs));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(f.page(), QStringLiteral("index.html"));

    testsupport::screenshot(&f.view, QStringLiteral("web-homepage"));
}
