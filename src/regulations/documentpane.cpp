/*
 * Builds the pane's bars, status notice and text view, and routes their commands. execute handles
 * find, copy and select-all itself and passes every other id out through commandRequested.
 * onUpdate sets each button's checked and enabled state from the shown snapshot and the selection.
 * showRegulation is the way new content comes in: it resets the body, notice, links and find
 * position, and reapplies the pane's stored font and zoom. m_findPosition is shared by findNext,
 * the find box's text-changed notice, setFindText and showRegulation, and all of these except
 * findNext reset it to -1.
 */
#include "regulations/documentpane.h"

#include "commandbars/iconstore.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "docview/commandtexts.h"
#include "docview/documentbars.h"
#include "docview/windowbars.h"
#include "markup/markuplabel.h"
#include "regulations/commandids.h"
#include "regulations/documentformat.h"
#include "regulations/statusnotice.h"
#include "regulations/textsearch.h"
#include "shell/choices.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>

namespace regulations {

using commandbars::ButtonStyle;
using commandbars::Item;
using namespace common;

namespace {

// Puts the caption beside the icon. Items that do not pass through here keep the style they were
// made with.
Item withCaption(Item i)
{
    return i.withStyle(ButtonStyle::IconAndCaption);
}

// These are the four document-bar buttons. contextMenuItems reuses their ids and captions, so a
// change here also changes the right-click menu.
QList<Item> documentItems()
{
    return {
        withCaption(Item::button(
            cmd::Attachment, QStringLiteral("Lampiran"),
            QStringLiteral("Lampiran, merupakan bagian yang tidak dapat dipisahkan dari Dokumen Peraturan.") +
                QStringLiteral(
                    " Tombol Lampiran akan aktif jika pada Dokumen Peraturan yang sedang dibuka terdapat "
                    "Lampiran. "))),
        withCaption(
            Item::button(
                cmd::StatusList, QStringLiteral("Status Peraturan"),
                QStringLiteral(
                    "Status Peraturan, merupakan informasi status dari Peraturan yang sedang dibuka.") +
                    QStringLiteral(
                        " Tombol Status Peraturan akan aktif jika pada Dokumen Peraturan yang sedang "
                        "dibuka terdapat informasi status.") +
                    QStringLiteral(" Status Peraturan menerangkan apakah Peraturan yang sedang dibuka sudah "
                                   "tidak berlaku atau") +
                    QStringLiteral(" mengalami perubahan.")))
            .separated(),
        withCaption(
            Item::button(
                cmd::HistoryList, QStringLiteral("Riwayat Peraturan"),
                QStringLiteral("Riwayat Peraturan, merupakan informasi mengenai riwayat dari peraturan "
                               "yang sedang dibuka.") +
                    QStringLiteral(" Tombol Riwayat Peraturan akan aktif jika pada Dokumen Peraturan "
                                   "yang sedang dibuka terdapat informasi mengenai riwayat peraturan "
                                   "tsb.")))
            .separated(),
        withCaption(
            Item::button(
                cmd::RelatedList, QStringLiteral("Daftar Peraturan Terkait"),
                QStringLiteral("Daftar Peraturan Terkait, merupakan informasi mengenai daftar peraturan "
                               "yang terkait dengan peraturan yang sedang dibuka.") +
                    QStringLiteral(" Tombol Daftar Peraturan Terkait akan aktif jika pada Dokumen "
                                   "Peraturan yang sedang dibuka terdapat informasi mengenai peraturan "
                                   "yang terkait dengan peraturan tsb.")))
            .separated(),
    };
}

// The linked window's "Dokumen Sebelumnya" after the document bar's commands, listing `entries`.
Item recentDocumentsItem(QList<Item> entries)
{
    return withCaption(
               Item::dropDown(cmd::RecentDocuments, QStringLiteral("Dokumen Sebelumnya"), std::move(entries),
                              QStringLiteral("Dokumen Sebelumnya, merupakan daftar dokumen sebelumnya yang "
                                             "terakhir dibuka (recent document) pada formulir ini.")))
        .separated();
}

// The find bar's controls in order: the label, the box (Enter there reaches execute as FindBox),
// the next button, and the two toggles that findNext reads.
QList<Item> findItems()
{
    return {
        docview::DocumentBarItem(cmd::FindLabel),
        docview::DocumentBarItem(cmd::FindBox),
        docview::DocumentBarItem(cmd::FindNext),
        docview::DocumentBarItem(cmd::WholeWord).separated(),
        docview::DocumentBarItem(cmd::MatchCase).separated(),
    };
}

// The bottom bar; only the linked style adds it.
QList<Item> bottomItems()
{
    return {
        docview::DocumentBarItem(cmd::Print),
        docview::DocumentBarItem(cmd::FindBar).separated(),
        docview::DocumentBarItem(cmd::ExportDocument).separated(),
        withCaption(
            Item::button(
                cmd::AddFavoriteFromDocument, QStringLiteral("Tambah Favorites"),
                QStringLiteral("Tambah Favorites, digunakan untuk menyimpan dokumen-dokumen Favorites "
                               "atau pilihan. Dokumen-dokumen") +
                    QStringLiteral(" Favorites kemudian ditampilkan pada Panel Dokumen Favorites.")))
            .separated(),
        docview::DocumentBarItem(cmd::CopyAll).separated(),
        docview::DocumentBarItem(cmd::Copy).separated(),
    };
}

} // namespace

QList<Item> DocumentPane::contextMenuItems()
{
    using docview::MenuCommand;
    // A bar's own command as a menu entry: the same caption, without help text.
    const auto entry = [](const Item& barItem) { return Item::button(barItem.id, barItem.caption); };
    // The shared commands come first, in this order, with a line before Print, FindBar and
    // ExportDocument.
    QList<Item> menu =
        docview::Items({MenuCommand(cmd::Copy), MenuCommand(cmd::SelectAll),
                        MenuCommand(cmd::Print).separated(), MenuCommand(cmd::FindBar).separated(),
                        MenuCommand(cmd::ExportDocument).separated(), MenuCommand(cmd::CopyAll)});
    // Then the document bar's own commands, each after a line.
    for (const Item& item : documentItems())
        menu << entry(item).separated();
    return menu;
}

DocumentPane::DocumentPane(Style style, const commandbars::IconStore* icons, QWidget* parent)
    : QWidget(parent), m_style(style)
{
    setObjectName(QStringLiteral("PicText"));
    m_bars = new commandbars::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("BarsDokumen"));
    m_bars->setIconStore(icons);
    // Commands raised through m_bars come back to execute, and refreshing the states runs onUpdate
    // for each control.
    m_bars->setExecuteHandler([this](int id) { execute(id); });
    m_bars->setUpdateHandler([this](commandbars::Control& c) { onUpdate(c); });
    connect(m_bars, &commandbars::CommandBars::notified, this, [this](int id, int code) {
        // Any edit of the find box restarts the search from the start of the text, so a new word
        // is not searched only from the old hit onward.
        if (id == cmd::FindBox && code == commandbars::kNotifyTextChanged)
            m_findPosition = -1;
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<Item> top = documentItems();
    // Only the linked pane gets the recent-documents drop-down. It starts empty until
    // setRecentDocuments fills it.
    if (style == Style::Linked)
        top << recentDocumentsItem({});
    m_documentBar = m_bars->addToolbar(QStringLiteral("Dokumen"), top, this);
    layout->addWidget(m_documentBar);
    m_findBar = m_bars->addToolbar(
        style == Style::Linked ? QStringLiteral("DokumenFind") : QStringLiteral("Find"), findItems(), this);
    // The find bar starts hidden in both styles, which matches m_findBarVisible starting as false.
    m_findBar->hide();
    // In the regulation style the find bar sits right under the document bar; the linked style
    // adds it later, below the text.
    if (style == Style::Regulation)
        layout->addWidget(m_findBar);

    m_notice = new markup::MarkupLabel(this);
    m_notice->setObjectName(QStringLiteral("LabelMarkup"));
    m_notice->setBackgroundColor(commandbars::ThemeManager::instance().palette().toolbar.mid());
    m_notice->hide();
    connect(m_notice, &markup::MarkupLabel::hyperlinkClicked, this,
            [this](const QString& handler, const QString&) {
                // Only the kHyperClick handler counts, and any other link in the notice markup is
                // ignored.
                if (handler == QLatin1String(kHyperClick))
                    emit statusLinkClicked();
            });
    layout->addWidget(m_notice);

    m_text = new RegulationTextView(this);
    // Stretch 1 gives the text all the height that the bars and the notice leave.
    layout->addWidget(m_text, 1);
    m_text->setZoomStepHandler([this](bool larger) {
        // Without a zoom stepper the handler does nothing and returns false. With one it asks the
        // stepper for a step and reports the step as handled.
        if (!hasZoomStepper())
            return false;
        askZoomStep(larger);
        return true;
    });
    connect(m_text, &RegulationTextView::leftReleased, this, [this](int position) {
        // A release on a link's first or last position, or away from every link, emits nothing,
        // because LinkAt excludes both bounds.
        const int hit = LinkAt(m_text->links(), position);
        if (hit >= 0)
            emit linkClicked(hit);
    });
    connect(m_text, &RegulationTextView::contextRequested, this, [this](const QPoint& global) {
        // The menu does not depend on the pane's state, so the enabled flags are refreshed here
        // just before it is shown.
        m_bars->updateStates();
        shell::ChoosePopupItem({m_bars, this, contextMenuItems(), global});
    });

    if (style == Style::Linked) {
        m_findBar->setBorders(Qt::TopEdge);
        layout->addWidget(m_findBar);
        m_bottomBar = m_bars->addToolbar(QStringLiteral("DokumenBawah"), bottomItems(), this);
        m_bottomBar->setBorders(Qt::TopEdge);
        layout->addWidget(m_bottomBar);
    }
    // Ctrl+A and Ctrl+C work in both styles; the print, find-bar and export keys exist only in the
    // linked style.
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+A")), cmd::SelectAll);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+C")), cmd::Copy);
    if (style == Style::Linked) {
        m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+P")), cmd::Print);
        m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+F")), cmd::FindBar);
        m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+E")), cmd::ExportDocument);
    }
}

