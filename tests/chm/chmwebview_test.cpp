#include "chm/chmwebview.h"
#include "testsupport.h"
#include "web/prepare.h"
#include "webtesthelpers.h"

#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHistory>
#include <gtest/gtest.h>

void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

namespace {

const QString kChm = QStringLiteral(VESTARA_CHM_FIXTURES "/AttDAT.chm");

QByteArray sourceBytes(const QString& relative)
{
    QFile f(QStringLiteral(VESTARA_CHM_FIXTURES "/src/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ViewFixture
{
    chm::ChmWebView view;
    QList<QUrl> opened;

    ViewFixture()
    {
        view.resize(900, 600);
        view.setExternalOpener([this](const QUrl& url) { opened.append(url); });
    }

    // Shows a page and waits until it has loaded.
    bool show(const QString& address)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        if (!view.showAddress(address))
            return false;
        return finished.wait(testsupport::kEventWaitMs) && finished.last().value(0).toBool();
    }

    // Runs a page action that navigates, and waits for the load to finish.
    bool navigateBy(const QString& script)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        webtest::evalText(&view, script);
        return finished.wait(testsupport::kEventWaitMs);
    }

    QString eval(const QString& script) { return webtest::evalText(&view, script); }
};

QString address(const QString& page)
{
    return QStringLiteral("mk:@MSITStore:") + kChm + QStringLiteral("::/") + page;
}

} // namespace

TEST(ChmWebView, ShowsPagesWithStylesPicturesScriptsAndLinks)
{
    ViewFixture f;
    ASSERT_TRUE(f.show(address(QStringLiteral("index.html"))));
    EXPECT_EQ(f.view.filePath(), kChm);
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/index.html"));

    // Windows-1252 text without a declaration, the stylesheet, the picture and the script.
    EXPECT_EQ(f.eval(QStringLiteral("document.getElementById('text').textContent")),
              QString::fromUtf8("Caf\u00e9 \u201cPajak\u201d \u2013 tarif \u20ac 1.000 \u00bd%"));
    EXPECT_EQ(f.eval(QStringLiteral("getComputedStyle(document.body).backgroundColor")),
              QStringLiteral("rgb(255, 250, 230)"));
    EXPECT_EQ(f.eval(QStringLiteral("String(document.getElementById('logo').naturalWidth)")),
              QStringLiteral("32"));
    EXPECT_EQ(f.eval(QStringLiteral("document.body.getAttribute('data-script')")), QStringLiteral("ran"));

    // Nothing of the program or the disk is reachable from the page.
    EXPECT_EQ(f.eval(QStringLiteral("document.body.getAttribute('data-reach')")), QStringLiteral("none"));
    EXPECT_EQ(f.eval(QStringLiteral(
                  "(function(){try{var x=new XMLHttpRequest();x.open('GET','file:///etc/hostname',false);"
                  "x.send();return 'read '+x.responseText.length;}catch(e){return 'blocked';}})()")),
              QStringLiteral("blocked"));

    // An outside link goes to the system browser; the page stays.
    f.eval(QStringLiteral("document.getElementById('outside').click(); 'x'"));
    ASSERT_TRUE(webtest::waitUntil([&] { return !f.opened.isEmpty(); }));
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.com/peraturan"))});
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/index.html"));

    // A relative link to another page of the file, declared UTF-8, and back again.
    ASSERT_TRUE(f.navigateBy(QStringLiteral("document.getElementById('next').click(); 'x'")));
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/sub/page2.html"));
    EXPECT_EQ(f.eval(QStringLiteral("document.getElementById('text').textContent")),
              QString::fromUtf8("Rp 1.000 \u2013 \u00f1 \u2014 UTF-8"));
    EXPECT_EQ(f.eval(QStringLiteral("getComputedStyle(document.body).backgroundColor")),
              QStringLiteral("rgb(255, 250, 230)"));
    ASSERT_TRUE(f.navigateBy(QStringLiteral("document.getElementById('back').click(); 'x'")));
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/index.html"));

    // A link that tries to climb out of the file reaches nothing.
    ASSERT_TRUE(f.navigateBy(QStringLiteral("document.getElementById('escape').click(); 'x'")));
    EXPECT_TRUE(
        f.eval(QStringLiteral("document.documentElement.outerHTML")).indexOf(QStringLiteral("root:x:0")) < 0);
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(ChmWebView, ReloadsInPlaceSavesAndPrints)
{
    ViewFixture f;
    f.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view, testsupport::kEventWaitMs));
    QString error;

    // No file bound, a missing page, a file that is not there: refused, view unchanged.
    EXPECT_FALSE(f.view.showPage(QStringLiteral("index.html"), &error));
    EXPECT_FALSE(
        f.view.showAddress(QStringLiteral("mk:@MSITStore:/no/such/AttDAT.chm::/index.html"), &error));
    EXPECT_FALSE(f.view.showAddress(QStringLiteral("http://example.com/"), &error));

    ASSERT_TRUE(f.show(address(QStringLiteral("index.html"))));
    EXPECT_FALSE(f.view.showPage(QStringLiteral("missing.html"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.html")));
    EXPECT_FALSE(f.view.showPage(QStringLiteral("../index.html"), &error));
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/index.html"));
    QTest::qWait(200); // let the page paint before the picture is taken
    testsupport::screenshot(&f.view, QStringLiteral("chm-page"));

    // The same view takes another page, with history for back and forward.
    ASSERT_TRUE(f.show(address(QStringLiteral("sub/page2.html"))));
    EXPECT_EQ(f.view.currentPage(), QStringLiteral("/sub/page2.html"));
    EXPECT_TRUE(f.view.history()->canGoBack());

    // Save as HTML: the page's own bytes, replacing an older file.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("Lampiran.html"));
    {
        QFile old(saved);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    ASSERT_TRUE(f.view.saveAsHtml(saved, &error)) << error.toStdString();
    QFile in(saved);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), sourceBytes(QStringLiteral("sub/page2.html")));
    EXPECT_FALSE(f.view.saveAsHtml(dir.filePath(QStringLiteral("no/dir/x.html")), &error));

    // Printing (to a PDF file; WebEngine prints pages as pictures, so only the file is checked).
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(f.view.printTo(&printer));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
}
