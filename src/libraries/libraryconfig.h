#pragma once
// What one library window shows around its document, as data: its bars (the ribbon, keys and
// status panes of docview::WindowConfig), the catalogue toolbar, the catalogue pane(s) with their
// sizes, the display-settings key and the catalogue's small behaviours. The library frame builds a
// window from one of these; the windows differ only here and in their own commands.
//
// The presets cover every window that stands on the frame: tax court, news, articles, e-learning,
// the reference documents and the update history viewer.
#include "docview/commandids.h"
#include "docview/featuretables.h"
#include "docview/windowconfig.h"

#include <QString>
#include <vector>

namespace libraries {

// The shared command ids (docview/commandids.h) under the name the library windows use.
namespace cmd = docview::cmd;
struct DockPaneSpec
{
    int id = 0;
    QString title;
    int sideWidth = 325; // width when docked left or right; height 120 there, 200 x 210 at the top or bottom
    bool closable = true;
    bool movable = true; // may be docked on another side by the user
    bool captionBar = true;
    // At least as wide as the catalogue's visible columns at the font in use, so none is cut at
    // the pane's edge (the designs' widths were made for a smaller font).
    bool fitColumns = false;
};

enum class RowStriping
{
    None,
    EvenRowsGrey // the first, third, ... displayed rows on RGB(225, 225, 225)
};

// The bars (docview::WindowConfig) and what the library frame adds around them.
struct LibraryWindowConfig : docview::WindowConfig
{
    QString featureName; // the caption is productTitle & " - " & this (reference: the document's title)
    QString settingsKey; // the SETTING record; empty: the window keeps no display settings
    QString catalogueBarCaption; // empty: no catalogue toolbar
    QString rowCounterStart;     // the counter before the first selection ("" or "0 dari 0")
    std::vector<DockPaneSpec> panes; // empty: no catalogue pane (161 first, then 162 tabbed with it)
    int frontPane = docview::pane::Catalogue; // the tab in front when the panes form one group
    RowStriping striping = RowStriping::None;
    // The window's tables: the frame opens them before the window's loadContent() (a table that
    // cannot be opened is named and the load fails) and closes them on every path after it. No
    // tables: the window opens its own (the reference window).
    docview::FeatureTableSet tables;
    // The memo of `mainTable` that showRecord() shows ("BODYDOKUMEN"); empty: none.
    QString bodyField;
};

const LibraryWindowConfig& CourtWindowConfig();
const LibraryWindowConfig& NewsWindowConfig();
const LibraryWindowConfig& ArticleWindowConfig();
const LibraryWindowConfig& LearningWindowConfig();
const LibraryWindowConfig& ReferenceWindowConfig();
const LibraryWindowConfig& UpdateHistoryWindowConfig();

} // namespace libraries
