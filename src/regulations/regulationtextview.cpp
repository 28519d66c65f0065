/*
 * A read-only QTextEdit that shows one regulation body and maps between the Qt document's
 * positions and rich-edit positions through a position map and a plain-text copy, both rebuilt
 * whenever the body changes. Callers work only in rich-edit positions, and the hit test, caret,
 * selection and selectRange convert at the boundary. Pointer moves turn the cursor into a hand
 * over a stored link, and button releases become the leftReleased and contextRequested signals.
 * Zoom keys and Ctrl+wheel go to an optional handler first.
 */
#include "regulations/regulationtextview.h"

#include "regulations/documentformat.h"
#include "richtext/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>

namespace regulations {

RegulationTextView::RegulationTextView(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rtf1"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    document()->setDefaultFont(f);
    document()->setDocumentMargin(12);
    // 11500 twips at scale 1.0 gives 11500 / 15 = 766 pixels as the fixed wrap width.
    setLineWidthTwips(11500, 1.0);
}

void RegulationTextView::setBody(const QByteArray& rtf)
{
    document()->clear();
    document()->setProperty(kViewFormattedProperty, false);
    // A body of only whitespace leaves the document empty. RTF the reader rejects is shown as its
    // raw bytes read as Latin-1.
    if (!rtf.trimmed().isEmpty()) {
        if (!richtext::readRtf(rtf, document()).ok)
            setPlainText(QString::fromLatin1(rtf));
    }
    // The map and plain copy must follow every body change, or characterAt and the selection
    // methods would index the old text. The links belong to the previous body, so they are
    // dropped.
    rebuildPositions();
    m_links.clear();
    showTopLeft();
}

void RegulationTextView::setPlainBody(const QString& text)
{
    document()->clear();
    document()->setProperty(kViewFormattedProperty, false);
    setPlainText(text);
    rebuildPositions();
    m_links.clear();
    showTopLeft();
}

void RegulationTextView::showTopLeft()
{
    moveCursor(QTextCursor::Start);
    auto toCorner = [this] {
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    };
    // Scrolled once now and again from the event loop, after the new text's layout has updated the
    // scroll ranges.
    toCorner();
    QTimer::singleShot(0, this, toCorner);
}

void RegulationTextView::clearBody()
{
    document()->clear();
    rebuildPositions();
    m_links.clear();
}

void RegulationTextView::rebuildPositions()
{
    m_positions = richtext::RichEditPositions(*document());
    m_plain = richtext::plainText(*document());
}

int RegulationTextView::characterAt(const QPoint& viewportPoint) const
{
    // The layout's hit test works in document coordinates, so the scroll offsets are added to the
    // viewport point.
    const QPoint docPoint =
        viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    int pos = document()->documentLayout()->hitTest(docPoint, Qt::FuzzyHit);
    if (pos < 0)
        return -1;
    // The hit gives the caret position nearest the point; the character under the point is the one
    // before it when the point lies left of that caret position.
    QTextCursor c(document());
    c.setPosition(pos);
    // A point in the right half of the character at position 2 hits caret 3, which lies right of
    // the point, so 2 is returned; in its left half it hits caret 2 and keeps it. A block's first
    // position is never stepped back into the previous block.
    if (pos > c.block().position() && cursorRect(c).center().x() > viewportPoint.x())
        --pos;
    return m_positions.toRichEdit(pos);
}

int RegulationTextView::caretPosition() const
{
    // The caret is taken as the selection's start, so a selection reports its left end whichever
    // way it was dragged.
    return m_positions.toRichEdit(textCursor().selectionStart());
}

int RegulationTextView::selectionLength() const
{
    const QTextCursor c = textCursor();
    // The length is measured between the two mapped ends, not in document positions.
    return m_positions.toRichEdit(c.selectionEnd()) - m_positions.toRichEdit(c.selectionStart());
}

QString RegulationTextView::selectedPlainText() const
{
    const QTextCursor c = textCursor();
    const int start = m_positions.toRichEdit(c.selectionStart());
    const int end = m_positions.toRichEdit(c.selectionEnd());
    // m_plain is indexed by rich-edit position, so the mapped ends cut it directly.
    return m_plain.mid(start, end - start);
}

void RegulationTextView::selectRange(int start, int length)
{
    QTextCursor c(document());
    c.setPosition(m_positions.toDocument(start));
    // The anchor sits at the start and the caret at the end, so ensureCursorVisible scrolls to the
    // end of the range.
    c.setPosition(m_positions.toDocument(start + length), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void RegulationTextView::setLineWidthTwips(int twips, double scale)
{
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Never below 50 pixels. Example: 11500 twips at a scale of 1.5 gives 11500 / 15 * 1.5 = 1150
    // pixels.
    setLineWrapColumnOrWidth(std::max(50, int(double(twips) / 15.0 * scale)));
}

void RegulationTextView::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    bool overLink = false;
    if (!m_links.isEmpty()) {
        const int p = characterAt(event->position().toPoint());
        // Tested only when links are set. A point outside the text gives -1 and keeps the arrow.
        overLink = p >= 0 && LinkAt(m_links, p) >= 0;
    }
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RegulationTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // Emitted after the base handling, so the caret has already moved to the click.
    if (event->button() == Qt::LeftButton)
        emit leftReleased(caretPosition());
    else if (event->button() == Qt::RightButton)
        emit contextRequested(event->globalPosition().toPoint());
}

void RegulationTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // The document bar's own menu comes with the button's release.
    event->accept();
}

bool RegulationTextView::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Ignoring the override and returning false keeps QTextEdit from claiming Copy and Select
        // All, so those shortcuts reach the window's own actions.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            e->ignore();
            return false;
        }
    }
    return QTextEdit::event(e);
}

void RegulationTextView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Ctrl+wheel is consumed only when a handler takes the step. Otherwise the base handler runs,
    // and on a read-only QTextEdit it zooms the font itself.
    if ((event->modifiers() & Qt::ControlModifier) && delta != 0 && m_zoomStep && m_zoomStep(delta > 0)) {
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}

void RegulationTextView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+= counts as larger, so the unshifted plus key also zooms in.
    const bool larger = event->matches(QKeySequence::ZoomIn) ||
                        (ctrl && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal));
    const bool smaller = event->matches(QKeySequence::ZoomOut) || (ctrl && event->key() == Qt::Key_Minus);
    if ((larger || smaller) && m_zoomStep && m_zoomStep(larger)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace regulations
