/*
 * Keeps icons under command ids and builds icons that choose between a drawing for light and one
 * for dark backgrounds each time they are painted. A pair of drawings is stored twice: raw in
 * m_variants, and in m_icons as an icon bound to the store's background, so icon(id) and icon(id,
 * background) draw the same pictures. addFile loads SVG as one scalable icon and other formats
 * frame by frame, merging sizes through addIcon. addFolder turns file names into ids and hands
 * each file to addFile.
 */
#include "commandbars/iconstore.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

namespace commandbars {

namespace {

// Chooses its drawing each time it is drawn, so a bar built once keeps matching the theme.
class BackgroundFollowingEngine : public QIconEngine
{
public:
    BackgroundFollowingEngine(QIcon onLight, QIcon onDark, BackgroundSource background)
        : m_light(std::move(onLight)), m_dark(std::move(onDark)), m_background(std::move(background))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        current().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return current().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return current().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return current().actualSize(size, mode, state);
    }
    // Sizes and nullness report the light drawing only.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_light.availableSizes(mode, state);
    }
    bool isNull() override { return m_light.isNull(); }
    QString key() const override { return QStringLiteral("VestaraBackgroundFollowingIcon"); }
    // A clone shares the same background function, so it follows the same background.
    QIconEngine* clone() const override { return new BackgroundFollowingEngine(m_light, m_dark, m_background); }

private:
    const QIcon& current() const
    {
        // A missing source or an invalid colour selects the light drawing.
        return m_background && IsDarkBackground(m_background()) ? m_dark : m_light;
    }

    QIcon m_light;
    QIcon m_dark;
    BackgroundSource m_background;
};

} // namespace

bool IsDarkBackground(const QColor& color)
{
    // Lightness runs 0 to 255: a grey of lightness 127 counts as dark, 128 as light.
    return color.isValid() && color.lightness() < 128;
}

QIcon BackgroundFollowingIcon(const QIcon& onLight, const QIcon& onDark, BackgroundSource background)
{
    // Without a dark drawing no engine is made and the light icon is returned as it is.
    if (onDark.isNull())
        return onLight;
    return QIcon(new BackgroundFollowingEngine(onLight, onDark, std::move(background)));
}

void IconStore::addVariants(int id, const QIcon& onLight, const QIcon& onDark, const BackgroundSource& storeBackground)
{
    // A null light drawing adds nothing even when a dark one is given; a null dark one falls back
    // to addIcon with no variant entry.
    if (onLight.isNull())
        return;
    if (onDark.isNull()) {
        addIcon(id, onLight);
        return;
    }
    m_variants.insert(id, {onLight, onDark});
    // Replaces any icon already under the id instead of merging sizes as addIcon does.
    m_icons.insert(id, BackgroundFollowingIcon(onLight, onDark, storeBackground));
}

QIcon IconStore::icon(int id, const BackgroundSource& background) const
{
    const auto it = m_variants.constFind(id);
    // Ids without two drawings ignore the background and return the stored icon, which may be
    // null.
    if (it == m_variants.cend())
        return icon(id);
    return BackgroundFollowingIcon(it->first, it->second, background);
}

void IconStore::addIcon(int id, const QIcon& icon)
{
    if (icon.isNull())
        return;
    auto it = m_icons.find(id);
    if (it == m_icons.end()) {
        m_icons.insert(id, icon);
        return;
    }
    // Merge the sizes, so a 16 px and a 32 px picture make one icon.
    for (const QSize& s : icon.availableSizes())
        it->addPixmap(icon.pixmap(s));
    if (icon.availableSizes().isEmpty())
        *it = icon; // scalable (SVG): it draws every size itself
}

void IconStore::addPixmap(int id, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    // operator[] creates an empty icon for a new id, so the first pixmap starts one and later ones
    // add sizes.
    m_icons[id].addPixmap(pixmap);
}

bool IconStore::addFile(int id, const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // An SVG replaces whatever the id held, including its pair of drawings, since a scalable icon
    // needs no merged sizes.
    if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0 ||
        info.suffix().compare(QLatin1String("svgz"), Qt::CaseInsensitive) == 0) {
        QIcon icon(path);
        // A 16x16 render is tried so a file that loads but cannot be drawn is rejected.
        if (icon.isNull() || icon.pixmap(16, 16).isNull())
            return false;
        m_icons.insert(id, icon);
        m_variants.remove(id);
        return true;
    }
    QImageReader reader(path);
    QIcon loaded;
    // Icon files may hold several sizes; keep them all.
    do {
        // read() gives a null image for a frame it cannot decode; such frames are skipped and the
        // loop ends when jumpToNextImage finds no further image.
        const QImage img = reader.read();
        if (!img.isNull())
            loaded.addPixmap(QPixmap::fromImage(img));
    } while (reader.jumpToNextImage());
    // No decoded frame means false with the store unchanged; otherwise the frames merge into any
    // icon already under the id.
    if (loaded.availableSizes().isEmpty())
        return false;
    addIcon(id, loaded);
    return true;
}

int IconStore::addFolder(const QString& folder)
{
    // Only the leading number becomes the id, so "1001-16.png" and "1001-32.png" both reach id
    // 1001 and merge their sizes.
    static const QRegularExpression name(
        QStringLiteral("^(\\d+)(?:-(\\d+))?\\.(png|svg|svgz|ico|bmp|jpg|jpeg|xpm)$"),
        QRegularExpression::CaseInsensitiveOption);
    int loaded = 0;
    const QDir dir(folder);
    // Files load in name order, so for one id an SVG replaces what earlier files added.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const auto m = name.match(info.fileName());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        // A number too large for int fails toInt and the file is skipped.
        const int id = m.captured(1).toInt(&ok);
        if (ok && addFile(id, info.filePath()))
            ++loaded;
    }
    return loaded;
}

} // namespace commandbars
