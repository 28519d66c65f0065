#include "testsupport.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString interopDir()
{
    return qEnvironmentVariable("VESTARA_INTEROP");
}

QString binDir()
{
    return qEnvironmentVariable("VESTARA_BIN");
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
