#pragma once
// The treaty window's find bar (`TabControl1`): "Cari Kata :", the find box `txtcari`, "Berikutnya",
// "Sebelumnya", the "Perhatikan BESAR/kecil Huruf" tick, "Tandai Semua" and a close button at the
// right end. It only collects what the reader asks; the window searches the document.
#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace treaties {

class TreatyFindBar : public QFrame
{
    Q_OBJECT
public:
    explicit TreatyFindBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool matchCase() const;
    // The find box takes the focus with its whole text selected.
    void focusFindBox();

    QLineEdit* findBox() const { return m_text; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* previousButton() const { return m_previous; }
    QCheckBox* caseBox() const { return m_case; }
    QPushButton* markAllButton() const { return m_markAll; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void findRequested(bool forward);
    // Enter in the find box: the next occurrence, the caret staying in the box.
    void findBoxEntered();
    void markAllRequested();
    void closeRequested();
    // The reader changed the find text: the next search starts at the top.
    void textChanged();

private:
    QLabel* m_label;
    QLineEdit* m_text;
    QPushButton* m_next;
    QPushButton* m_previous;
    QCheckBox* m_case;
    QPushButton* m_markAll;
    QPushButton* m_close;
};

} // namespace treaties
