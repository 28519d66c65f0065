#include "libraries/librarywindow.h"

#include "commandbars/commandbars.h"
#include "commandbars/control.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/textviewer.h"
#include "docview/windowbars.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <algorithm>

namespace libraries {

using common::md;

LibraryWindow::LibraryWindow(const LibraryWindowConfig& config, shell::MainWindowHost* host)
    : CatalogueWindow(config, host), m_bodyField(config.bodyField)
{}

docview::DocumentHalf* LibraryWindow::createDocument()
{
    docview::TextViewerOptions options;
    options.pageCounter = docview::PageCounter::FirstVisible;
    options.findBarCommand = cmd::FindBarLibrary;
    options.pageSetupCommand = cmd::PageSetup;
    options.contextMenu = docview::Items(config().contextMenu);
    // The section pane (the reference window's) keeps the text the document opened with.
    options.sectionFollowsCaret = false;
    // Ctrl+F leaves the caret in the find box, so what the reader types next is what is sought.
    options.focusFindOnShow = true;
    m_viewer = new docview::TextViewer(&commandBars(), options, clientArea());
    // Only a window that lists a context menu has one; the others offer no copy or export.
    if (config().contextMenu.empty())
        disconnect(m_viewer->textControl(), &textcontrol::TextControl::contextMenuRequested, m_viewer,
                   nullptr);
    // The viewer keeps the page and section panes of a window that shows them (the reference
    // window); in the catalogue windows pane 1510 means something else or is absent.
    const auto& panes = config().statusPanes;
    if (std::any_of(panes.begin(), panes.end(), [](const auto& p) { return p.id == docview::pane::Section; }))
        m_viewer->setStatusBar(commandBars().statusBar());
    return m_viewer;
}

void LibraryWindow::tablesOpened()
{
    if (m_bodyField.isEmpty())
        return;
    common::ModDefinition& s = md();
    m_body = common::d4field(s.mainTable, m_bodyField);
    common::CodeBaseErrorPending(s.codeEngine);
}

void LibraryWindow::commandStarting(int /*id*/)
{
    clientArea()->setFocus();
    update();
}

bool LibraryWindow::ownCommand(int id)
{
    if (id == cmd::Search) {
        openSearch();
    } else if (id == cmd::Reload) {
        reload();
    } else if (id == cmd::PrintDocument || id == cmd::Print) {
        m_viewer->printDocument();
    } else if (id == cmd::FindBar) {
        // The reference window's context menu toggles the same find bar as 1636.
        if (FindCommand(config(), cmd::FindBar)) {
            m_viewer->setFindBarVisible(!m_viewer->findBarVisible());
            commandBars().updateStates();
        }
    } else if (id == cmd::Export) {
        if (FindCommand(config(), cmd::Export))
            m_viewer->exportDocument();
    } else {
        return false;
    }
    return true;
}

void LibraryWindow::ownCommandState(commandbars::Control& control)
{
    if (control.id() == cmd::FindBar)
        control.setChecked(m_viewer && m_viewer->findBarVisible());
}

void LibraryWindow::closeTables()
{
    m_body = nullptr;
    CatalogueWindow::closeTables();
}

bool LibraryWindow::showRecord(int row, std::int32_t record, const QString& info)
{
    common::ModDefinition& s = md();
    if (common::GoToRecord(s.mainTable, record) != 0) {
        s.lastResult = common::code4errorCode(s.codeEngine, 0);
        return false;
    }
    bool readable = true;
    showBody(common::ReadMemoBytes(m_body, readable));
    showCounter(row);
    showInfo(docview::pane::Caption, info);
    return true;
}

void LibraryWindow::showBody(const QByteArray& rtf, bool mark)
{
    m_viewer->showDocument(rtf);
    textcontrol::TextControl* text = m_viewer->textControl();
    const common::ModDefinition& s = md();
    const QString word = s.highlightWords.isEmpty() ? QString() : s.highlightWords.first();
    // The searched word is painted where it first occurs (letter case ignored); the find bar's
    // next search or mark-all clears it as it clears its own marks.
    if (mark && !word.isEmpty())
        text->pagedDocument()->markRange(text->pagedDocument()->find(word, 0));
    text->setCursorPosition(0);
}

} // namespace libraries
