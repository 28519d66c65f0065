#pragma once
// How the calculators' number boxes take keys and focus, over their model, on the dialogs' shared
// field behaviour:
// - getting the focus (from another control of the window) reports focusEntered; the whole text is
//   then selected once the click that gave the focus has placed the caret;
// - leaving for another control of the window reports focusLeft once the focus has arrived there
//   (not when the window merely lost activation or a pop-up opened);
// - digits and control keys pass, every other typed character is refused with a beep; Enter moves
//   the focus to the next control instead of typing or pressing the default button;
// - a box's maximum length limits what is typed or pasted, never what the program writes;
// - every edit reports its text (edited).
// Boxes are known by their index, as the model knows them.
#include <QHash>
#include <QObject>

class QLineEdit;
class QWidget;

namespace shell {
class FieldBehaviour;
}

namespace calculators {

class NumberBoxes : public QObject
{
    Q_OBJECT
public:
    explicit NumberBoxes(QObject* parent);

    // `maxLength` 0: no limit.
    void add(QLineEdit* box, int index, int maxLength = 0);
    QLineEdit* box(int index) const { return m_boxes.value(index); }
    // Enter in this control (a list) moves the focus on as well.
    void moveOnEnter(QWidget* control);

    // Writes a text the program computed, leaving the caret alone when nothing changed.
    static void show(QLineEdit* box, const QString& text);

signals:
    void focusEntered(int index);
    void focusLeft(int index);
    void edited(int index, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::FieldBehaviour* m_fields;
    QHash<int, QLineEdit*> m_boxes;
    QHash<QObject*, int> m_index;
};

} // namespace calculators
