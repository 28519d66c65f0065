/*
 * Reads the settings file in the program folder over the built-in values. load starts from builtIn
 * and returns it unchanged when the file is absent. Otherwise each field takes the file's value
 * only when that value is usable: texts fall back when missing or blank, and numbers when they
 * don't parse or fall outside their range. Server addresses are made to end in "/" so that
 * versionFileUrl can append the file name.
 */
#include "shell/appsettings.h"

#include "common/files.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace shell {

namespace {

// A value with a comma comes back from QSettings as a list; the settings are plain texts.
QString text(const QSettings& s, const char* key, const QString& fallback)
{
    const QVariant v = s.value(QLatin1String(key));
    // An absent key gives an invalid QVariant, so the fallback applies.
    if (!v.isValid())
        return fallback;
    const QString t =
        v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
    // A value made only of blanks counts as missing.
    return t.trimmed().isEmpty() ? fallback : t.trimmed();
}

int number(const QSettings& s, const char* key, int fallback, int minimum, int maximum)
{
    bool ok = false;
    // The value is read as text and trimmed, so blanks around the number are accepted. A
    // non-number, or a value outside [minimum, maximum], keeps the fallback; for example,
    // CheckTimeout=500 with minimum 1000 leaves the 15000 default.
    const int n = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    return ok && n >= minimum && n <= maximum ? n : fallback;
}

QString folderAddress(QString address)
{
    // An empty address stays empty, so versionFileUrl still treats it as no server.
    if (!address.isEmpty() && !address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

} // namespace

QString AppSettings::makerHost() const
{
    const QUrl url(makerWebAddress);
    return url.host().isEmpty() ? makerWebAddress : url.host();
}

QString AppSettings::versionFileUrl(int index) const
{
    // An index outside the list, or an entry left empty, yields an empty address.
    if (index < 0 || index >= updateServers.size() || updateServers.at(index).isEmpty())
        return {};
    return folderAddress(updateServers.at(index)) + QStringLiteral("updver.txt");
}

AppSettings AppSettings::builtIn()
{
    AppSettings s;
    s.updateServers = {QStringLiteral("http://update1.vestara.example/files/VRSRV1/"),
                       QStringLiteral("http://update2.vestara.example/files/VRSRV2/")};
    s.makerWebAddress = QStringLiteral("http://www.vestara.example");
    s.makerSlogan = QStringLiteral("Referensi Pajak Terpercaya");
    s.publisherWebAddress = QStringLiteral("http://www.quillon.example");
    s.publisherFullName = QStringLiteral("PT Quillon Media Perpajakan");
    return s;
}

AppSettings AppSettings::load(const QString& programFolder)
{
    AppSettings s = builtIn();
    const QString path = common::JoinPath(programFolder, QLatin1String(kAppSettingsFileName));
    if (!QFileInfo(path).isFile())
        return s;
    const QSettings ini(path, QSettings::IniFormat);
    // Each server falls back to its built-in address and gets a trailing "/". Because the list is
    // rebuilt here, it always holds exactly two entries.
    s.updateServers = {folderAddress(text(ini, "Update/Server1", s.updateServers.at(0))),
                       folderAddress(text(ini, "Update/Server2", s.updateServers.at(1)))};
    // The delay may be 0 to 600000 ms and the timeout 1000 to 120000 ms; a value outside these
    // ranges keeps the built-in one.
    s.updateCheckDelayMs = number(ini, "Update/CheckDelay", s.updateCheckDelayMs, 0, 600000);
    s.updateCheckTimeoutMs = number(ini, "Update/CheckTimeout", s.updateCheckTimeoutMs, 1000, 120000);
    s.makerWebAddress = text(ini, "Maker/WebAddress", s.makerWebAddress);
    s.makerSlogan = text(ini, "Maker/Slogan", s.makerSlogan);
    s.publisherWebAddress = text(ini, "Publisher/WebAddress", s.publisherWebAddress);
    s.publisherFullName = text(ini, "Publisher/FullName", s.publisherFullName);
    return s;
}

} // namespace shell
