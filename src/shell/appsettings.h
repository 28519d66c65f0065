#pragma once
// The program folder's settings file "vestara.ini": the addresses the program uses (the two
// update servers, the maker's and the publisher's web sites) and the texts that go with them.
// Every key has a built-in value, so a missing file or key leaves the program working.
#include <QString>
#include <QStringList>

namespace shell {

inline constexpr char kAppSettingsFileName[] = "vestara.ini";

struct AppSettings
{
    // Base addresses of update server 0 and 1, each ending in "/"; the version file is the base
    // address followed by "updver.txt".
    QStringList updateServers;
    QString makerWebAddress;          // opened by command 1037, also its caption
    QString makerSlogan;              // shown in the update pop-up
    QString publisherWebAddress;      // opened by command 1038, also its caption
    QString publisherFullName;        // named in the help texts of 1054 and 1055
    int updateCheckDelayMs = 10000;   // after the main window's first activation
    int updateCheckTimeoutMs = 15000; // the whole request, connecting included

    // The maker's host without scheme ("www.example.co.id"), as the update pop-up shows it.
    QString makerHost() const;
    // The version file's address on update server `index`; empty when there is no such server.
    QString versionFileUrl(int index = 0) const;

    static AppSettings builtIn();
    // Reads `programFolder`/vestara.ini over the built-in values.
    static AppSettings load(const QString& programFolder);
};

} // namespace shell
