/*
 * Checks the theme manager: its fixed table of eight themes and their command ids, loading each
 * styles file into a palette and applying it to the application, falling back to the built-in look
 * when files are missing or a value is bad, and the parsers for section files and fills. The demo
 * windows are then used to check that the bars repaint and that the theme menu's tick follows a
 * switch. Tests that change the theme hold a ThemeGuard, so the next test starts from theme 0 read
 * from the real Styles folder. The screenshot test runs only when an environment variable is set.
 */
#include "commandbars/buttons.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "demo.h"
#include "testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using commandbars::ThemeManager;

namespace {

// Uses the binary folder that testsupport reports and falls back to the running executable's
// folder when that is empty; the themes' files are looked up in its Styles subfolder.
QString stylesFolder()
{
    const QString bin =
        testsupport::binDir().isEmpty() ? QCoreApplication::applicationDirPath() : testsupport::binDir();
    return bin + QStringLiteral("/Styles");
}

// Restores the built-in look after a test that changes the theme.
struct ThemeGuard
{
    // Points the manager at the real styles folder on entry, so a folder that an earlier test
    // redirected to cannot carry over into this one.
    ThemeGuard() { ThemeManager::instance().setStylesFolder(stylesFolder()); }
    // Resets the folder before applying theme 0. A test may have pointed the manager at a
    // temporary folder that is already deleted by the time the guard is destroyed, so theme 0 must
    // be read from the real files instead.
    ~ThemeGuard()
    {
        ThemeManager::instance().setStylesFolder(stylesFolder());
        ThemeManager::instance().apply(0);
    }
};

} // namespace

TEST(Themes, TableOfThemesAndCommands)
{
    // Command ids are not in theme order: 2892 maps to theme 1 and 2891 to theme 2. 2895 belongs
    // to no theme, so the lookup gives -1.
    ASSERT_EQ(ThemeManager::themes().size(), 8);
    EXPECT_EQ(ThemeManager::themeForCommand(2890), 0);
    EXPECT_EQ(ThemeManager::themeForCommand(2892), 1); // Black is 1, Silver 2 for the 2007 styles
    EXPECT_EQ(ThemeManager::themeForCommand(2891), 2);
    EXPECT_EQ(ThemeManager::themeForCommand(2898), 6);
    EXPECT_EQ(ThemeManager::themeForCommand(2897), 7);
    EXPECT_EQ(ThemeManager::themeForCommand(2895), -1);
    EXPECT_EQ(ThemeManager::commandForTheme(4), 2894);
    // The menu lists the eight theme commands in ascending id order without 2895, so index 5 holds
    // id 2896, whose caption is checked.
    const QList<commandbars::Item> menu = ThemeManager::menuItems();
    QList<int> ids;
    for (const commandbars::Item& i : menu)
        ids << i.id;
    EXPECT_EQ(ids, (QList<int>{2890, 2891, 2892, 2893, 2894, 2896, 2897, 2898}));
    EXPECT_EQ(menu[5].caption, "Office 2010 Blue");
}

TEST(Themes, EveryStylesFileIsReadAndEveryThemeLooksDifferent)
{
    ThemeGuard guard;
    // Expected page colours by theme number. Themes 0 and 5, 1 and 6, and 2 and 7 share a page
    // colour, which is why distinctness is tested on the frame, panel, app-button and hover
    // colours instead.
    const QColor pages[] = {QColor(186, 206, 230), QColor(89, 89, 89),    QColor(226, 232, 232),
                            QColor(175, 182, 200), QColor(197, 207, 223), QColor(186, 206, 230),
                            QColor(89, 89, 89),    QColor(226, 232, 232)};
    QSet<QString> looks;
    QSet<QString> windowColours;
    // For each theme, load must report no error, take its name from the theme table, leave no "@{"
    // in the style sheet and include QMenu rules. apply must then install that same window colour
    // and style sheet on the application.
    for (int n = 0; n < 8; ++n) {
        QString error;
        const commandbars::ThemePalette t = ThemeManager::instance().load(n, &error);
        EXPECT_TRUE(error.isEmpty()) << n << ": " << error.toStdString();
        EXPECT_EQ(t.name, ThemeManager::themes()[n].caption) << n;
        EXPECT_EQ(t.pageColor, pages[n]) << n;
        EXPECT_FALSE(t.styleSheet.contains(QLatin1String("@{"))) << n;
        EXPECT_TRUE(t.styleSheet.contains(QLatin1String("QMenu"))) << n;
        // Joining four top colours into one key makes two themes count as different when any one
        // of them differs.
        looks.insert(t.frame.top.name() + t.panel.top.name() + t.appButton.top.name() + t.hover.top.name());
        windowColours.insert(t.palette.color(QPalette::Window).name());

        ASSERT_TRUE(ThemeManager::instance().apply(n)) << n;
        EXPECT_EQ(ThemeManager::instance().current(), n);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), t.palette.color(QPalette::Window)) << n;
        EXPECT_EQ(qApp->styleSheet(), t.styleSheet) << n;
        ASSERT_TRUE(ThemeManager::instance().pageColor(n).has_value());
        EXPECT_EQ(*ThemeManager::instance().pageColor(n), pages[n]);
    }
    // All eight combined keys must differ. Six distinct window colours are enough, so some themes
    // may share one.
    EXPECT_EQ(looks.size(), 8);
    EXPECT_GE(windowColours.size(), 6);
    // pageColor gives no value outside 0..7.
    EXPECT_FALSE(ThemeManager::instance().pageColor(8).has_value());
    EXPECT_FALSE(ThemeManager::instance().pageColor(-1).has_value());
}

