/*
 * Builds and shows the update notice: a frameless, always-on-top pop-up that paints itself only
 * from a list of PopupItem records. BuildUpdatePopupItems lays out the eight items in a fixed
 * order, and setItems hands them to UpdatePopup, whose paintEvent draws them in that order. itemAt
 * searches in reverse, so a later item lies over an earlier one both on screen and under the
 * mouse. popUp places the widget and starts a single-shot close timer; entering the widget stops
 * that timer, and leaving it restarts the timer at half the time.
 */
#include "shell/updatepopup.h"

#include "common/files.h"
#include "shell/startupfiles.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace shell {

namespace {

QString programFile(const QString& relativePath)
{
    // Backslashes are turned into slashes so that stored paths such as "Face\x.ico" join with the
    // program folder on any platform.
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = common::JoinPath(common::ProgramFolder(), rel);
    const QString found = common::ResolvePath(path);
    // When ResolvePath returns an empty string, the plain joined path is used, so the caller's
    // load fails normally instead of getting an empty name.
    return found.isEmpty() ? path : found;
}

} // namespace

QPixmap LoadBitmap(const QString& relativePath)
{
    QPixmap pixmap;
    if (!pixmap.load(programFile(relativePath)))
        return {};
    return pixmap;
}

QPixmap LoadIcon(const QString& relativePath, int width, int height)
{
    const QIcon icon(programFile(relativePath));
    // An icon with no available sizes counts as missing, which gives a null pixmap rather than an
    // empty picture of the asked size.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return {};
    return icon.pixmap(QSize(width, height));
}

QList<PopupItem> BuildUpdatePopupItems(const QString& makerHost, const QString& makerSlogan,
                                       const QFont& font)
{
    const QColor white(255, 255, 255);
    const QColor yellow(255, 255, 0);
    QList<PopupItem> items;

    PopupItem background;
    // A QRect built from two points includes both corners, hence the minus one: (0,0) to (239,139)
    // is exactly 240 x 140. The same form is used by the other fixed items.
    background.rect = QRect(QPoint(0, 0), QPoint(240, 140) - QPoint(1, 1));
    background.background = QColor(255, 50, 50);
    background.border = yellow;
    items.append(background);

    PopupItem panel;
    panel.rect = QRect(QPoint(5, 25), QPoint(235, 135) - QPoint(1, 1));
    panel.background = QColor(230, 70, 70);
    panel.border = yellow;
    items.append(panel);

    PopupItem host;
    host.rect = QRect(QPoint(130, 30), QPoint(240, 50) - QPoint(1, 1));
    host.text = makerHost;
    host.textColor = white;
    host.underline = true;
    items.append(host);

    PopupItem slogan;
    slogan.rect = QRect(QPoint(101, 45), QPoint(240, 70) - QPoint(1, 1));
    slogan.text = makerSlogan;
    slogan.textColor = white;
    items.append(slogan);

    PopupItem message;
    message.text =
        QStringLiteral("Update database %1 telah tersedia.").arg(QLatin1String(kProductTitle)) +
        QStringLiteral(" Untuk melakukan Online Update, klik menu Update Database >> Online Update pada "
                       "halaman utama %1")
            .arg(QLatin1String(kProductTitle));
    message.textColor = yellow;
    message.centredWrapped = true;
    // The text column runs from x 7 to 233, so it is 226 pixels wide. Measuring against a height
    // of 1000 lets boundingRect return the full wrapped height, which becomes the item's height.
    const int width = 233 - 7;
    const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, width, 1000),
                                                          Qt::AlignHCenter | Qt::TextWordWrap, message.text);
    message.rect = QRect(7, 70, width, wrapped.height());
    items.append(message);

    PopupItem icon;
    icon.rect = QRect(QPoint(12, 30), QPoint(240, 50) - QPoint(1, 1));
    // The icon shares the host line's top edge; at 32 x 32 it reaches below that item's bottom
    // edge, because paintEvent draws images at full size from the rect's top-left corner.
    icon.image = LoadIcon(QStringLiteral("Face/icon3.ico"), 32, 32);
    items.append(icon);

    PopupItem title;
    title.rect = QRect(QPoint(5, 0), QPoint(220, 25) - QPoint(1, 1));
    title.text = QStringLiteral("%1 - Update Info").arg(QLatin1String(kProductTitle));
    title.textColor = white;
    title.bold = true;
    title.singleLineVCentred = true;
    items.append(title);

    PopupItem close;
    close.id = kPopupCloseItemId;
    close.rect = QRect(QPoint(220, 6), QPoint(240, 19) - QPoint(1, 1));
    QPixmap button = LoadBitmap(QStringLiteral("Face/CloseMSN.bmp"));
    if (!button.isNull())
        button.setMask(button.createMaskFromColor(Qt::black));
    close.image = button;
    // The close item is added last so that itemAt, which searches from the end, finds it before
    // the background under it.
    items.append(close);
    return items;
}

