#pragma once
// The choices a person makes in the platform's own dialogs and menus: a file to open or save, a
// folder, a font, a day from the calendar, a line of text, an item of a pop-up menu, and the run
// of a modal dialog. Every window asks through these functions, so that a test answers them
// (ChoiceCapture) instead of blocking on a modal dialog or a menu, the way MessageCapture answers
// message boxes.
//
//   shell::FileChoice save;
//   save.parent = this; save.title = "Simpan"; save.save = true;
//   save.filters = {"Rich Text Format (*.rtf)"}; save.suffixes = {"rtf"};
//   const QString path = shell::ChooseFile(save);          // empty: cancelled
//
//   shell::ChoosePopupItem({&bars, this, items, globalPos}); // the chosen command runs
//   shell::RunModal(dialog);
//
// In a test:
//   shell::ChoiceCapture choices;
//   choices.answerFile(dir.filePath("x.rtf"));                 // the next file choice
//   choices.answerPopup(1047);                                  // the next pop-up menu
//   choices.answerModal([](QDialog& d) { ...; d.accept(); });
//   choices.onDate = [](const shell::DateChoice& c) { return c.last; }; // every day asked
#include "commandbars/items.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace commandbars {
class CommandBars;
class IconStore;
} // namespace commandbars

namespace shell {

// A file to read (`save` false: it must exist) or to write (`save` true).
struct FileChoice
{
    QWidget* parent = nullptr;
    QString title;
    QString folder; // where the dialog starts
    QString name;   // the file name proposed
    // Qt name filters ("Rich Text Format (*.rtf)") and the ending each one gives a name typed
    // without one; `defaultSuffix` is the ending until the user picks another filter.
    QStringList filters;
    QStringList suffixes;
    int selectedFilter = 0;
    QString defaultSuffix;
    bool save = false;
    bool confirmOverwrite = true; // writing: ask before an existing file is replaced
};

struct FolderChoice
{
    QWidget* parent = nullptr;
    QString title;
    QString folder; // where the dialog starts
};

struct FontChoice
{
    QWidget* parent = nullptr;
    QString title;
    QFont current;
    QList<int> sizes; // the point sizes offered, ascending; empty: any size
};

// A day from the calendar that pops up under `anchor`, starting at `current` within
// [`first`, `last`] (an invalid bound leaves that side open).
struct DateChoice
{
    QWidget* anchor = nullptr;
    QDate current;
    QDate first;
    QDate last;
};

struct TextChoice
{
    QWidget* parent = nullptr;
    QString title;
    QString prompt;
    QString text; // the text the box starts with
};

// A pop-up menu of command-bar items at a global position. With `bars`, the menu shows the bars'
// live controls (states, checks) and the chosen command runs through them; without, a plain menu
// shows the items with their pictures from `icons` and the caller acts on the id.
struct PopupChoice
{
    commandbars::CommandBars* bars = nullptr;
    QWidget* owner = nullptr;
    QList<commandbars::Item> items;
    QPoint position;
    const commandbars::IconStore* icons = nullptr;

    QList<int> ids() const;
};

// The path chosen, or empty when cancelled.
QString ChooseFile(const FileChoice& choice);
// The folder chosen, or empty when cancelled.
QString ChooseFolder(const FolderChoice& choice);
// The font chosen; nothing when cancelled.
std::optional<QFont> ChooseFont(const FontChoice& choice);
// The day chosen; invalid when the calendar closed without one.
QDate ChooseDate(const DateChoice& choice);
// The text confirmed (possibly empty); nothing when cancelled.
std::optional<QString> AskText(const TextChoice& choice);
// The id of the item chosen (run through the bars when there are bars), or 0 when the menu was
// dismissed.
int ChoosePopupItem(const PopupChoice& choice);
// Runs a modal dialog until it closes; its result code.
int RunModal(QDialog& dialog);

// While an instance lives, no dialog or menu of the choices above is shown: each request is
// recorded and answered from the scripted answers of its kind (in order), then by the kind's
// responder when one is set, and otherwise cancelled: no file, folder, font, day or text, the menu
// dismissed, the dialog rejected without being shown. Instances nest; the innermost one answers.
class ChoiceCapture
{
public:
    ChoiceCapture();
    ~ChoiceCapture();
    ChoiceCapture(const ChoiceCapture&) = delete;
    ChoiceCapture& operator=(const ChoiceCapture&) = delete;

    void answerFile(const QString& path) { m_fileAnswers.push_back(path); }
    void answerFolder(const QString& path) { m_folderAnswers.push_back(path); }
    void answerFont(const std::optional<QFont>& font) { m_fontAnswers.push_back(font); }
    void answerDate(const QDate& day) { m_dateAnswers.push_back(day); }
    void answerText(const std::optional<QString>& text) { m_textAnswers.push_back(text); }
    void answerPopup(int id) { m_popupAnswers.push_back(id); }
    // Acts on the dialog in place of the user (the dialog is not run); the run then answers the
    // dialog's result as the act left it (rejected unless the act accepted it).
    void answerModal(std::function<void(QDialog&)> act) { m_modalAnswers.push_back(std::move(act)); }

    std::function<QString(const FileChoice&)> onFile;
    std::function<QString(const FolderChoice&)> onFolder;
    std::function<std::optional<QFont>(const FontChoice&)> onFont;
    std::function<QDate(const DateChoice&)> onDate;
    std::function<std::optional<QString>(const TextChoice&)> onText;
    // The returned id runs through the choice's bars (when it has bars and the id is not 0).
    std::function<int(const PopupChoice&)> onPopup;
    std::function<void(QDialog&)> onModal;

    // What was asked, in order.
    const std::vector<FileChoice>& files() const { return m_files; }
    const std::vector<FolderChoice>& folders() const { return m_folders; }
    const std::vector<FontChoice>& fonts() const { return m_fonts; }
    const std::vector<DateChoice>& dates() const { return m_dates; }
    const std::vector<TextChoice>& texts() const { return m_texts; }
    const std::vector<PopupChoice>& popups() const { return m_popups; }
    // The object name of each dialog run.
    const QStringList& modals() const { return m_modals; }

private:
    friend QString ChooseFile(const FileChoice&);
    friend QString ChooseFolder(const FolderChoice&);
    friend std::optional<QFont> ChooseFont(const FontChoice&);
    friend QDate ChooseDate(const DateChoice&);
    friend std::optional<QString> AskText(const TextChoice&);
    friend int ChoosePopupItem(const PopupChoice&);
    friend int RunModal(QDialog&);

    std::deque<QString> m_fileAnswers;
    std::deque<QString> m_folderAnswers;
    std::deque<std::optional<QFont>> m_fontAnswers;
    std::deque<QDate> m_dateAnswers;
    std::deque<std::optional<QString>> m_textAnswers;
    std::deque<int> m_popupAnswers;
    std::deque<std::function<void(QDialog&)>> m_modalAnswers;

    std::vector<FileChoice> m_files;
    std::vector<FolderChoice> m_folders;
    std::vector<FontChoice> m_fonts;
    std::vector<DateChoice> m_dates;
    std::vector<TextChoice> m_texts;
    std::vector<PopupChoice> m_popups;
    QStringList m_modals;
    ChoiceCapture* m_outer = nullptr;
};

} // namespace shell
