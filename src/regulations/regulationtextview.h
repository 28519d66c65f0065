#pragma once
// The regulation text (`rtf1`): an RTF body in a read-only rich-text view, addressed by rich-edit
// positions (the classic control's count, in which the HYPERLINK memos and find results are
// stored). It turns the pointer into a hand over a link, reports left clicks with the caret's
// position and right clicks with the mouse position, and leaves Ctrl+A and Ctrl+C to the document
// bar's keys.
#include "regulations/documentlinks.h"
#include "richtext/richeditpositions.h"

#include <QTextEdit>
#include <functional>

namespace regulations {

class RegulationTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit RegulationTextView(QWidget* parent = nullptr);

    // Replaces the document with the RTF body (an empty or unreadable body shows an empty text).
    void setBody(const QByteArray& rtf);
    // Replaces the document with plain text (the comparison's first pane).
    void setPlainBody(const QString& text);
    // Empties the text.
    void clearBody();
    // The caret at the start and the view at the text's top-left corner, now and once the layout
    // that a new text, font or width starts has settled (it would keep an old offset otherwise).
    void showTopLeft();
    // The text as the classic control reads it; index i is rich-edit position i.
    const QString& plainTextRichEdit() const { return m_plain; }
    const richtext::RichEditPositions& positions() const { return m_positions; }

    // The links the pointer and clicks test (set after the body).
    void setLinks(const QList<DocumentLink>& links) { m_links = links; }
    const QList<DocumentLink>& links() const { return m_links; }

    // The character under a point of the viewport (rich-edit position).
    int characterAt(const QPoint& viewportPoint) const;
    // The caret's position / the selection (rich-edit positions).
    int caretPosition() const;
    int selectionLength() const;
    QString selectedPlainText() const;
    // Selects `length` characters from `start` (rich-edit positions) and shows them.
    void selectRange(int start, int length);

    // The line width in pixels (11500 twips at 100 %; the zoom scales it).
    void setLineWidthTwips(int twips, double scale);

    // Who steps the zoom on Ctrl+wheel and Ctrl+plus/minus: the handler is asked first and answers
    // whether it took the step (a window with a zoom slider steps the slider); otherwise the view
    // scales its own font.
    using ZoomStepHandler = std::function<bool(bool larger)>;
    void setZoomStepHandler(ZoomStepHandler handler) { m_zoomStep = std::move(handler); }

signals:
    // The left button was released; `position` is the caret's rich-edit position after the click.
    void leftReleased(int position);
    // The right button was released at this global position.
    void contextRequested(const QPoint& globalPosition);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildPositions();

    richtext::RichEditPositions m_positions;
    QString m_plain;
    QList<DocumentLink> m_links;
    ZoomStepHandler m_zoomStep;
};

} // namespace regulations
