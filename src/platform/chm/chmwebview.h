#pragma once
// A web view that shows the pages of one compiled help file (the regulation attachments).
//
// Its pages run in a profile of their own: no web channel, no access to local files, no
// requests other than to the bound help file (remote pictures and scripts included), so
// scripts in a page cannot reach the program or the disk. Links between pages of the file
// work; web links the user clicks open in the system browser.
#include "web/linkpolicy.h"

#include <QString>
#include <QWebEngineView>

class QPrinter;
class QWebEngineProfile;

namespace chm {

class ChmSchemeHandler;

class ChmWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit ChmWebView(QWidget* parent = nullptr);
    ~ChmWebView() override;

    // Binds the view to a help file. False (reason in *error) when it cannot be opened; the
    // view then shows nothing new.
    bool openFile(const QString& chmPath, QString* error = nullptr);
    QString filePath() const;

    // Shows a page of the bound file ("lamp/PMK01.htm", optionally with "#anchor"); the view
    // is reused in place. False, with the view unchanged, when no file is bound or the file
    // has no such page.
    bool showPage(const QString& page, QString* error = nullptr);

    // Shows a page given in the HTML Help address form "mk:@MSITStore:" & file & "::/" & page,
    // binding the view to that file first if it is another one.
    bool showAddress(const QString& address, QString* error = nullptr);

    // Path of the page shown inside the help file ("/lamp/PMK01.htm"); empty when none.
    QString currentPage() const;

    // Writes the page shown, as stored in the help file (HTML only, its own encoding), to
    // filePath; an existing file is replaced only when the new one is complete.
    bool saveAsHtml(const QString& filePath, QString* error = nullptr) const;

    // Prints the page shown; blocks (spinning a local event loop) until the page is laid out
    // and sent. Use from a QPrintPreviewDialog's paintRequested as well.
    bool printTo(QPrinter* printer);

    // Web links the user clicks go here (default: the system browser).
    void setExternalOpener(web::ExternalOpener opener);

private:
    QWebEngineProfile* m_profile = nullptr;
    ChmSchemeHandler* m_handler = nullptr;
    web::LinkPolicyPage* m_page = nullptr;
};

} // namespace chm
