#pragma once
// `frmDisplayLink`: the linked-document window. A modeless window owned by the regulation window
// that shows one regulation reached from another (an in-text link, a list, a comparison), with the
// same notice, links, find bar, menu, lists and attachments as the regulation window, its own
// print, export, add-favourite and copy bar, and the recent list "Dokumen Sebelumnya" of every
// regulation shown since it opened. Links clicked in it open in it.
//
// It keeps the ID it shows itself: its lists, attachments and favourites act on that ID whatever
// other windows do with `linkedRegulationId`. While it is open `secondaryWindowOpen` is true.
#include "regulations/documentpane.h"
#include "regulations/regulationrecord.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>

namespace commandbars {
class IconStore;
}

namespace regulations {

class FrmDisplayLink : public QWidget
{
    Q_OBJECT
public:
    FrmDisplayLink(const commandbars::IconStore* icons, QWidget* owner);
    ~FrmDisplayLink() override;

    // The load: false when it failed (`formLoadFailed` set); the caller then deletes it.
    bool load();

    // `OpenLink`: shows the regulation `regulationId`. False (after a message, the shown document
    // unchanged) when no regulation carries that ID.
    bool openLink(std::int32_t regulationId);
    // `HyperClick`: the notice's link opens the status list.
    void hyperClick();

    std::int32_t regulationId() const { return m_regulationId; }
    DocumentPane* document() const { return m_pane; }
    const std::vector<std::int32_t>& recentDocuments() const { return m_recent; }

    // The window's commands (its bars and menu).
    void execute(int id);

signals:
    void closing();
    // The add-favourite dialog changed FAVORITE.
    void favoritesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openFromHere(std::int32_t regulationId);
    void showList(int kind);

    const commandbars::IconStore* m_icons;
    DocumentPane* m_pane;
    RegulationFields m_fields;
    std::int32_t m_regulationId = 0;
    std::vector<std::int32_t> m_recent;
    QStringList m_recentCaptions;
    bool m_closed = false;
};

} // namespace regulations