UpdatePopup::UpdatePopup(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_closeTimer(new QTimer(this))
{
    // Together with WindowDoesNotAcceptFocus, showing the pop-up leaves keyboard focus in whatever
    // window has it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("PopupControl"));
    setWindowTitle(QStringLiteral("%1 - Update Info").arg(QLatin1String(kProductTitle)));
    setFixedSize(kPopupWidth, kPopupHeight);
    setMouseTracking(true);
    // The notifier's small type (8 points of the classic UI font).
    QFont f = font();
    // The size is set in pixels because paintEvent's shrink loop reads pixelSize(); for a
    // point-sized font that returns -1 and the loop would never run.
    f.setPixelSize(11);
    setFont(f);
    m_closeTimer->setSingleShot(true);
    // Timing out closes the pop-up; popUp and leaveEvent start this timer, and enterEvent stops
    // it.
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
}

void UpdatePopup::setItems(const QList<PopupItem>& items)
{
    m_items = items;
    update();
}

int UpdatePopup::itemAt(const QPoint& pos) const
{
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items.at(i).rect.contains(pos))
            return int(i);
    }
    return -1;
}

void UpdatePopup::popUp()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // The pop-up keeps a 12-pixel gap from the free area's right and bottom edges. For
        // example, with a free area whose right edge is at x 1919, the pop-up goes to x = 1919 −
        // 240 − 12 = 1667.
        move(free.right() - width() - 12, free.bottom() - height() - 12);
    }
    show();
    raise();
    // A show time of zero or less leaves the pop-up open until it is clicked shut.
    if (m_showTime > 0)
        m_closeTimer->start(m_showTime);
}

void UpdatePopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const PopupItem& item = m_items.at(i);
        if (item.background.isValid())
            p.fillRect(item.rect, item.background);
        if (item.border.isValid()) {
            p.setPen(item.border);
            p.setBrush(Qt::NoBrush);
            p.drawRect(item.rect);
        }
        if (!item.image.isNull()) {
            QPoint at = item.rect.topLeft();
            if (item.id == kPopupCloseItemId) {
                // The button's picture is centred in its item; pressed and hot show the same image.
                at = item.rect.center() - QPoint(item.image.width() / 2, item.image.height() / 2) +
                     QPoint(1, 1);
                // Only the close item can be hot (see mouseMoveEvent). Its frame is drawn one
                // pixel up and to the left, offsetting the +1 nudge given to the picture.
                if (int(i) == m_hot) {
                    p.setPen(QColor(255, 255, 255, 140));
                    p.drawRect(item.rect.adjusted(-1, -1, 0, 0));
                }
            }
            p.drawPixmap(at, item.image);
        }
        if (!item.text.isEmpty()) {
            QFont f = font();
            f.setBold(item.bold);
            f.setUnderline(item.underline);
            // A one-line text that is wider than its item (a long host name) is set smaller
            // rather than cut off at the pop-up's edge.
            if (!item.centredWrapped) {
                // The font drops one pixel at a time, down to 8, until the text fits the width
                // minus 2. For the 110-wide host item, the text must fit in 108 pixels.
                while (f.pixelSize() > 8 &&
                       QFontMetrics(f).horizontalAdvance(item.text) > item.rect.width() - 2)
                    f.setPixelSize(f.pixelSize() - 1);
            }
            p.setFont(f);
            p.setPen(item.textColor);
            int flags = Qt::AlignLeft | Qt::AlignTop;
            if (item.centredWrapped)
                flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
            else if (item.singleLineVCentred)
                flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
            p.drawText(item.rect, flags, item.text);
        }
    }
}

void UpdatePopup::mousePressEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    // Only the close button acts; the texts are not links.
    if (index >= 0 && m_items.at(index).id == kPopupCloseItemId)
        close();
}

void UpdatePopup::mouseMoveEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    // Every item other than the close button counts as "nothing hot", so moving over text neither
    // repaints nor changes the cursor.
    const int hot = index >= 0 && m_items.at(index).id == kPopupCloseItemId ? index : -1;
    // The cursor is set and the widget repainted only when the hot item changes, not on every
    // mouse move.
    if (hot != m_hot) {
        m_hot = hot;
        setCursor(hot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void UpdatePopup::enterEvent(QEnterEvent*)
{
    // A notice being read does not vanish.
    m_closeTimer->stop();
}

void UpdatePopup::leaveEvent(QEvent*)
{
    m_hot = -1;
    update();
    if (isVisible() && m_showTime > 0)
        m_closeTimer->start(m_showTime / 2);
}

} // namespace shell
