#pragma once
// The document side of a regulation window (`PicText` with `BarsDokumen`, `LabelMarkup` and
// `rtf1`), shared by the regulation window and the linked-document window: the document bar with
// the attachment, status, history and related buttons, the find bar, the status notice with its
// link, the text with its in-text links, the right-click menu, find, zoom, the view font and the
// search words.
//
// Commands it can do itself (find bar, copy, select all, copy the whole text) it does; the rest
// (attachment, lists, print, export, favourites, recent documents) it hands to its window through
// commandRequested(). Link clicks come out as linkClicked().
//
// In the regulation window it is the catalogue window's document half: the window's slider sets
// its zoom, and Ctrl+wheel and Ctrl+plus/minus over the text step that slider.
#include "commandbars/commandbars.h"
#include "docview/documenthalf.h"
#include "regulations/regulationrecord.h"
#include "regulations/regulationtextview.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace markup {
class MarkupLabel;
}
namespace commandbars {
class IconStore;
class Toolbar;
} // namespace commandbars

namespace regulations {

class DocumentPane : public QWidget, public docview::DocumentHalf
{
    Q_OBJECT
public:
    enum class Style
    {
        Regulation, // "Dokumen" and "Find" at the top
        Linked // "Dokumen" (with "Dokumen Sebelumnya") at the top, "DokumenFind" and "DokumenBawah" below
    };

    DocumentPane(Style style, const commandbars::IconStore* icons, QWidget* parent);

    Style style() const { return m_style; }
    commandbars::CommandBars& bars() const { return *m_bars; }
    RegulationTextView* textView() const { return m_text; }
    markup::MarkupLabel* notice() const { return m_notice; }

    // Shows a regulation: body, notice, links, the buttons' flags. Search words, zoom and view font
    // follow with the calls below. A snapshot that was not found shows an empty document.
    void showRegulation(const RegulationSnapshot& regulation);
    void clearDocument();
    const RegulationSnapshot& shown() const { return m_shown; }
    const QList<DocumentLink>& links() const { return m_text->links(); }
    QString statusText() const;

    // Search words painted red and bold (`highlightWords`).
    void highlightWords(const QStringList& words);
    // The view font (none: the bodies' own fonts) and the zoom, applied to the shown body and to
    // every later one.
    void setViewFont(const std::optional<QFont>& font);
    std::optional<QFont> viewFont() const { return m_font; }
    void applyZoom(int percent) override;
    int appliedZoom() const { return m_zoom; }
    QWidget* documentWidget() override { return this; }

    // The find bar.
    bool findBarVisible() const { return m_findBarVisible; }
    void setFindBarVisible(bool visible);
    // "Pencarian Kata" (Ctrl+F): shows the find bar with the caret in its box and the box's text
    // selected, or hides it and gives the text the focus back.
    void toggleFindBar();
    int findPosition() const { return m_findPosition; }
    // Finds the next occurrence of the find text; the hit's position or -1 (after the message).
    int findNext();
    void setFindText(const QString& text);
    QString findText() const;

    // The links' item in "Dokumen Sebelumnya" (linked window): captions in order.
    void setRecentDocuments(const QStringList& captions);
    static constexpr int kRecentBase = 30000; // ids of the recent-document entries

    // The menu of a right click (shown through shell::ChoosePopupItem).
    static QList<commandbars::Item> contextMenuItems();

    // The window's command handler for the ids this pane does not do itself.
    void execute(int id);

signals:
    void commandRequested(int id);
    void linkClicked(int linkIndex);
    void statusLinkClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onUpdate(commandbars::Control& control);
    void layoutDocumentArea();
    void applyFormat();
    void copyText(const QString& text);

    Style m_style;
    commandbars::CommandBars* m_bars;
    commandbars::Toolbar* m_documentBar = nullptr;
    commandbars::Toolbar* m_findBar = nullptr;
    commandbars::Toolbar* m_bottomBar = nullptr;
    markup::MarkupLabel* m_notice;
    RegulationTextView* m_text;
    RegulationSnapshot m_shown;
    QStringList m_recent;
    std::optional<QFont> m_font;
    int m_zoom = 100;
    bool m_findBarVisible = false;
    int m_findPosition = -1;
};

} // namespace regulations