QString DocumentPane::statusText() const
{
    return StatusText(m_shown.statusCode);
}

void DocumentPane::showRegulation(const RegulationSnapshot& r)
{
    // Updates stay off until the body, format, links and layout are all set, so the view repaints
    // once.
    m_text->setUpdatesEnabled(false);
    m_shown = r;
    // A found snapshot with an unreadable body shows the fixed unreadable text instead, and a
    // snapshot that was not found gets an empty body.
    if (r.found && r.bodyUnreadable)
        m_text->setPlainBody(UnreadableBodyText());
    else
        m_text->setBody(r.found ? r.body : QByteArray());
    // Font and zoom are applied here because the body just set replaced the document they act on.
    applyFormat();
    // A status code of 0, or a snapshot that was not found, hides the notice and empties its
    // markup.
    if (r.found && r.statusCode != 0) {
        m_notice->setMarkup(StatusNoticeMarkup(r.statusCode, r.typeName, r.number));
        m_notice->show();
    } else {
        m_notice->hide();
        m_notice->setMarkup(QString());
    }
    QList<DocumentLink> links;
    // Links are parsed only when the snapshot says they are available. Otherwise the view gets an
    // empty list, which also drops the previous document's links.
    if (r.found && r.linksAvailable())
        links = ParseHyperlinkMemo(r.hyperlink);
    m_text->setLinks(links);
    // The links are marked after applyFormat, so the view format does not overwrite their marking.
    MarkDocumentLinks(m_text->document(), m_text->positions(), links);
    m_text->showTopLeft();
    // A new text: the next find starts at its beginning.
    m_findPosition = -1;
    // Sizes the notice for its new markup before updates resume.
    layoutDocumentArea();
    m_text->setUpdatesEnabled(true);
    // Refreshes the buttons, which onUpdate enables from the new m_shown.
    m_bars->updateStates();
}

