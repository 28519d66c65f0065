#pragma once
// `frmWebLink`: the attachment page viewer. A page of the attachments' help file "AttDAT.chm" in a
// web view (`WebBrowser`) standing as a centred column (or over the whole area) on the theme's page
// colour, under the "Dokumen" bar (back, forward, refresh, page setup, print preview, find, save,
// copy, close) and the "Find" bar (whole word, match case), over a status bar with the caption and
// the view switch. One window at a time; the attachment command refills it while it is open.
//
// The view serves pages of "AttDAT.chm" only: scripts in them reach neither the program nor the
// disk, and web links open in the system browser (chm/chmwebview.h).
#include "commandbars/commandbars.h"
#include "docview/documentframe.h"
#include "regulations/pagefind.h"

#include <functional>
#include <memory>

class QPrinter;

namespace chm {
class ChmWebView;
}

namespace regulations {

class FrmWebLink : public docview::DocumentFrame
{
    Q_OBJECT
public:
    explicit FrmWebLink(QWidget* owner);
    ~FrmWebLink() override;

    // The load: the open flag, icons, bars, status bar, keys. False when it failed (`formLoadFailed`
    // set, the error reported).
    bool load();
    // Lets the browser show `page` of the help file. False (nothing shown) when the file is not the
    // attachments' "AttDAT.chm" or holds no such page.
    bool navigate(const QString& helpFile, const QString& page);
    // `ReloadSB`: the caption into the status bar's pane 1502.
    void reloadSB();

    // The open viewer, or null.
    static FrmWebLink* current();

    chm::ChmWebView* browser() const { return m_view; }
    QWidget* pageArea() const { return m_pageArea; }
    commandbars::Toolbar* findBar() const { return m_findBar; }

    static QList<commandbars::Item> documentBarItems();
    static QList<commandbars::Item> findBarItems();
    static QList<commandbars::Item> contextMenuItems();

    // The window's command handler.
    void executeCommand(int id);
    // `FindInPage` in the direction given. The page answers later: findFinished() reports the hit's
    // start in the page's text, or -1 (after the message; silently for a blank find text).
    void findInPage(bool forward);
    // `StatusBar_SwitchPaneClick`: 1505 centred column, 1506 whole area.
    void switchPaneClick(int itemId);

    bool fullWidthView() const { return m_fullWidth; }
    bool findBarVisible() const { return m_findBarVisible; }
    bool searchForward() const { return m_searchForward; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    const PageFind& pageFind() const { return m_find; }
    QString findText() const;
    void setFindText(const QString& text);
    // The printer the page-setup and print-preview commands share.
    QPrinter* printer();

signals:
    void findFinished(int hit);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class PageArea;
    void updateControl(commandbars::Control& control);
    void trackNavigationState();
    void layoutBrowser();
    void showContextMenu(const QPoint& position);
    void saveDocument();
    void printPreview();
    void pageSetup();
    void focusFindBox();
    void closed();

    QWidget* m_pageArea = nullptr;
    chm::ChmWebView* m_view = nullptr;
    commandbars::Toolbar* m_findBar = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    PageFind m_find;
    bool m_fullWidth = false;
    bool m_findBarVisible = false;
    bool m_searchForward = true;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_hasSelection = false;
    bool m_open = false;
};

} // namespace regulations
