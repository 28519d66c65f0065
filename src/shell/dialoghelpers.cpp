/*
 * Small builders and behaviours that dialogs share: fixed-size modal windows, buttons with
 * 16-pixel icons, a percent bar, a hint panel with its toggle and a layout that puts the panel
 * left of the work area, a notice label, and number fields with up/down buttons. FieldBehaviour
 * watches line edits through an event filter. It selects a field's text on focus, refuses
 * non-digit keys where asked, and runs the field's check once the focus has left it, guarded
 * against re-entry and by an optional gate. FitHintedDialog needs the dialog to have a layout,
 * which LayOutHintedDialog installs.
 */
#include "shell/dialoghelpers.h"

#include "commandbars/iconstore.h"
#include "common/files.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "shell/host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace shell {

void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    // CustomizeWindowHint with only the title and close hints leaves the window without minimise
    // or maximise buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
}

void SetButtonIcon(QAbstractButton* button, int iconId)
{
    // Icon id 0 clears the icon instead of looking one up.
    button->setIcon(iconId ? DialogIcons().icon(iconId) : QIcon());
    button->setIconSize(QSize(16, 16));
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName, int iconId)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    SetButtonIcon(button, iconId);
    return button;
}

QProgressBar* MakePercentBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("Flood"));
    // The range is fixed at 0 to 100, so the value set is a percentage.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(10);
    return bar;
}

void ThemeChildFrame(QWidget* dialog)
{
    // Without a main window host, nothing is themed.
    if (MainWindowHost* host = mainWindowHost())
        host->themeChildFrame(dialog);
}

