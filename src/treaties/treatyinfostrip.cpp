/*
 * Draws and labels the treaty info strip. The constructor places three caption and value label
 * pairs at fixed twip positions. The status picture and the two flags are kept as images and
 * painted in paintEvent into boxes worked out from the widget's current width. Each setter stores
 * its new text or picture, and a setter that changes a picture calls update() so the next paint
 * uses it. The flag boxes are measured from the right edge, which is why a resize repaints the
 * strip.
 */
#include "treaties/treatyinfostrip.h"

#include "common/twips.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace treaties {

using common::TwipsToPixels;

namespace {

const QColor kStripColour(228, 236, 247);

// The partner's flag and a picture drawn in a box: scaled to fit, kept in proportion, centred,
// with a soft shadow so a white flag stands out from the strip.
void drawPicture(QPainter& p, const QRect& box, const QImage& image, bool shadow)
{
    // A null image draws nothing, so a cleared partner flag leaves its box empty.
    if (image.isNull())
        return;
    QSize size = image.size();
    // The size is scaled in proportion to fit the box and then centred in it. For example, a
    // 300×200 image in a 64×64 box becomes 64×42 and sits (64−42)/2 = 11 pixels below the box's
    // top.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRect target(box.x() + (box.width() - size.width()) / 2,
                       box.y() + (box.height() - size.height()) / 2, size.width(), size.height());
    if (shadow) {
        // Two translucent fills, offset by 2 and then 1 pixel, form the shadow. They are painted
        // before the image so the image covers everything except the offset edge.
        p.fillRect(target.translated(2, 2), QColor(0, 0, 0, 40));
        p.fillRect(target.translated(1, 1), QColor(0, 0, 0, 30));
    }
    p.drawImage(target, image);
}

} // namespace

TreatyInfoStrip::TreatyInfoStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicInfo"));
    // With autoFillBackground on, the palette's Window colour set below fills the whole strip.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kStripColour);
    pal.setColor(QPalette::WindowText, QColor(31, 45, 66));
    setPalette(pal);
    setFixedHeight(TwipsToPixels(1150));

    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(8.25);
    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPointSizeF(9.75);
    valueFont.setBold(true);
    // The three rows are 315 twips apart, at 120, 435 and 750 twips from the top.
    const int rows[] = {TwipsToPixels(120), TwipsToPixels(435), TwipsToPixels(750)};
    // The captions as designed, each with its own colon; their blanks line the colons up.
    const char* captions[] = {"Status              :", "Signed Date    :", "Effective Date :"};
    int captionWidth = 0;
    // The widest caption sets one shared width for all three, so their right edges line up.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(captionFont);
        m_captions << caption;
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    }
    for (int i = 0; i < 3; ++i)
        m_captions[i]->setGeometry(TwipsToPixels(1320), rows[i], captionWidth + 2, TwipsToPixels(285));
    // The values stand at 2520 twips as designed, or after the captions where a wider font
    // needs the room, so no caption is ever cut.
    const int valueLeft =
        std::max(TwipsToPixels(2520), TwipsToPixels(1320) + captionWidth + TwipsToPixels(60));
    auto value = [&](int row, const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setFont(valueFont);
        // Each value label starts 15 twips above its caption row. The effective date is passed a
        // row already 15 twips higher, so it ends up 30 twips above its caption.
        label->setGeometry(valueLeft, row - TwipsToPixels(15), TwipsToPixels(3200), TwipsToPixels(300));
        return label;
    };
    m_status = value(rows[0], QStringLiteral("lblStatus"), QStringLiteral("In Force"));
    m_signed = value(rows[1], QStringLiteral("lblsigndate"), QStringLiteral("-"));
    m_effective = value(rows[2] - TwipsToPixels(15), QStringLiteral("lblefektifdate"), QStringLiteral("-"));
}

// Only the icon is painted by this widget; the label repaints itself when its text changes.
void TreatyInfoStrip::setStatus(const QPixmap& icon, const QString& name)
{
    m_statusIcon = icon;
    m_status->setText(name);
    update();
}

// No update() is needed here, because the dates live in labels that repaint themselves.
void TreatyInfoStrip::setDates(const QString& signedOn, const QString& effective)
{
    m_signed->setText(signedOn);
    m_effective->setText(effective);
}

void TreatyInfoStrip::setFlag(const QImage& flag)
{
    m_flag = flag;
    update();
}

void TreatyInfoStrip::setIndonesiaFlag(const QImage& flag)
{
    m_indonesia = flag;
    update();
}

// The Indonesia flag is not reset, so it stays drawn while no treaty is shown.
void TreatyInfoStrip::clear()
{
    m_statusIcon = QPixmap();
    m_flag = QImage();
    m_status->setText(QStringLiteral("-"));
    m_signed->setText(QStringLiteral("-"));
    m_effective->setText(QStringLiteral("-"));
    update();
}

QString TreatyInfoStrip::statusText() const
{
    return m_status->text();
}

QString TreatyInfoStrip::signedText() const
{
    return m_signed->text();
}

QString TreatyInfoStrip::effectiveText() const
{
    return m_effective->text();
}

QSize TreatyInfoStrip::sizeHint() const
{
    // The height matches the fixed 1150 twips set in the constructor. The width of 8400 twips is
    // only a suggestion.
    return QSize(TwipsToPixels(8400), TwipsToPixels(1150));
}

QRect TreatyInfoStrip::statusBox() const
{
    return QRect(TwipsToPixels(120), TwipsToPixels(80), TwipsToPixels(960), TwipsToPixels(960));
}

QRect TreatyInfoStrip::flagBox() const
{
    // The partner's 960-twip box ends 100 twips before the right edge, so it moves whenever the
    // width changes.
    return QRect(width() - TwipsToPixels(960) - TwipsToPixels(100), TwipsToPixels(80), TwipsToPixels(960),
                 TwipsToPixels(960));
}

QRect TreatyInfoStrip::indonesiaBox() const
{
    const QRect flag = flagBox();
    // Indonesia's box sits 200 twips to the left of the partner's box and at the same height.
    return QRect(flag.left() - TwipsToPixels(960) - TwipsToPixels(200), flag.top(), TwipsToPixels(960),
                 TwipsToPixels(960));
}

void TreatyInfoStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The status icon is a QPixmap, so it is scaled and centred here in the same way as
    // drawPicture, but without a shadow.
    if (!m_statusIcon.isNull()) {
        QSize size = m_statusIcon.size();
        size.scale(statusBox().size(), Qt::KeepAspectRatio);
        const QRect box = statusBox();
        p.drawPixmap(QRect(box.x() + (box.width() - size.width()) / 2,
                           box.y() + (box.height() - size.height()) / 2, size.width(), size.height()),
                     m_statusIcon);
    }
    drawPicture(p, indonesiaBox(), m_indonesia, true);
    drawPicture(p, flagBox(), m_flag, true);
    // A thin rule under the strip separates it from what follows.
    p.setPen(QColor(196, 210, 230));
    // The rule is drawn on the last pixel row, inside the widget's own area.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TreatyInfoStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // This repaints the whole strip, because the flag boxes move with the width.
    update();
}

} // namespace treaties
