#pragma once
// `frmaboutVestara`, the About box: the product picture ("Face/about.jpg" of the program folder)
// as its whole client area, and the product, program version and data edition in its caption.
// No buttons: it closes with its frame's close button (or Escape).
#include <QDialog>
#include <QPixmap>

namespace shell {

// The program's version as major.minor.revision ("6.2.0").
QString ProgramVersionText();

// "About - " & product & " (" & version & " : " & edition & ")".
QString AboutCaption(const QString& productTitle, const QString& version, const QString& editionLabel);

class FrmAboutVestara : public QDialog
{
    Q_OBJECT
public:
    // Loads the picture (a missing one leaves the box empty) and sets the caption from the
    // program-wide `productTitle` and `editionLabel`.
    explicit FrmAboutVestara(QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace shell
