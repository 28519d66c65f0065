/*
 * Converts Qt rich-text formats into values that XML output can use: escaped text, font family and
 * point size, hex colours, pictures and frame positions. Each helper stands alone and shares no
 * state.
 */
#include "textcontrol/formatutil.h"

#include <QPixmap>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVariant>

namespace textcontrol::detail {

QString xmlEscape(const QString& text)
{
    QString out;
    // The extra 16 leaves room for a few entity expansions before the string has to grow.
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            // The `break` skips the append, so these characters vanish rather than being escaped;
            // U+0007, for example, yields nothing.
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF ||
                (u >= 0xFDD0 && u <= 0xFDEF))
                break;
            out += c;
        }
    }
    return out;
}

QString fontFamilyOf(const QTextCharFormat& format)
{
    // The FontFamilies list wins; OldFontFamily is used only when that list is empty or its first
    // entry is blank.
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return format.property(QTextFormat::OldFontFamily).toString();
}

double fontPointSizeOf(const QTextCharFormat& format)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    // Pixels convert at 0.75 points each, so 16 px gives 12 pt.
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    return 0;
}

QString hexColour(const QColor& colour)
{
    // name(HexRgb) yields "#rrggbb" in lower case, so "#ff8000" becomes "FF8000"; alpha is
    // dropped.
    return colour.name(QColor::HexRgb).mid(1).toUpper();
}

QImage imageOf(const QTextDocument& doc, const QTextImageFormat& format)
{
    const QString name = format.name();
    // The resource may be a QImage, a QPixmap, or raw bytes that loadFromData decodes.
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image.loadFromData(resource.toByteArray());
    // Handles only base64 data URLs that are not registered as resources, such as
    // "data:image/png;base64,<payload>"; other data URLs leave the image null.
    if (image.isNull() && name.startsWith(QLatin1String("data:"))) {
        const int comma = name.indexOf(QLatin1Char(','));
        if (comma > 0 && name.left(comma).endsWith(QLatin1String(";base64")))
            image.loadFromData(QByteArray::fromBase64(name.mid(comma + 1).toLatin1()));
    }
    return image;
}

int frameStart(QTextFrame* frame)
{
    // The frame's start mark sits one position before its first inner position.
    return frame->firstPosition() - 1;
}

} // namespace textcontrol::detail
