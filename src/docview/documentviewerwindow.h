#pragma once
// The frame of every document window (`DocumentViewerWindow`): a ribbon with its quick-access bar
// and status bar (one CommandBars), catalogue panes that dock on any side and can be closed,
// tabbed or moved, the client area on the window's page colour that shows itself 100 ms after the
// load, a progress panel for long work, and the saved display settings (pane layout, ribbon
// states and whatever the window adds) with their confirmations and messages.
//
// A window derives from it, builds its bars and panes in its load, calls loadDisplaySettings(),
// and puts its document side into clientArea(). Pane layouts are saved as the base64 text of
// QMainWindow::saveState(); a text that cannot be restored leaves the default panes.
#include "commandbars/commandbars.h"
#include "docview/displaysettings.h"

#include <QDockWidget>
#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QTimer;

namespace shell {
class PercentBar;
}

namespace docview {

// Sides as the pane commands number them.
enum PaneSide
{
    SideLeft = 0,
    SideRight = 1,
    SideTop = 2,
    SideBottom = 3
};

// A docking pane that tells when the user closes it (its close button), as opposed to being hidden
// behind another tab.
class PaneDock : public QDockWidget
{
    Q_OBJECT
public:
    PaneDock(int id, const QString& title, QWidget* parent);
    int id() const { return m_id; }

signals:
    void closedByUser(int id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_id;
};

// The window's own progress panel (a framed caption over a percent bar), centred in the window
// (or a little up and left of the centre, as a window asks).
class ProgressPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent);
    void setCaption(const QString& caption);
    QString caption() const;
    // The caption of the panel's one tab, at its top left ("Harap Tunggu ....      "); none while
    // empty.
    void setTabCaption(const QString& caption);
    QString tabCaption() const;
    void setPercent(int percent);
    int percent() const;
    shell::PercentBar* bar() const { return m_bar; }

private:
    QLabel* m_label;
    QLabel* m_tab = nullptr;
    shell::PercentBar* m_bar;
};

class DocumentViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct PaneSpec
    {
        int id = 0;
        QString title;
        QWidget* content = nullptr;
        int sideWidth = 290;  // width when docked left or right (pixels)
        bool fixed = false;   // stays where it was created: it cannot be closed or moved
        bool inFront = false; // its tab in front of the others (default: the first pane's)
    };

    explicit DocumentViewerWindow(QWidget* owner = nullptr);
    ~DocumentViewerWindow() override;

    commandbars::CommandBars& commandBars() const { return *m_bars; }

    // --- panes ---------------------------------------------------------------------------------
    // Creates the panes docked left, the later ones tabbed with the first, the first (or the one
    // marked `inFront`) in front.
    void createPanes(const QList<PaneSpec>& panes);
    PaneDock* pane(int id) const;
    // The state kept for the check marks: open (not closed) and the side it stands on.
    bool isPaneOpen(int id) const;
    int paneSide(int id) const;
    // Open pane: closes it; closed pane: opens it and brings it to the front.
    void togglePane(int id);
    // Docks the pane on the side with that side's size (left/right: its width by 120; top/bottom:
    // 200 by 210) and records the side.
    void dockPane(int id, int side);
    // Every pane docked left again, tabbed with the first, the front one in front; all open.
    void resetPanes();
    // Reads the open states and sides back from the panes.
    void readPaneStates();
    QByteArray paneLayout() const;
    bool restorePaneLayout(const QByteArray& layout);

    // --- client area ---------------------------------------------------------------------------
    // The document side (`picClient`): hidden until the show timer fires once.
    QWidget* clientArea() const { return m_client; }
    QTimer* showTimer() const { return m_showTimer; }
    // The colour around the document column: the current theme's page colour.
    QColor pageColour() const;

    ProgressPanel* progressPanel() const { return m_progress; }
    // The progress panel stands `twips` up and left of the window's centre (0, the default: on it).
    void setProgressPanelOffset(int twips);

    // --- display settings ----------------------------------------------------------------------
    void setDisplaySettingsSpec(const DisplaySettingsSpec& spec) { m_spec = spec; }
    const DisplaySettingsSpec& displaySettingsSpec() const { return m_spec; }
    // Reads and applies the record; false when SETTING could not be opened (the load then fails,
    // after a message naming the table, where it was looked for and why). The pane states are
    // read back either way.
    bool loadDisplaySettings();
    // The two commands, with their questions and messages.
    void saveDisplaySettings();
    void resetDisplaySettings();

protected:
    // What the window adds to the record: apply at load, collect before a save, defaults after a
    // reset (the frame handles the layout and the ribbon).
    virtual void applyDisplaySettings(const DisplaySettings&) {}
    virtual void collectDisplaySettings(DisplaySettings&) const {}
    virtual void restoreDisplayDefaults() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    void trackDocked(PaneDock* dock, Qt::DockWidgetArea area);
    static int sideOf(Qt::DockWidgetArea area);
    static Qt::DockWidgetArea areaOf(int side);
    void sizePane(PaneDock* dock, int side);
    PaneDock* frontPane(PaneDock* first) const;
    void placeProgressPanel();

    struct PaneState
    {
        PaneSpec spec;
        PaneDock* dock = nullptr;
        bool open = true;
        int side = SideLeft;
    };

    commandbars::CommandBars* m_bars;
    QWidget* m_host;
    QWidget* m_client;
    QTimer* m_showTimer;
    ProgressPanel* m_progress;
    int m_progressOffset = 0; // pixels up and left of the centre
    QList<PaneState> m_panes;
    DisplaySettingsSpec m_spec;
};

} // namespace docview
