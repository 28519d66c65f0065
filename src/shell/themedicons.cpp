/*
 * Builds an icon store from a folder of pictures named by command id, pairing each one with the
 * same id in a dark folder. A pair whose files differ gets both icons and a callback. When the
 * icon is drawn, the callback reads the chosen background's colour from the current theme.
 */
#include "shell/themedicons.h"

#include "commandbars/iconstore.h"
#include "commandbars/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace shell {

QColor ThemeBackground(IconBackground background)
{
    // Dialogs take the application palette's button colour, not a theme fill.
    if (background == IconBackground::Dialog)
        return QApplication::palette().color(QPalette::Button);
    const commandbars::ThemePalette& t = commandbars::ThemeManager::instance().palette();
    const commandbars::Fill& fill = background == IconBackground::Frame ? t.frame : t.panel;
    // A fill that is not valid gives an invalid colour.
    return fill.isValid() ? fill.mid() : QColor();
}

bool ThemeBackgroundIsDark(IconBackground background)
{
    return commandbars::IsDarkBackground(ThemeBackground(background));
}

namespace {

// The pictures of a folder by command id ("1001.svg"; other formats through the store's own
// loader). SVG files are not rendered here: their icons draw themselves when first shown.
QHash<int, QString> picturesByid(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^(\\d+)\\.(svg|svgz|png|ico|bmp)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QHash<int, QString> files;
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = name.match(file);
        // Example: "1001.PNG" gives id 1001, and a name too large for int gives id 0. When two
        // files share one id, the later one in name order replaces the earlier.
        if (m.hasMatch())
            files.insert(m.captured(1).toInt(), dir.filePath(file));
    }
    return files;
}

QIcon loadIcon(const QString& path)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive))
        return QIcon(path);
    // Other formats go through a temporary one-entry store at slot 0.
    commandbars::IconStore one;
    one.addFile(0, path);
    return one.icon(0);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty, so two unreadable files compare equal and the plain icon
    // is kept.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int LoadThemedIconStore(commandbars::IconStore& store, const QString& folder, const QString& darkFolder,
                        IconBackground background)
{
    const QHash<int, QString> light = picturesByid(folder);
    const QHash<int, QString> dark = picturesByid(darkFolder);
    store.clear();
    int loaded = 0;
    for (auto it = light.cbegin(); it != light.cend(); ++it) {
        const QIcon icon = loadIcon(it.value());
        // A picture that fails to load is neither stored nor counted, and its dark file is
        // ignored.
        if (icon.isNull())
            continue;
        ++loaded;
        const QString darkFile = dark.value(it.key());
        // Most dark pictures are the same file; only the ones drawn anew need the switch.
        if (darkFile.isEmpty() || contents(darkFile) == contents(it.value())) {
            store.addIcon(it.key(), icon);
            continue;
        }
        store.addVariants(it.key(), icon, loadIcon(darkFile), [background] { return ThemeBackground(background); });
    }
    return loaded;
}

} // namespace shell
