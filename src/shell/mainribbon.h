#pragma once
// The main window's ribbon (system menu "&Arsip", theme menu and "User's Guide" on the tab row,
// the tabs "&Direktori", "Aplikasi &Pendukung" and "&Informasi Produk", the quick-access bar)
// and its status bar (user name 1502, company 1504, last update 1501).
#include <QString>

namespace commandbars {
class CommandBars;
}

namespace shell {

struct AppSettings;

// Ids of the status panes.
inline constexpr int kPaneUserName = 1502;
inline constexpr int kPaneCompany = 1504;
inline constexpr int kPaneLastUpdate = 1501;

// Builds the ribbon once; the web addresses and the publisher's name come from the settings.
void BuildMainRibbon(commandbars::CommandBars& bars, const AppSettings& settings);

// Shows the status bar with its three panes.
void BuildMainStatusBar(commandbars::CommandBars& bars, const QString& userName, const QString& companyName,
                        const QString& lastUpdateDate);

} // namespace shell
