#pragma once
// `frmDasarHukum` ("Dasar Hukum"): the decree's own text (the BODYDOKUMEN of its regulation) in a
// read-only rich-text view that fills the window. Modeless, owned by the Kurs KMK window, which
// closes it when another decree is selected. `secondaryWindowOpen` is True while it is open.
#include <QByteArray>
#include <QWidget>

namespace regulations {
class RegulationTextView;
}

namespace rates {

class FrmDasarHukum : public QWidget
{
    Q_OBJECT
public:
    // Deleted when closed.
    FrmDasarHukum(QWidget* owner, const QByteArray& rtf);
    ~FrmDasarHukum() override;

    regulations::RegulationTextView* text() const { return m_text; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    regulations::RegulationTextView* m_text;
};

} // namespace rates
