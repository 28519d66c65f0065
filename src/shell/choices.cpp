/*
 * Routes every dialog and menu request through one place. While a ChoiceCapture lives, the request
 * is recorded and answered by take, from that capture's scripted answers or its responder;
 * otherwise the real dialog or menu runs. The innermost capture is reached through one static
 * pointer. Each capture saves the previous pointer when it is built and puts it back when it is
 * destroyed, so captures must end in the reverse order of their creation. The real paths build a
 * file dialog, a calendar pop-up, or a command-bar or plain menu, show the library's folder, font
 * and text dialogs (or the program's own font dialog), or run the dialog's own exec.
 */
#include "shell/choices.h"

#include "commandbars/commandbars.h"
#include "commandbars/iconstore.h"
#include "shell/fontdialog.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QMenu>
#include <QVBoxLayout>

namespace shell {

namespace {

ChoiceCapture*& currentCapture()
{
    // A null pointer means no capture is active, and every request goes to the real dialogs.
    static ChoiceCapture* capture = nullptr;
    return capture;
}

// The next scripted answer, else the responder's, else `cancelled`.
template <class Answer, class Request, class Responder>
Answer take(std::deque<Answer>& script, const Responder& responder, const Request& request, Answer cancelled)
{
    // Each scripted answer is used once and removed, so answers are consumed in the order they
    // were queued. The responder is consulted only after the script runs out.
    if (!script.empty()) {
        const Answer a = script.front();
        script.pop_front();
        return a;
    }
    if (responder)
        return responder(request);
    return cancelled;
}

QString realFile(const FileChoice& c)
{
    QFileDialog dialog(c.parent, c.title, c.folder);
    dialog.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(c.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !c.confirmOverwrite);
    if (!c.filters.isEmpty())
        dialog.setNameFilters(c.filters);
    // An out-of-range selectedFilter is ignored rather than selecting a filter that does not
    // exist.
    if (c.selectedFilter >= 0 && c.selectedFilter < c.filters.size())
        dialog.selectNameFilter(c.filters.at(c.selectedFilter));
    QString suffix = c.defaultSuffix;
    // defaultSuffix wins; otherwise the suffix at the selected filter's position is used. For
    // example, with filters {"RTF (*.rtf)", "Text (*.txt)"}, suffixes {"rtf", "txt"},
    // selectedFilter 1 and no defaultSuffix, the result is "txt".
    if (suffix.isEmpty() && c.selectedFilter >= 0 && c.selectedFilter < c.suffixes.size())
        suffix = c.suffixes.at(c.selectedFilter);
    dialog.setDefaultSuffix(suffix);
    // A name typed without an ending takes the ending of the filter the user picked.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &c](const QString& filter) {
        // Capturing dialog and c by reference holds because the dialog runs modally inside this
        // function.
        const auto index = c.filters.indexOf(filter);
        if (index >= 0 && index < c.suffixes.size())
            dialog.setDefaultSuffix(c.suffixes.at(index));
    });
    if (!c.name.isEmpty())
        dialog.selectFile(c.name);
    // Cancel, or acceptance with nothing selected, returns the empty path that means cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QDate realDate(const DateChoice& c)
{
    // A Qt::Popup window closes on a click outside it, which leaves chosen invalid.
    QDialog popup(c.anchor, Qt::Popup);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (c.first.isValid())
        calendar->setMinimumDate(c.first);
    if (c.last.isValid())
        calendar->setMaximumDate(c.last);
    // With no valid current day, the calendar opens at the last allowed day.
    calendar->setSelectedDate(c.current.isValid() ? c.current : c.last);
    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    QDate chosen;
    // Both activation (Enter or double-click) and a single click pick the day and close the
    // pop-up.
    auto choose = [&](const QDate& d) {
        chosen = d;
        popup.accept();
    };
    QObject::connect(calendar, &QCalendarWidget::activated, &popup, choose);
    QObject::connect(calendar, &QCalendarWidget::clicked, &popup, choose);
    // Under the field: its left edge, a little below its bottom edge.
    if (c.anchor)
        popup.move(c.anchor->mapToGlobal(QPoint(0, c.anchor->height() + 1)));
    popup.exec();
    return chosen;
}

int realPopup(const PopupChoice& c)
{
    // With bars, the command bars show the menu themselves and return the id.
    if (c.bars)
        return c.bars->showPopup(c.items, c.position);
    QMenu menu(c.owner);
    menu.setObjectName(QStringLiteral("Popup"));
    QHash<QAction*, int> ids;
    for (const commandbars::Item& item : c.items) {
        // A group start adds a separator except before the first item, so the menu never begins
        // with a separator.
        if (item.beginGroup && !menu.isEmpty())
            menu.addSeparator();
        // When an icon store is given, its icon for the item's id replaces the item's own icon.
        QAction* action = menu.addAction(c.icons ? c.icons->icon(item.id) : item.icon, item.caption);
        action->setEnabled(item.enabled);
        ids.insert(action, item.id);
    }
    QAction* chosen = menu.exec(c.position);
    // A dismissed menu returns no action, which maps to 0, the id for nothing chosen.
    return chosen ? ids.value(chosen, 0) : 0;
}

} // namespace

