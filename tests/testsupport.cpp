#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString interopDir()
{
    const QString dir = qEnvironmentVariable("VESTARA_INTEROP");
    return dir.isEmpty() ? QStringLiteral(VESTARA_INTEROP_FALLBACK) : dir;
}

QString binDir()
{
    // Test executables are built into the program folder itself.
    const QString dir = qEnvironmentVariable("VESTARA_BIN");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

void screenshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("VESTARA_SCREENSHOTS");
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace testsupport
