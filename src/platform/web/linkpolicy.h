#pragma once
// Where links of a program page may go: pages of the program's own content stay in the view,
// web links (http, https, mailto) open in the system browser and never inside the program,
// anything else goes nowhere.
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace web {

// Receives the web links the user clicked. The default opens them with the desktop's
// browser or mail program (QDesktopServices::openUrl); tests install a recorder instead.
using ExternalOpener = std::function<void(const QUrl&)>;
ExternalOpener systemOpener();

// http, https and mailto.
bool isExternalLink(const QUrl& url);

// A page that applies the policy above. `internalSchemes` are the schemes that may load
// inside the view (for the home page "file"; for help pages "chm"); "about" and "data" are
// allowed for frames and blank documents. Pop-up windows never open: a link meant for a
// new window is handled as if it were clicked in place.
class LinkPolicyPage : public QWebEnginePage
{
    Q_OBJECT
public:
    LinkPolicyPage(QWebEngineProfile* profile, const QStringList& internalSchemes, QObject* parent = nullptr);

    void setExternalOpener(ExternalOpener opener) { m_opener = std::move(opener); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool isInternal(const QUrl& url) const;
    void openExternally(const QUrl& url);

    QStringList m_internalSchemes;
    ExternalOpener m_opener;
};

} // namespace web
