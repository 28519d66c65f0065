#include "web/linkpolicy.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

namespace web {

ExternalOpener systemOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

bool isExternalLink(const QUrl& url)
{
    const QString s = url.scheme();
    return url.isValid() &&
           (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto"));
}

LinkPolicyPage::LinkPolicyPage(QWebEngineProfile* profile, const QStringList& internalSchemes,
                               QObject* parent)
    : QWebEnginePage(profile, parent), m_internalSchemes(internalSchemes), m_opener(systemOpener())
{
    QWebEngineSettings* s = settings();
    // No pop-ups from script, and a file dropped on the view must not replace the page.
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Schemes Chromium does not know (mailto:) reach acceptNavigationRequest only for a user's
    // click, and go nowhere else: the policy there decides.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);

    // A link with target="_blank" (or clicked with Ctrl) asks for a new window: there is
    // none in this program, so the link is followed as a plain click would be.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        const QUrl url = request.requestedUrl();
        if (isExternalLink(url))
            openExternally(url);
        else if (isInternal(url))
            load(url);
    });
}

bool LinkPolicyPage::isInternal(const QUrl& url) const
{
    return m_internalSchemes.contains(url.scheme());
}

void LinkPolicyPage::openExternally(const QUrl& url)
{
    if (m_opener)
        m_opener(url);
}

bool LinkPolicyPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool /*isMainFrame*/)
{
    if (isExternalLink(url)) {
        // Only what the user clicked leaves the program; a page cannot send the browser
        // somewhere by itself (redirects, script navigation on load, frames).
        if (type == NavigationTypeLinkClicked)
            openExternally(url);
        return false;
    }
    if (isInternal(url))
        return true;
    // Blank documents and inline frames; Chromium itself refuses a page's own top-level
    // navigation to data: URLs.
    const QString s = url.scheme();
    return s == QLatin1String("about") || s == QLatin1String("data");
}

} // namespace web
