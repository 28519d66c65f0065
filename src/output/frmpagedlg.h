#pragma once
// `frmPageDlg` ("Pengaturan Halaman"): paper size, orientation and the four margins of the
// document in a text control (`pageDocument`), in the unit `pageUnit` names. It reads the
// control when it opens and writes the six values back on OK; Cancel and the close box change
// nothing. OK is enabled only while the values make a page (pagesetupmodel.h).
#include "output/pagesetupmodel.h"
#include "textcontrol/textcontrol.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class FieldBehaviour;
}

namespace output {

class FrmPageDlg : public QDialog
{
    Q_OBJECT
public:
    // `pageDocument` is the control edited; `pageUnit` 1 inch, 2 (or anything else) centimetre.
    FrmPageDlg(textcontrol::TextControl* pageDocument, int pageUnit, QWidget* parent = nullptr);

    textcontrol::TextControl* pageDocument() const { return m_document; }
    PageUnit unit() const { return m_unit; }

    QComboBox* paperSize() const { return m_paper; }
    QLineEdit* leftMargin() const { return m_left; }
    QLineEdit* topMargin() const { return m_top; }
    QLineEdit* rightMargin() const { return m_right; }
    QLineEdit* bottomMargin() const { return m_bottom; }
    QLineEdit* paperWidth() const { return m_width; }
    QLineEdit* paperHeight() const { return m_height; }
    QRadioButton* portrait() const { return m_portrait; }
    QRadioButton* landscape() const { return m_landscape; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The values the fields give, in twips (nullopt for a field that is not a number).
    std::optional<int> valueOf(QLineEdit* field) const;

public slots:
    // OK: writes the six values into the control and closes.
    void accept() override;

private:
    void load();
    void validate();
    void matchPaper();
    void choosePaper(int index);
    void chooseOrientation(bool landscape);
    QLineEdit* makeField(const QString& objectName);

    QPointer<textcontrol::TextControl> m_document;
    PageUnit m_unit;
    QComboBox* m_paper;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_right;
    QLineEdit* m_bottom;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    shell::FieldBehaviour* m_fields;
    bool m_filling = false;
};

} // namespace output
