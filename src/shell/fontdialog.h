#pragma once
// A font chooser that offers only the point sizes a window accepts (the document view takes 8 to
// 14): the family, bold and italic, the sizes as a list, and a sample of the result. The general
// font dialog offers sizes a window would then have to change behind the user's back.
#include <QDialog>
#include <QFont>
#include <QList>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QListWidget;

namespace shell {

class FontDialog : public QDialog
{
    Q_OBJECT
public:
    // `sizes` in points, ascending; the current font's size selects the nearest of them.
    FontDialog(const QFont& current, const QList<int>& sizes, const QString& title, QWidget* parent);

    QFont chosenFont() const;
    QFontComboBox* familyBox() const { return m_family; }
    QListWidget* sizeList() const { return m_sizes; }
    QCheckBox* boldBox() const { return m_bold; }
    QCheckBox* italicBox() const { return m_italic; }

private:
    void showSample();

    QFontComboBox* m_family;
    QListWidget* m_sizes;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QLabel* m_sample;
};

} // namespace shell
