#include "commandbars/iconstore.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace cmdbars {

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
    m_icons[id].addPixmap(pixmap);
}

bool IconStore::addFile(int id, const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0 ||
        info.suffix().compare(QLatin1String("svgz"), Qt::CaseInsensitive) == 0) {
        QIcon icon(path);
        if (icon.isNull() || icon.pixmap(16, 16).isNull())
            return false;
        m_icons.insert(id, icon);
        return true;
    }
    QImageReader reader(path);
    QIcon loaded;
    // Icon files may hold several sizes; keep them all.
    do {
        const QImage img = reader.read();
        if (!img.isNull())
            loaded.addPixmap(QPixmap::fromImage(img));
    } while (reader.jumpToNextImage());
    if (loaded.availableSizes().isEmpty())
        return false;
    addIcon(id, loaded);
    return true;
}

int IconStore::addFolder(const QString& folder)
{
    static const QRegularExpression name(
        QStringLiteral("^(\\d+)(?:-(\\d+))?\\.(png|svg|svgz|ico|bmp|jpg|jpeg|xpm)$"),
        QRegularExpression::CaseInsensitiveOption);
    int loaded = 0;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const auto m = name.match(info.fileName());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int id = m.captured(1).toInt(&ok);
        if (ok && addFile(id, info.filePath()))
            ++loaded;
    }
    return loaded;
}

} // namespace cmdbars
