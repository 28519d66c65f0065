#include "calculators/numberboxes.h"

#include "shell/dialoghelpers.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace calculators {

namespace {

// Refuses an edit that would make the text longer than the box takes, unless the text was already
// longer (a computed figure) and the edit shortens it.
class TypedLength : public QValidator
{
public:
    TypedLength(QLineEdit* box, int maxLength) : QValidator(box), m_max(maxLength), m_shown(box->text().size())
    {
        // The box's text before an edit (during validation the box already holds the edited one).
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        if (input.size() > m_max && input.size() > m_shown)
            return Invalid;
        return Acceptable;
    }

private:
    int m_max;
    qsizetype m_shown;
};

bool movesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

NumberBoxes::NumberBoxes(QObject* parent) : QObject(parent), m_fields(new shell::FieldBehaviour(this)) {}

void NumberBoxes::add(QLineEdit* box, int index, int maxLength)
{
    m_boxes.insert(index, box);
    m_index.insert(box, index);
    // Select all on focus, digits only, and the leave handling once the focus has moved on.
    m_fields->watch(box, [this, index](QLineEdit*) { emit focusLeft(index); }, shell::FieldBehaviour::DigitsOnly);
    box->installEventFilter(this);
    if (maxLength > 0)
        box->setValidator(new TypedLength(box, maxLength));
    connect(box, &QLineEdit::textEdited, this, [this, index](const QString& text) { emit edited(index, text); });
}

void NumberBoxes::moveOnEnter(QWidget* control)
{
    control->installEventFilter(this);
}

void NumberBoxes::show(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

bool NumberBoxes::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto found = m_index.constFind(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // As a Tab key would: the focus moves to the next control.
            if (widget) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(widget, &tab);
            }
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (found != m_index.cend() && movesWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
            emit focusEntered(*found);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace calculators