TEST(Themes, MissingFilesFallBackToTheBuiltInLook)
{
    ThemeGuard guard;
    QTemporaryDir empty;
    ThemeManager::instance().setStylesFolder(empty.path());
    QSignalSpy spy(&ThemeManager::instance(), &ThemeManager::themeChanged);
    // With no files, apply(6) returns false but still emits themeChanged once. The active palette
    // is then the built-in look, compared here with what load(0) gives from the same empty folder.
    EXPECT_FALSE(ThemeManager::instance().apply(6));
    EXPECT_EQ(spy.count(), 1);
    const commandbars::ThemePalette builtin = ThemeManager::instance().load(0);
    EXPECT_EQ(ThemeManager::instance().palette().frame.top, builtin.frame.top);
    // The page colour still follows the chosen theme number.
    EXPECT_EQ(*ThemeManager::instance().pageColor(6), QColor(89, 89, 89));

    // A section file with one bad value keeps the rest of the theme.
    QFile::copy(stylesFolder() + QStringLiteral("/Office2010.dll"),
                empty.filePath(QStringLiteral("Office2010.dll")));
    // The copied .dll and this hand-written .ini make theme 5 loadable. The .ini gives Frame a
    // two-colour fill and Panel an unparsable value.
    QFile ini(empty.filePath(QStringLiteral("Office2010Blue.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Ribbon]\nFrame = #102030 > #405060\nPanel = not-a-colour\n");
    ini.close();
    QString error;
    // Loading keeps Frame from the file and the built-in Panel colour, and names the bad key as
    // section.key in the error text.
    const commandbars::ThemePalette t = ThemeManager::instance().load(5, &error);
    EXPECT_EQ(t.frame.top, QColor("#102030"));
    EXPECT_EQ(t.frame.bottom, QColor("#405060"));
    EXPECT_EQ(t.panel.top, builtin.panel.top);
    EXPECT_TRUE(error.contains(QLatin1String("Ribbon.Panel"))) << error.toStdString();
}

TEST(Themes, IniAndFillParsing)
{
    // Lines starting with ';' or '#' are skipped, text after " ;" is dropped, and keys and values
    // are trimmed and prefixed by their section. "bad line" has no '=' and is skipped, so three
    // entries remain, and "#aabbcc" keeps its '#'.
    const auto v = ThemeManager::parseIni(QStringLiteral(
        "; comment\n[A]\nKey = #aabbcc ; trailing\n# note\nB=1, 2, 3\n[C]\n x = y \nbad line\n"));
    EXPECT_EQ(v.value("A.Key"), "#aabbcc");
    EXPECT_EQ(v.value("A.B"), "1, 2, 3");
    EXPECT_EQ(v.value("C.x"), "y");
    EXPECT_EQ(v.size(), 3);
    // A fill is one colour, given as #rgb, #rrggbb, three 0-255 components or a colour name, or
    // two colours joined by '>' for top and bottom. A single colour leaves bottom invalid.
    // Out-of-range components, five hex digits, three colours or empty text give no value.
    struct Case
    {
        const char* text;
        bool ok;
        QColor top;
        QColor bottom;
    } cases[] = {
        {"#ff0000", true, QColor(255, 0, 0), QColor()},
        {"10, 20, 30", true, QColor(10, 20, 30), QColor()},
        {"#fff > #000", true, QColor(255, 255, 255), QColor(0, 0, 0)},
        {"white", true, QColor(Qt::white), QColor()},
        {"300, 0, 0", false, {}, {}},
        {"#12345", false, {}, {}},
        {"#fff > #000 > #111", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto f = commandbars::Fill::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(f.has_value(), c.ok) << c.text;
        // Colours are compared only when both the parse and the case expect a value, so a
        // mismatched case never dereferences an empty optional.
        if (f && c.ok) {
            EXPECT_EQ(f->top, c.top) << c.text;
            EXPECT_EQ(f->bottom, c.bottom) << c.text;
        }
    }
}

TEST(Themes, BarsRepaintInTheNewColours)
{
    ThemeGuard guard;
    auto mw = demo::makeMainWindow();
    mw->window->resize(1200, 500);
    mw->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mw->window.get(), testsupport::kEventWaitMs));
    // Samples a pixel 300 px from the right edge at y=40, taken as the tab row past the last tab,
    // so it shows the frame colour rather than a control.
    auto frameColour = [&] {
        const QImage img = mw->window->grab().toImage();
        return img.pixelColor(img.width() - 300, 40); // tab row, right of the tabs
    };
    ThemeManager::instance().apply(0);
    const QColor light = frameColour();
    // The theme command from the ribbon's own menu switches the look.
    ASSERT_TRUE(mw->bars->execute(2898));
    EXPECT_EQ(ThemeManager::instance().current(), 6);
    const QColor dark = frameColour();
    EXPECT_GT(light.lightness() - dark.lightness(), 100)
        << light.name().toStdString() << " " << dark.name().toStdString();
    // The theme menu's tick follows the current theme.
    mw->bars->updateStates();
    // Once the states are updated, each control whose id maps to a theme is checked only if it is
    // 2898, so only one theme entry carries a tick.
    for (commandbars::Control* c : mw->bars->controls()) {
        if (ThemeManager::themeForCommand(c->id()) >= 0) {
            EXPECT_EQ(c->isChecked(), c->id() == 2898) << c->id();
        }
    }
}

TEST(Themes, Screenshots)
{
    ThemeGuard guard;
    // Skipped unless the environment variable is set.
    const char* dir = getenv("VESTARA_SCREENSHOTS");
    if (!dir)
        GTEST_SKIP() << "VESTARA_SCREENSHOTS not set";
    auto main = demo::makeMainWindow();
    auto reg = demo::makeRegulationWindow();
    main->window->resize(1366, 420);
    reg->window->resize(1366, 560);
    main->window->show();
    reg->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window.get(), testsupport::kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reg->window.get(), testsupport::kEventWaitMs));
    // No hover highlight in the pictures (offscreen, the pointer rests at the origin).
    QCursor::setPos(5000, 5000);
    // Buttons may already carry the under-mouse flag. Clearing it on every bar button of both
    // windows keeps hover highlighting out of the pictures.
    for (QWidget* w : {static_cast<QWidget*>(main->window.get()), static_cast<QWidget*>(reg->window.get())}) {
        for (commandbars::BarButton* b : w->findChildren<commandbars::BarButton*>())
            b->setAttribute(Qt::WA_UnderMouse, false);
    }
    // One picture per theme and window. processEvents lets the theme change repaint, and
    // updateStates refreshes the main ribbon's control states before the grab.
    for (int n = 0; n < 8; ++n) {
        ThemeManager::instance().apply(n);
        QCoreApplication::processEvents();
        main->bars->updateStates();
        testsupport::screenshot(main->window.get(), QStringLiteral("ribbon-main-theme%1").arg(n));
        testsupport::screenshot(reg->window.get(), QStringLiteral("ribbon-regulation-theme%1").arg(n));
    }
    // Menus: the system menu with its large icons and a drop-down with "&&" captions.
    for (int n : {0, 5, 6}) {
        ThemeManager::instance().apply(n);
        // The system menu is popped up near the main window's top-left corner, grabbed, then
        // closed before the next theme is applied.
        QMenu* system = main->bars->ribbon()->systemMenu();
        system->popup(main->window->mapToGlobal(QPoint(5, 60)));
        QCoreApplication::processEvents();
        testsupport::screenshot(system, QStringLiteral("menu-system-theme%1").arg(n));
        system->close();
        for (commandbars::BarButton* b : main->window->findChildren<commandbars::BarButton*>()) {
            // Each bar button for command 1019 that has a menu is popped up and grabbed. If
            // several match, each writes to the same picture name.
            if (b->control() && b->control()->id() == 1019 && b->menu()) {
                b->menu()->popup(main->window->mapToGlobal(QPoint(900, 150)));
                QCoreApplication::processEvents();
                testsupport::screenshot(b->menu(), QStringLiteral("menu-dropdown-theme%1").arg(n));
                b->menu()->close();
            }
        }
    }
    // Two last layouts under theme 5: tab 1 with the quick access bar below the ribbon, then tab 2
    // with the bar back above and the ribbon minimized.
    ThemeManager::instance().apply(5);
    main->bars->ribbon()->setCurrentTab(1);
    main->bars->ribbon()->setQuickAccessBelow(true);
    QCoreApplication::processEvents();
    testsupport::screenshot(main->window.get(), QStringLiteral("ribbon-main-tab1-qat-below"));
    main->bars->ribbon()->setCurrentTab(2);
    main->bars->ribbon()->setQuickAccessBelow(false);
    main->bars->ribbon()->setMinimized(true);
    QCoreApplication::processEvents();
    testsupport::screenshot(main->window.get(), QStringLiteral("ribbon-main-minimized"));
}
