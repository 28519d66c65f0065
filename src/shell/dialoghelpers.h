#pragma once
// The parts every dialog of the program is made of: the fixed dialog frame, button pictures from
// the dialog icon store, the percent bar, the busy pointer, the theming of a child frame, the
// hinted layout (hint panel on the left, working part on the right, the "Petunjuk" toggle), the
// notice panel, the behaviour of edit fields (select on focus, check on leave, digits only), and
// the number box with its up-down arrows.
// The choices a dialog asks of the user (files, folders, fonts, days, texts, menus, modal runs)
// are in shell/choices.h.
//
//   shell::MakeFixedDialog(this, "frmSearchPeraturan", "Pencarian Dokumen");
//   m_ok = shell::MakeButton(this, "Cari", "cmdOK", 1003);
//   m_bar = shell::MakePercentBar(page);
//   m_fields = new shell::FieldBehaviour(this);
//   m_fields->watch(m_no1, [this](QLineEdit* e) { leaveNumber(e); }, shell::FieldBehaviour::DigitsOnly);
#include "shell/dialogicons.h"
#include "shell/hintpanel.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace markup {
class MarkupLabel;
}

namespace shell {

// A fixed dialog frame with a title and a close box, modal, with its object name and caption.
void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption);

// The button shows picture `iconId` of the dialog icons at 16 pixels (none for 0).
void SetButtonIcon(QAbstractButton* button, int iconId);
// A push button with its caption, object name and picture.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName, int iconId);
// The percent bar of a dialog ("Flood": 0-100, no text).
QProgressBar* MakePercentBar(QWidget* parent);

// Before a dialog or child window shows: it takes the main window's current look (nothing
// without a main window).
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

// The hint panel of a dialog ("LabelMarkup"), `width` pixels wide, with the dialog icons.
HintPanel* MakeHintPanel(QWidget* parent, int width);
// The button that hides and shows a hint panel at the left ("cmdshow"); it never takes Enter.
HintToggleButton* MakeHintToggle(QWidget* parent);
// The frame of a hinted dialog: the hint panel on the left; on the right `work` (the tabs) over a
// row of the hint toggle and `buttons`, right-aligned and at least 81 pixels wide. The first
// button is the default one; the others never take Enter.
void LayOutHintedDialog(QDialog* dialog, QWidget* hints, QWidget* work, QAbstractButton* toggle,
                        std::initializer_list<QPushButton*> buttons);
// Shows or hides the hint panel and fixes the dialog at its new natural size, never smaller than
// `minimum`; the focus goes to `focus`.
void FitHintedDialog(QDialog* dialog, QWidget* hints, bool shown, QSize minimum, QWidget* focus);
// A one-page notice ("LabelMarkup") showing `markup` at a fixed height, without paging or scroll
// bars. Image 12 of the markup labels' store is registered when it is missing.
markup::MarkupLabel* MakeNoticePanel(QWidget* parent, const QString& markup, int height);

// How a dialog's edit fields behave. Getting the focus selects the whole text (after the click
// that gave it has placed the caret). Leaving for another control of the dialog runs the field's
// check once the focus has moved on, never while another check of this instance runs (its message
// box takes the focus too) and never while the gate says no; leaving because the window lost
// activation or a pop-up opened checks nothing. A digits-only field refuses every other typed
// character with a beep; editing, navigation and clipboard keys pass.
class FieldBehaviour : public QObject
{
public:
    using Check = std::function<void(QLineEdit* field)>;
    enum Keys
    {
        AnyKeys,
        DigitsOnly
    };

    explicit FieldBehaviour(QObject* parent);

    void watch(QLineEdit* field, Check check = {}, Keys keys = AnyKeys);
    // Checks run only while `gate` answers true (for instance: no search is running).
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    // True while a check runs.
    bool checking() const { return m_checking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched
    {
        Check check;
        Keys keys = AnyKeys;
    };
    void leave(QLineEdit* field);

    QHash<QLineEdit*, Watched> m_fields;
    std::function<bool()> m_gate;
    bool m_checking = false;
};

// The up-down arrows beside a number field: a click moves the field's number by one within the
// bounds (no message, as the arrows never leave their range).
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void step(int delta);

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min;
    int m_max;
};

// A search dialog's number box ("Nomor"): "0", right-aligned, 64 pixels wide. A `maxLength`
// above 0 limits it to that many typed digits (common::CheckNumberBox checks it when left).
QLineEdit* MakeNumberField(QWidget* parent, const QString& objectName, int maxLength = 0);

// True (after a beep) when `key`, pressed in a number field, would type something other than a
// digit; the caller then swallows the event.
bool RefuseNonDigitKey(const QKeyEvent* key);

} // namespace shell
