#pragma once
// Pieces the search and collection dialogs share: their window flags, button icons from the main
// window's second icon store, the percent bar, the emphasised words of the hint pages, the busy
// pointer, and the seams through which tests answer the file, input and calendar choices.
#include "search/criteria.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace cmdbars {
class IconStore;
}

namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace search {

// The window flags of every dialog here: a fixed dialog frame with a title and a close box.
void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption);
// The main window's second icon store, when there is a main window.
const cmdbars::IconStore* DialogIcons();
// The button shows icon `id` of `store` (no icon without one).
void SetButtonIcon(QAbstractButton* button, const cmdbars::IconStore* store, int id);
// The percent bar of a dialog (0-100, its text hidden).
QProgressBar* MakePercentBar(QWidget* parent);
// A push button with its caption, object name and icon `iconId` of `icons`.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName,
                        const cmdbars::IconStore* icons, int iconId);
// The hint panel of a dialog, `width` pixels wide ("LabelMarkup").
shell::HintPanel* MakeHintPanel(QWidget* parent, int width, const cmdbars::IconStore* icons);
// The button that shows and hides the hint panel ("cmdshow").
shell::HintToggleButton* MakeHintToggle(QWidget* parent, const cmdbars::IconStore* icons);
// The frame the hinted dialogs share: the hint panel on the left; on the right the tabs over a row
// of the hint toggle and `buttons`, right-aligned and at least 81 pixels wide. The first button is
// the default one; the others never take Enter.
void LayOutHintedDialog(QDialog* dialog, QWidget* hints, QWidget* tabs, QAbstractButton* toggle,
                        std::initializer_list<QPushButton*> buttons);
// Shows or hides the hint panel and fixes the dialog at its new natural size, never smaller than
// `minimum`; the focus goes to `focus`.
void FitHintedDialog(QDialog* dialog, QWidget* hints, bool shown, QSize minimum, QWidget* focus);
// The "Keterangan" box of a saved search: its criteria, a row each. With `nameBox`, a read-only
// "Nama Berkas" row leads the box and its box is stored there.
struct CriteriaDetails
{
    QGroupBox* box = nullptr;
    QLineEdit* categories = nullptr;
    QLineEdit* types = nullptr;
    QLabel* dates = nullptr;
    QLabel* year = nullptr;
    QLabel* number = nullptr;
    QLineEdit* keyword = nullptr;
    QLabel* method = nullptr;
    QLabel* created = nullptr;

    // Shows `summary` and `createdText`; long texts read from their start and in full as tips.
    void show(const SearchSummary& summary, const QString& createdText);
    // Every row "-".
    void clear();
};
CriteriaDetails MakeCriteriaDetails(QWidget* parent, QLineEdit** nameBox = nullptr);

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
