#pragma once
// Pieces the search and collection dialogs share: their window flags, button icons from the main
// window's second icon store, the percent bar, the emphasised words of the hint pages, the busy
// pointer, and the seams through which tests answer the file, input and calendar choices.
#include <QDate>
#include <QString>
#include <functional>

class QAbstractButton;
class QDialog;
class QProgressBar;
class QWidget;

namespace cmdbars {
class IconStore;
}

namespace search {

// The window flags of every dialog here: a fixed dialog frame with a title and a close box.
void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption);
// The main window's second icon store, when there is a main window.
const cmdbars::IconStore* DialogIcons();
// The button shows icon `id` of `store` (no icon without one).
void SetButtonIcon(QAbstractButton* button, const cmdbars::IconStore* store, int id);
// The percent bar of a dialog (0-100, its text hidden).
QProgressBar* MakePercentBar(QWidget* parent);
// A red, bold, underlined run of the hint pages.
QString Emphasis(const QString& text);
// Before a dialog shows: it takes the main window's look.
void ThemeChildFrame(QWidget* dialog);

// The hourglass over the whole program while an instance lives.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The choices a person makes in the platform's own dialogs. Tests replace them; an empty function
// restores the real dialog.
struct Choosers
{
    // A table file to write (Backup) or read (Restore); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& name,
                          bool save)>
        tableFile;
    // A line of text (a new folder's name); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& prompt)> text;
    // A day from the calendar, starting at `current` within [first, last]; invalid when closed.
    std::function<QDate(QWidget* anchor, const QDate& current, const QDate& first, const QDate& last)> date;
};
Choosers& choosers();

QString ChooseTableFile(QWidget* parent, const QString& title, const QString& folder, const QString& name,
                        bool save);
QString AskText(QWidget* parent, const QString& title, const QString& prompt);
QDate PickDate(QWidget* anchor, const QDate& current, const QDate& first, const QDate& last);

} // namespace search
