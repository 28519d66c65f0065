/*
 * Holds an optional picture and paints it only while its logical size equals the widget's size.
 * The same fits() test also gates the hand cursor and click reporting, so a picture made for
 * another size is neither shown nor clickable. Each setPicture re-arms the one-shot firstPainted
 * signal.
 */
#include "shell/homepictureview.h"

#include <QMouseEvent>
#include <QPainter>

namespace shell {

HomePictureView::HomePictureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePicture"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void HomePictureView::setPicture(std::optional<HomePicture> picture)
{
    m_picture = std::move(picture);
    // Re-arms firstPainted for the new picture. The cursor is cleared because the old hover target
    // may not exist in the new picture.
    m_painted = false;
    unsetCursor();
    update();
}

bool HomePictureView::fits() const
{
    return m_picture && m_picture->logicalSize() == size();
}

void HomePictureView::paintEvent(QPaintEvent*)
{
    if (!fits())
        return; // the window's colour shows through until the live page is there
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_picture->image);
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void HomePictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (fits() && !m_picture->targetAt(event->position().toPoint()).isEmpty())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void HomePictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && fits() && rect().contains(event->position().toPoint())) {
        const QString id = m_picture->targetAt(event->position().toPoint());
        if (!id.isEmpty()) {
            emit elementClicked(id);
            // Returning here skips the base handler, so a click that hit a target is not passed on
            // to the parent.
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace shell
