#pragma once
// Demo windows for the command-bar tests and screenshots: the main window's ribbon and
// status bar and the regulation window's, declared as the real windows will declare them,
// with generated icons standing in for the program's icon set.
#include "commandbars/commandbars.h"
#include "commandbars/iconstore.h"

#include <QMainWindow>
#include <memory>

namespace demo {

enum class Glyph
{
    Document,
    Globe,
    Coins,
    Court,
    News,
    Book,
    Books,
    Card,
    List,
    Form,
    Calculator,
    Help,
    Info,
    Shield,
    Back,
    Forward,
    Home,
    Gear,
    Update,
    Palette,
    Search,
    Save,
    Print,
    Compare,
    Export,
    Copy,
    Sort,
    Star,
    Folder,
    History,
    Exit,
    Navigate
};

// A drawn icon (16 and 32 px) of the glyph in the accent colour.
QIcon makeIcon(Glyph glyph, const QColor& accent);

// Icons for the main ribbon (the program's IM1) and for the document windows (IM2).
std::unique_ptr<commandbars::IconStore> mainIcons();
std::unique_ptr<commandbars::IconStore> documentIcons();

// The main window's ribbon and status bar, as the shell builds them.
void buildMainRibbon(commandbars::CommandBars& bars);
void buildMainStatusBar(commandbars::CommandBars& bars, const QString& userName, const QString& companyName,
                        const QString& lastUpdateDate);
QString lastUpdateText(const QString& lastUpdateDate);

// The regulation window's ribbon, status bar and key bindings.
void buildRegulationRibbon(commandbars::CommandBars& bars);
void buildRegulationStatusBar(commandbars::CommandBars& bars, const QString& familyName);

// A main window with the main ribbon, a stand-in home page and the status bar.
struct MainWindow
{
    std::unique_ptr<QMainWindow> window;
    commandbars::CommandBars* bars = nullptr;
    std::unique_ptr<commandbars::IconStore> icons;
    QList<int> executed; // ids the execute handler received
};
std::unique_ptr<MainWindow> makeMainWindow();

// A regulation window with its ribbon, document toolbars, notice and status bar.
std::unique_ptr<MainWindow> makeRegulationWindow();

} // namespace demo