void DocumentPane::clearDocument()
{
    showRegulation(RegulationSnapshot{});
}

void DocumentPane::highlightWords(const QStringList& words)
{
    HighlightSearchWords(m_text->document(), m_text->positions(), m_text->plainTextRichEdit(), words);
    m_text->showTopLeft();
}

void DocumentPane::setViewFont(const std::optional<QFont>& font)
{
    m_font = font;
    applyFormat();
    // Fonts replaced over the whole text: the links are marked again and the caret goes home.
    MarkDocumentLinks(m_text->document(), m_text->positions(), m_text->links());
    m_text->showTopLeft();
}

void DocumentPane::applyZoom(int percent)
{
    // When ZoomFor says a percent does not apply, both m_zoom and the text stay as they are.
    const ViewZoom z = ZoomFor(percent);
    if (!z.applies)
        return;
    m_zoom = percent;
    applyFormat();
}

void DocumentPane::applyFormat()
{
    // Works from the stored zoom and font, so showRegulation and setViewFont can reapply them
    // without arguments.
    const ViewZoom z = ZoomFor(m_zoom);
    ApplyViewFormat(m_text->document(), m_font, z.scale());
    m_text->setLineWidthTwips(z.lineWidthTwips, z.scale());
}

void DocumentPane::setFindBarVisible(bool visible)
{
    // onUpdate shows this flag as the check on the FindBar button.
    m_findBarVisible = visible;
    m_findBar->setVisible(visible);
    m_bars->updateStates();
}

void DocumentPane::toggleFindBar()
{
    setFindBarVisible(!m_findBarVisible);
    // The flag is already flipped here: hidden sends the focus back to the text, and shown falls
    // through to the box.
    if (!m_findBarVisible) {
        m_text->setFocus();
        return;
    }
    // Ready to type: the caret in the box, its old text selected so typing replaces it.
    if (auto* box = qobject_cast<QLineEdit*>(docview::FocusFindBox(*m_bars)))
        box->selectAll();
}

void DocumentPane::setFindText(const QString& text)
{
    docview::SetFindBoxText(*m_bars, text);
    m_findPosition = -1;
}

