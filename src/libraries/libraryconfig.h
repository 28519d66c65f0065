#pragma once
// What one library window shows and does around its document, as data: a
// docview::CatalogueWindowConfig (its bars, caption, catalogue, panes, display-settings key and
// tables; the catalogue-window frame builds the window from it) and the memo its records show.
//
// The presets cover every library window: tax court, news, articles, e-learning, the reference
// documents and the update history viewer.
#include "docview/commandids.h"
#include "docview/windowconfig.h"

#include <QString>

namespace libraries {

// The shared command ids (docview/commandids.h) under the name the library windows use.
namespace cmd = docview::cmd;

struct LibraryWindowConfig : docview::CatalogueWindowConfig
{
    // The memo of `mainTable` that LibraryWindow::showRecord() shows ("BODYDOKUMEN"); empty: none.
    QString bodyField;
};

// The presets, made at each call (a window keeps its own copy).
LibraryWindowConfig CourtWindowConfig();
LibraryWindowConfig NewsWindowConfig();
LibraryWindowConfig ArticleWindowConfig();
LibraryWindowConfig LearningWindowConfig();
LibraryWindowConfig ReferenceWindowConfig();
LibraryWindowConfig UpdateHistoryWindowConfig();

} // namespace libraries
