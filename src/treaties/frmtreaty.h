#pragma once
// The treaty library's window (`frmTreaty`): the catalogue of treaties by country (the effective
// ones, or the whole archive coloured by status), and for the selected treaty its status, dates
// and flags over its text in English or Indonesian, with the window's own find bar, zoom and
// page or full-width view. It stands on the catalogue-document window frame; what is its own is
// here: its configuration (the ribbon, the status panes), the two catalogue modes, the two
// languages, the info strip and the find bar.
#include "docview/cataloguewindow.h"
#include "treaties/treatyrecord.h"
#include "treaties/treatyrules.h"
#include "treaties/treatytables.h"

#include <QImage>

namespace commandbars {
class Control;
}
namespace docview {
class TextViewer;
}

namespace treaties {

class TreatyFindBar;
class TreatyInfoStrip;

// The treaty window as data: its bars, the catalogue pane "Katalog P3B", the display settings
// "Treaty" (with the view mode) and the three tables the opener opens.
docview::CatalogueWindowConfig TreatyWindowConfig();

class FrmTreaty : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    explicit FrmTreaty(shell::MainWindowHost* host);
    ~FrmTreaty() override;

    CatalogueMode catalogueMode() const { return m_catalogue.mode(); }
    bool englishShown() const { return m_language.englishShown(); }
    bool indonesianAvailable() const { return m_language.indonesianAvailable(); }
    bool findBarShown() const { return m_findBarShown; }
    docview::TextViewer* viewer() const { return m_viewer; }
    TreatyInfoStrip* infoStrip() const { return m_strip; }
    TreatyFindBar* findBar() const { return m_findBar; }

protected:
    void loadStarting() override;
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override;
    // The info strip, the find bar (hidden) and the text viewer, one under the other.
    docview::DocumentHalf* createDocument() override;
    bool loadContent() override;
    // Every command first gives the document the focus.
    void commandStarting(int id) override;
    bool ownCommand(int id) override;
    void ownCommandState(commandbars::Control& control) override;
    void showSelectedRecord(int row) override;

private:
    void showCatalogue(CatalogueMode mode);
    void showLanguage(TreatyLanguage language);
    void showFlag(const QByteArray& bytes);
    void showNoTreaty();

    void setFindBarShown(bool shown);
    void find(bool forward);
    void markAll();

    TreatyFields m_fields;
    TreatyCatalogue m_catalogue;
    LanguageChoice m_language;
    docview::TextViewer* m_viewer = nullptr;
    TreatyInfoStrip* m_strip = nullptr;
    TreatyFindBar* m_findBar = nullptr;
    bool m_findBarShown = false;
};

} // namespace treaties