BusyPointer::BusyPointer()
{
    // Each construction pushes a wait cursor onto the application's override stack and each
    // destruction pops one, so nested instances stay balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

HintPanel* MakeHintPanel(QWidget* parent, int width)
{
    auto* hints = new HintPanel(parent);
    hints->setObjectName(QStringLiteral("LabelMarkup"));
    hints->setFixedWidth(width);
    return hints;
}

HintToggleButton* MakeHintToggle(QWidget* parent)
{
    auto* toggle = new HintToggleButton(HintToggleButton::Side::Left, parent);
    toggle->setObjectName(QStringLiteral("cmdshow"));
    toggle->setAutoDefault(false);
    return toggle;
}

void LayOutHintedDialog(QDialog* dialog, QWidget* hints, QWidget* work, QAbstractButton* toggle,
                        std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addWidget(toggle);
    row->addStretch(1);
    bool first = true;
    for (QPushButton* b : buttons) {
        // The first button passed becomes the default that takes Enter. The others have
        // autoDefault turned off, so focusing one of them does not take Enter over.
        b->setMinimumWidth(81);
        if (first)
            b->setDefault(true);
        else
            b->setAutoDefault(false);
        first = false;
        row->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    // The work area takes all spare height, with the button row under it.
    right->addWidget(work, 1);
    right->addLayout(row);
    auto* layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(hints);
    // The hints keep their fixed width on the left, and the right column takes the spare width.
    layout->addLayout(right, 1);
}

void FitHintedDialog(QDialog* dialog, QWidget* hints, bool shown, QSize minimum, QWidget* focus)
{
    hints->setVisible(shown);
    // The minimum and maximum are reset first, because a size fixed by an earlier call would
    // otherwise pin the result. The layout is then activated so that sizeHint reflects the hint
    // panel's new visibility.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->setMinimumSize(minimum);
    dialog->layout()->activate();
    // Hiding the hints shrinks the dialog, but the fixed size never goes below minimum.
    dialog->setFixedSize(dialog->sizeHint().expandedTo(minimum));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

markup::MarkupLabel* MakeNoticePanel(QWidget* parent, const QString& markupText, int height)
{
    markup::ImageStore& images = markup::ImageStore::shared();
    // Image 12 is loaded from the program folder on the first call and is shared by every later
    // call.
    if (!images.contains(12))
        images.addFile(12, common::JoinPath(common::ProgramFolder(), QStringLiteral("Face/light.png")));
    auto* label = new markup::MarkupLabel(parent);
    label->setObjectName(QStringLiteral("LabelMarkup"));
    label->setFrameShape(QFrame::NoFrame);
    label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    label->setFixedHeight(height);
    label->setMarkup(markupText);
    return label;
}

FieldBehaviour::FieldBehaviour(QObject* parent) : QObject(parent) {}

void FieldBehaviour::watch(QLineEdit* field, Check check, Keys keys)
{
    // Watching a field again replaces its check and keys, since the hash keeps one entry per
    // field.
    m_fields.insert(field, Watched{std::move(check), keys});
    field->installEventFilter(this);
    // The entry is removed when the field is destroyed, so later lookups never meet a destroyed
    // field.
    connect(field, &QObject::destroyed, this, [this, field] { m_fields.remove(field); });
}

void FieldBehaviour::leave(QLineEdit* field)
{
    const auto it = m_fields.constFind(field);
    // Nothing runs for an unwatched field, a field without a check, while another check is
    // running, for a disabled field, or when the gate refuses.
    if (it == m_fields.constEnd() || !it->check || m_checking || !field->isEnabled() || (m_gate && !m_gate()))
        return;
    // The check is copied so the call stays valid even if the check re-watches or destroys the
    // field and the hash changes.
    const Check check = it->check;
    // If a check moves the focus away, the resulting focus-out arrives while m_checking is set and
    // does not start a second check.
    m_checking = true;
    check(field);
    m_checking = false;
}

bool FieldBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || !m_fields.contains(field))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a pop-up is not a real leave, so no check runs.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (!m_fields.value(field).check || m_checking || (m_gate && !m_gate()))
            break;
        // Once the focus has arrived where it goes, so a check that keeps it in the field wins.
        QTimer::singleShot(0, this, [this, guarded = QPointer<QLineEdit>(field)] {
            // The QPointer becomes null if the field is destroyed before the deferred call, and
            // the call then does nothing.
            if (guarded)
                leave(guarded);
        });
        break;
    }
    case QEvent::KeyPress:
        // Returning true swallows the key before it reaches the field.
        if (m_fields.value(field).keys == DigitsOnly && RefuseNonDigitKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool RefuseNonDigitKey(const QKeyEvent* key)
{
    const QString text = key->text();
    // Keys with no text, control characters below 32 (such as Backspace or Tab), the copy, paste,
    // cut, select-all and undo shortcuts, and single digits all pass. Any other key beeps and is
    // swallowed.
    const bool control = text.isEmpty() || text.at(0).unicode() < 32 || key->matches(QKeySequence::Copy) ||
                         key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                         key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Undo);
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    if (control || digit)
        return false;
    QApplication::beep();
    return true;
}

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Auto-repeat keeps stepping while a button is held, and NoFocus keeps the focus in the
        // buddy field.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // The buddy's current text is not clamped here; the next step brings it into range.
    m_max = maximum;
}

void UpDown::step(int delta)
{
    // An empty or non-numeric text reads as 0, so the first step gives 1 or -1 before clamping.
    // Computing in long long keeps value plus delta from overflowing at the int limits. For
    // example, text "99" with range 0 to 99 and a step up gives 100, which is clamped to 99.
    const long long value = m_buddy->text().trimmed().toLongLong() + delta;
    m_buddy->setText(QString::number(std::clamp<long long>(value, m_min, m_max)));
}

QLineEdit* MakeNumberField(QWidget* parent, const QString& objectName, int maxLength)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(objectName);
    e->setAlignment(Qt::AlignRight);
    // A positive maxLength caps the length and adds a validator that admits only digits; 0 or less
    // leaves the field unrestricted.
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    }
    e->setFixedWidth(64);
    return e;
}

} // namespace shell
