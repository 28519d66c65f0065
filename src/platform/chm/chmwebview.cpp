#include "chm/chmwebview.h"

#include "chm/chmfile.h"
#include "chm/chmscheme.h"
#include "web/prepare.h"

#include <QEventLoop>
#include <QSaveFile>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace chm {

namespace {

// Lets a help page load only from its own help file (and inline data): no local files, no
// remote pictures or scripts, no other custom scheme.
class OwnFileOnly : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString s = info.requestUrl().scheme();
        if (s != QLatin1String(web::kChmScheme) && s != QLatin1String("data") && s != QLatin1String("blob"))
            info.block(true);
    }
};

} // namespace

ChmWebView::ChmWebView(QWidget* parent) : QWebEngineView(parent)
{
    // An off-the-record profile of its own: the handler bound to one file is installed here
    // only, and nothing a page stores outlives the view.
    m_profile = new QWebEngineProfile(this);
    m_handler = new ChmSchemeHandler(this);
    m_profile->installUrlSchemeHandler(web::kChmScheme, m_handler);
    m_profile->setUrlRequestInterceptor(new OwnFileOnly(m_profile));
    QWebEngineSettings* s = m_profile->settings();
    // "File URLs" here means local schemes, chm: included: without it a page could not load
    // its own stylesheet. file: itself stays out of reach (the scheme is not registered
    // LocalAccessAllowed, and the interceptor refuses it).
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    m_page = new web::LinkPolicyPage(m_profile, {QString::fromLatin1(web::kChmScheme)}, this);
    setPage(m_page);
    // The viewer replaces the browser's menu with its own (customContextMenuRequested).
    setContextMenuPolicy(Qt::CustomContextMenu);
}

ChmWebView::~ChmWebView()
{
    // A profile must outlive its pages.
    delete m_page;
    m_page = nullptr;
}

bool ChmWebView::openFile(const QString& chmPath, QString* error)
{
    return m_handler->setFile(chmPath, error);
}

QString ChmWebView::filePath() const
{
    return m_handler->file() ? m_handler->file()->path() : QString();
}

bool ChmWebView::showPage(const QString& page, QString* error)
{
    auto setError = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_handler->file())
        return setError(QStringLiteral("no help file opened"));
    const QUrl url = pageUrl(page);
    if (url.isEmpty())
        return setError(QStringLiteral("invalid page name: %1").arg(page));
    if (!m_handler->file()->contains(pagePath(url)))
        return setError(QStringLiteral("page not in %1: %2").arg(m_handler->file()->path(), page));
    load(url);
    return true;
}

bool ChmWebView::showAddress(const QString& address, QString* error)
{
    const std::optional<HelpAddress> a = parseHelpAddress(address);
    if (!a) {
        if (error)
            *error = QStringLiteral("not a help-file address: %1").arg(address);
        return false;
    }
    if (a->file != filePath() && !openFile(a->file, error))
        return false;
    return showPage(a->page, error);
}

QString ChmWebView::currentPage() const
{
    return pagePath(url());
}

bool ChmWebView::saveAsHtml(const QString& filePath, QString* error) const
{
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString page = currentPage();
    const std::optional<QByteArray> bytes =
        m_handler->file() && !page.isEmpty() ? m_handler->file()->read(page) : std::nullopt;
    if (!bytes)
        return fail(QStringLiteral("no page shown"));
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(filePath, out.errorString()));
    return true;
}

bool ChmWebView::printTo(QPrinter* printer)
{
    bool ok = false;
    QEventLoop loop;
    connect(this, &QWebEngineView::printFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    print(printer);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

void ChmWebView::setExternalOpener(web::ExternalOpener opener)
{
    m_page->setExternalOpener(std::move(opener));
}

} // namespace chm
