#pragma once
// `frmCompare` ("Persandingan Dokumen"): two regulations read together. The first pane holds the
// text of the regulation shown in the regulation window (plain, as its opener hands it over), the
// second a regulation chosen in the chooser `frmOpenSanding` (formatted); the panes stand side by
// side ("Vertikal") or one above the other ("Horisontal"), each with its own find bar at its
// bottom. "Pisahkan Dokumen" closes the comparison and shows the second document in the
// linked-document window, where it can be printed, its attachment opened and so on.
//
// Modal and maximised over the regulation window. Closing it by "Tutup", the close box or Escape
// forgets the second document (`linkedRegulationId` 0); splitting off keeps it for the
// linked-document window. `compareBaseTitle` is emptied when it closes either way.
#include "commandbars/commandbars.h"
#include "regulations/comparechooser.h"

#include <QDialog>
#include <functional>

class QLabel;
class QSplitter;
class QStackedLayout;

namespace commandbars {
class MessageBar;
class Toolbar;
} // namespace commandbars
namespace markup {
class MarkupLabel;
}

namespace regulations {

class RegulationTextView;

class FrmCompare : public QDialog
{
    Q_OBJECT
public:
    enum class Pane
    {
        First, // pane 161: `rtf1`, `BarsDokumen`
        Second // pane 162: `rtfcompare`, `BarsDokumenCompare`
    };

    explicit FrmCompare(QWidget* owner);
    ~FrmCompare() override;

    // The load: bars, message bar, the second pane's notice, the two panes side by side;
    // `linkedRegulationId` 0. False when it failed (`formLoadFailed` set, the error reported).
    bool load();

    // The opener's part: the first document's plain text into `rtf1`.
    void setFirstDocument(const QString& plainText);
    // The chooser's part: the second document into `rtfcompare` (the notice gives way) and its
    // title on pane 162.
    void loadSecondDocument(const ChosenDocument& document);

    // The commands of the toolbar and of the pane's find bar and menu (`pane` says whose find bar).
    void executeCommand(int id, Pane pane = Pane::First);
    // `FindNextInPane`: the next hit of the pane's find text, or -1 (after the message; silently for
    // a blank find text).
    int findNextInPane(Pane pane);
    void arrangePanesVertical();
    void arrangePanesHorizontal();
    // 1606 and the notice's link (`HyperClick`): the chooser, modal over this window.
    void openChooser();
    // 1628: closes the comparison for the linked-document window (see splitOffRequested()).
    void splitOffDocument();

    // The comparison ended by "Pisahkan Dokumen": its opener shows `linkedRegulationId` in the
    // linked-document window now.
    bool splitOffRequested() const { return m_splitOff; }
    bool verticalArrangement() const { return m_vertical; }
    int findPosition(Pane pane) const { return m_findPosition[int(pane)]; }
    QString paneTitle(Pane pane) const;
    QString findText(Pane pane) const;
    void setFindText(Pane pane, const QString& text);

    RegulationTextView* textView(Pane pane) const { return m_text[int(pane)]; }
    markup::MarkupLabel* notice() const { return m_notice; }
    commandbars::CommandBars& bars() const { return *m_bars; }
    commandbars::CommandBars& paneBars(Pane pane) const { return *m_paneBars[int(pane)]; }
    commandbars::MessageBar* messageBar() const { return m_messageBar; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* paneWidget(Pane pane) const { return m_pane[int(pane)]; }

    static QList<commandbars::Item> toolbarItems();
    static QList<commandbars::Item> findBarItems();
    static QList<commandbars::Item> contextMenuItems();
    static QString MessageBarMarkup();
    static QString NoticeMarkup();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateControl(commandbars::Control& control);
    void setPaneTitle(Pane pane, const QString& title);
    void focusFindBox(Pane pane);
    void unload();

    commandbars::CommandBars* m_bars;
    commandbars::CommandBars* m_paneBars[2] = {};
    commandbars::Toolbar* m_toolbar = nullptr;
    commandbars::MessageBar* m_messageBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_pane[2] = {};
    QLabel* m_caption[2] = {};
    RegulationTextView* m_text[2] = {};
    markup::MarkupLabel* m_notice = nullptr;
    QStackedLayout* m_secondStack = nullptr;
    int m_findPosition[2] = {-1, -1};
    bool m_vertical = true;
    bool m_splitOff = false;
    bool m_unloaded = false;
};

// The comparison as the regulation window's command 1007 opens it (the slot of RegulationServices):
// loads it (a failed load ends here), themes it, fills the first pane and shows it modal and
// maximised over `owner`; after a split-off, the second document opens in `owner`'s
// linked-document window.
void ShowComparison(QWidget* owner, const QString& baseTitle, const QString& plainText);

} // namespace regulations
