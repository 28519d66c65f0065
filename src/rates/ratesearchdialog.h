#pragma once
// What the three search dialogs of the rate windows share: the fixed frame "Pencarian Kurs ...",
// one tab page carrying the controls, date boxes that show dd/mm/yyyy and are checked when the
// focus leaves them (not a date: "Tanggal tidak valid" and the earliest date back; before the
// earliest date: its message, the focus stays), a "..." button per box opening the calendar under
// it, and the buttons "Cari" and "Tutup". A dialog closes with Accepted after a search that found
// something; "Tutup", the close box and a search that finds nothing change nothing.
#include "rates/ratesearch.h"

#include <QDate>
#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace shell {
class FieldBehaviour;
}

namespace rates {

class RateSearchDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit* dateBox(int index) const { return m_boxes[index]; }
    QPushButton* pickerButton(int index) const { return m_pickers[index]; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* closeButton() const { return m_close; }

protected:
    // `boxes` is 1 (one date) or 2 (a range "s/d"). The controls go into `form` (rows from
    // `firstRow`), which lies on the tab page.
    RateSearchDialog(QWidget* owner, const QString& objectName, const QString& caption, const QDate& earliest,
                     int boxes);
    QGridLayout* form() const { return m_form; }
    QWidget* page() const { return m_page; }
    // Adds the date row(s) at `row` and the buttons below; call once the rows above are in place.
    void finishLayout(int row);

    // The dates of the boxes when each reads as a date on or after the earliest date. A box that
    // does not is checked now when it has the focus (Enter pressed in it); otherwise its own check,
    // already on its way since the focus left it, says why. Empty when a box failed.
    std::vector<QDate> checkedDates();
    // "Cari".
    virtual void search() = 0;

private:
    void checkBox(QLineEdit* box);
    void pick(QLineEdit* box);

    QDate m_earliest;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_page = nullptr;
    QGridLayout* m_form = nullptr;
    std::vector<QLineEdit*> m_boxes;
    std::vector<QPushButton*> m_pickers;
    QPushButton* m_search = nullptr;
    QPushButton* m_close = nullptr;
    shell::FieldBehaviour* m_fields = nullptr;
};

// Tahoma 8.25 for the dialogs' labels.
QLabel* MakeSearchLabel(QWidget* parent, const QString& text, const QString& objectName);

} // namespace rates
