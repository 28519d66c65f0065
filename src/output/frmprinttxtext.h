#pragma once
// `frmPrintTXText` ("Cetak Dokumen"): the print preview of a document that lives in a text
// control. It shows one page at a time in a white page box on the theme's workspace colour, at
// three zoom levels (fit the window, 75 %, 100 %), steps through the pages and prints through the
// printer dialog. It draws from the caller's own control and leaves its zoom as it was.
#include "output/txpreviewlayout.h"
#include "textcontrol/textcontrol.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollBar;

namespace output {

class FrmPrintTXText : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPrintTXText(textcontrol::TextControl* document, QWidget* parent = nullptr);
    ~FrmPrintTXText() override;

    textcontrol::TextControl* document() const { return m_document; }
    int currentPage() const { return m_page; }
    int zoomLevel() const { return m_level; }
    int pageCount() const;
    // "Halaman p dari n".
    QString pageText() const;
    // The last layout (in twips) and the page box's place in pixels within the preview area.
    const TxPreviewGeometry& geometry() const { return m_geometry; }
    QRect pageBoxRect() const;
    QWidget* previewArea() const { return m_area; }
    QScrollBar* verticalBar() const { return m_vertical; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }
    QPushButton* closeButton() const { return m_close; }

public slots:
    void setZoomLevel(int level);
    void nextPage();
    void previousPage();
    void printDocument();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    class PageBox;
    void updateControls();
    void relayout();
    QSizeF pageTwips() const;
    double twipsPerPixel() const;

    QPointer<textcontrol::TextControl> m_document;
    int m_savedZoom = 100;
    int m_page = 1;
    int m_level = 0;
    QSizeF m_box; // the page box's size in twips
    TxPreviewGeometry m_geometry;
    QWidget* m_strip;
    QWidget* m_area;
    PageBox* m_pageBox;
    QScrollBar* m_vertical;
    QScrollBar* m_horizontal;
    QLabel* m_pageLabel;
    QPushButton* m_print;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    QPushButton* m_close;
    bool m_laying = false;
};

} // namespace output