QList<int> PopupChoice::ids() const
{
    QList<int> out;
    for (const commandbars::Item& item : items)
        out << item.id;
    return out;
}

// Keeping the previous capture before replacing it is what lets captures nest.
ChoiceCapture::ChoiceCapture() : m_outer(currentCapture())
{
    currentCapture() = this;
}

ChoiceCapture::~ChoiceCapture()
{
    currentCapture() = m_outer;
}

QString ChooseFile(const FileChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        // The request is recorded before it is answered, so files() lists the requests that were
        // answered as cancelled as well.
        c->m_files.push_back(choice);
        return take(c->m_fileAnswers, c->onFile, choice, QString());
    }
    return realFile(choice);
}

QString ChooseFolder(const FolderChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        c->m_folders.push_back(choice);
        return take(c->m_folderAnswers, c->onFolder, choice, QString());
    }
    return QFileDialog::getExistingDirectory(choice.parent, choice.title, choice.folder);
}

std::optional<QFont> ChooseFont(const FontChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        c->m_fonts.push_back(choice);
        return take(c->m_fontAnswers, c->onFont, choice, std::optional<QFont>());
    }
    // When sizes are offered, the program's own font dialog is used with exactly those sizes;
    // without sizes, the standard font dialog applies.
    if (!choice.sizes.isEmpty()) {
        FontDialog dialog(choice.current, choice.sizes, choice.title, choice.parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosenFont();
    }
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, choice.current, choice.parent, choice.title);
    if (!ok)
        return std::nullopt;
    return font;
}

QDate ChooseDate(const DateChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        c->m_dates.push_back(choice);
        return take(c->m_dateAnswers, c->onDate, choice, QDate());
    }
    return realDate(choice);
}

std::optional<QString> AskText(const TextChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        c->m_texts.push_back(choice);
        return take(c->m_textAnswers, c->onText, choice, std::optional<QString>());
    }
    bool ok = false;
    const QString text = QInputDialog::getText(choice.parent, choice.title, choice.prompt, QLineEdit::Normal,
                                               choice.text, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

int ChoosePopupItem(const PopupChoice& choice)
{
    if (ChoiceCapture* c = currentCapture()) {
        c->m_popups.push_back(choice);
        const int id = take(c->m_popupAnswers, c->onPopup, choice, 0);
        // A scripted or responder id runs through the bars, as a chosen menu item would. An id of
        // 0 means dismissed and runs nothing.
        if (id != 0 && choice.bars)
            choice.bars->execute(id);
        return id;
    }
    return realPopup(choice);
}

int RunModal(QDialog& dialog)
{
    if (ChoiceCapture* c = currentCapture()) {
        // Dialogs are recorded by object name, so an unnamed dialog records an empty entry.
        c->m_modals << dialog.objectName();
        // The result is set to Rejected first, so the answer is rejected when no act is given or
        // the act neither accepts nor rejects. The dialog is never shown.
        dialog.setResult(QDialog::Rejected);
        if (!c->m_modalAnswers.empty()) {
            // The act is moved out before pop_front, so it stays alive while it runs, and anything
            // it queues cannot disturb it.
            auto act = std::move(c->m_modalAnswers.front());
            c->m_modalAnswers.pop_front();
            act(dialog);
        } else if (c->onModal) {
            c->onModal(dialog);
        }
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace shell