QString DocumentPane::findText() const
{
    return docview::FindBoxText(*m_bars);
}

int DocumentPane::findNext()
{
    const QString text = findText();
    if (text.isEmpty())
        return m_findPosition;
    commandbars::Control* whole = m_bars->findControl(cmd::WholeWord);
    commandbars::Control* exact = m_bars->findControl(cmd::MatchCase);
    // NextFindStart turns the last hit into the place to resume from, and -1 starts at the
    // beginning. A toggle control that cannot be found counts as unchecked.
    m_findPosition = FindInText(m_text->plainTextRichEdit(), text, NextFindStart(m_findPosition),
                                whole && whole->isChecked(), exact && exact->isChecked());
    if (m_findPosition >= 0) {
        // Selects as many characters as the find text has: a hit at 120 for "pajak" selects 120 up
        // to 125.
        m_text->selectRange(m_findPosition, int(text.size()));
    } else {
        ShowMessage(QStringLiteral("Kata yang Anda cari tidak ditemukan."), QStringLiteral("Info"),
                    MessageIcon::Information, MessageButtons::Ok, window());
        // After the message the caret goes back to the box. m_findPosition now holds the failed
        // result, so the next search starts over.
        docview::FocusFindBox(*m_bars);
    }
    return m_findPosition;
}

void DocumentPane::setRecentDocuments(const QStringList& captions)
{
    // Only the linked style has the drop-down, so the regulation pane ignores the call.
    if (m_style != Style::Linked)
        return;
    m_recent = captions;
    QList<Item> entries;
    // Entry ids count up from kRecentBase, so the third caption gets 30002. execute passes these
    // ids on through commandRequested.
    for (int i = 0; i < captions.size(); ++i)
        entries << Item::button(kRecentBase + i, captions[i]);
    QList<Item> top = documentItems();
    top << recentDocumentsItem(entries);
    m_documentBar->setItems(top); // laid out and shown at once, not after the next pass of the event loop
    m_bars->updateStates();
}

void DocumentPane::copyText(const QString& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void DocumentPane::execute(int id)
{
    if (id == cmd::FindBox) {
        // Enter in the find box: the next hit, with the caret left in the box for the one after.
        findNext();
        return;
    }
    // Every other command first gives the focus back to the text, so toggleFindBar can then move
    // it on to the box.
    m_text->setFocus();
    switch (id) {
    case cmd::FindBar:
        toggleFindBar();
        return;
    case cmd::CopyAll:
        copyText(m_text->plainTextRichEdit());
        return;
    case cmd::Copy:
        // With nothing selected, Copy does nothing and the clipboard keeps its contents.
        if (m_text->selectionLength() != 0)
            copyText(m_text->selectedPlainText());
        return;
    case cmd::SelectAll:
        m_text->selectAll();
        m_text->setFocus();
        return;
    case cmd::FindNext:
        findNext();
        return;
    case cmd::WholeWord:
    case cmd::MatchCase:
        // The toggles flip their own check here, and findNext reads it at the next search.
        if (commandbars::Control* c = m_bars->findControl(id))
            c->setChecked(!c->isChecked());
        return;
    default:
        // This includes the attachment, list, print, export, favourite and recent-document ids.
        emit commandRequested(id);
    }
}

void DocumentPane::onUpdate(commandbars::Control& c)
{
    switch (c.id()) {
    case cmd::FindBar:
        c.setChecked(m_findBarVisible);
        break;
    case cmd::Attachment:
        // Each document button is enabled only for a found snapshot whose own flag says that data
        // exists.
        c.setEnabled(m_shown.found && m_shown.attachmentAvailable());
        break;
    case cmd::StatusList:
        c.setEnabled(m_shown.found && m_shown.statusNoticeShown());
        break;
    case cmd::HistoryList:
        c.setEnabled(m_shown.found && m_shown.historyAvailable());
        break;
    case cmd::RelatedList:
        c.setEnabled(m_shown.found && m_shown.relatedAvailable());
        break;
    case cmd::Copy:
        // Copy follows the selection as it was at the last state refresh.
        c.setEnabled(m_text->selectionLength() != 0);
        break;
    default:
        break;
    }
}

void DocumentPane::layoutDocumentArea()
{
    // isVisible is false while the pane itself is hidden, so !isHidden also catches a notice that
    // is shown but not yet on screen.
    if (m_notice->isVisible() || !m_notice->isHidden()) {
        // The height fits the markup at the pane's width, measuring at no less than 100 pixels and
        // giving no less than 66 high. At a width of 40 the markup is measured for 100.
        const int h = std::max(66, m_notice->heightForWidth(std::max(100, width())));
        m_notice->setFixedHeight(h);
    }
}

void DocumentPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The notice's height depends on the width, so it is measured again on every resize.
    layoutDocumentArea();
}

} // namespace regulations
