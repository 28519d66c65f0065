/*
 * Runs the linked-document window. load() binds the regulation fields, and openLink() shows a
 * regulation in the DocumentPane and extends the recent list. The pane's signals route back into
 * execute(), the link lists and openLink(). The window keeps the shown ID in m_regulationId, while
 * linkedRegulationId and secondaryWindowOpen in the shared md() state mirror it for other windows.
 * closeEvent() resets both, or the destructor does when no close event ran.
 */
#include "regulations/frmdisplaylink.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "output/output.h"
#include "regulations/commandids.h"
#include "regulations/linklists.h"
#include "regulations/regulationactions.h"
#include "regulations/services.h"
#include "shell/host.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace regulations {

using namespace common;

FrmDisplayLink::FrmDisplayLink(const commandbars::IconStore* icons, QWidget* owner)
    : QWidget(owner, Qt::Window), m_icons(icons)
{
    setObjectName(QStringLiteral("frmDisplayLink"));
    setWindowTitle(QStringLiteral("Terkait"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The design size divided by 15, the same twips-to-pixel scale frmLinks uses for its minimum
    // size.
    resize(11940 / 15, 8610 / 15);
    m_pane = new DocumentPane(DocumentPane::Style::Linked, icons, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    connect(m_pane, &DocumentPane::commandRequested, this, &FrmDisplayLink::execute);
    connect(m_pane, &DocumentPane::statusLinkClicked, this, &FrmDisplayLink::hyperClick);
    // An in-text link reports its index into the pane's link list. An index outside that list is
    // ignored, and a link whose LinkTarget yields nothing opens nothing.
    connect(m_pane, &DocumentPane::linkClicked, this, [this](int index) {
        const QList<DocumentLink>& links = m_pane->links();
        if (index < 0 || index >= links.size())
            return;
        if (const auto target = LinkTarget(links[index]))
            openFromHere(*target);
    });
}

// Covers deletion without a close event, such as after a failed load(), which has already set
// secondaryWindowOpen. After closeEvent() both flags are left alone.
FrmDisplayLink::~FrmDisplayLink()
{
    if (!m_closed) {
        md().linkedRegulationId = 0;
        md().secondaryWindowOpen = false;
    }
}

bool FrmDisplayLink::load()
{
    ModDefinition& s = md();
    // Set before the field check, so a failed load leaves it true until the destructor clears it.
    s.secondaryWindowOpen = true;
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        setWindowIcon(host->featureWindowIcon());
    m_fields = RegulationFields(s.mainTable, s.lookupTable);
    CodeBaseErrorPending(s.codeEngine);
    if (!m_fields.valid()) {
        s.formLoadFailed = true;
        return false;
    }
    return true;
}

bool FrmDisplayLink::openLink(std::int32_t regulationId)
{
    ModDefinition& s = md();
    // The shared ID is set before the read. When no regulation is found it falls back to the ID
    // still shown, which is 0 before any document was opened.
    s.linkedRegulationId = regulationId;
    const RegulationSnapshot r = ReadRegulation(s, m_fields, regulationId);
    if (!r.found) {
        ShowRegulationMissing(this, QString::number(regulationId));
        s.linkedRegulationId = m_regulationId;
        return false;
    }
    m_regulationId = regulationId;
    setWindowTitle(r.title());
    m_pane->showRegulation(r);
    // Each ID enters the recent list once, in first-shown order. m_recent and m_recentCaptions
    // stay parallel, so recent entry i (command kRecentBase + i) opens m_recent[i].
    if (std::find(m_recent.begin(), m_recent.end(), regulationId) == m_recent.end()) {
        m_recent.push_back(regulationId);
        m_recentCaptions << r.title();
        m_pane->setRecentDocuments(m_recentCaptions);
    }
    return true;
}

void FrmDisplayLink::openFromHere(std::int32_t regulationId)
{
    openLink(regulationId);
}

void FrmDisplayLink::hyperClick()
{
    showList(int(LinkListKind::Status));
}

void FrmDisplayLink::showList(int kind)
{
    ShowLinkList(this, m_icons, LinkListKind(kind), m_regulationId,
                 [this](std::int32_t id) { openFromHere(id); });
}

void FrmDisplayLink::execute(int id)
{
    // Recent-document commands are matched before the switch: with three recent entries,
    // kRecentBase + 2 opens the third.
    if (id >= DocumentPane::kRecentBase && id < DocumentPane::kRecentBase + int(m_recent.size())) {
        openFromHere(m_recent[std::size_t(id - DocumentPane::kRecentBase)]);
        return;
    }
    switch (id) {
    case cmd::Attachment:
        OpenAttachment(this, m_pane->shown());
        return;
    case cmd::StatusList:
        showList(int(LinkListKind::Status));
        return;
    case cmd::HistoryList:
        showList(int(LinkListKind::History));
        return;
    case cmd::RelatedList:
        showList(int(LinkListKind::Related));
        return;
    case cmd::Print:
        output::ShowRegulationTextPreview(this, *m_pane->textView()->document());
        return;
    case cmd::ExportDocument:
        output::ShowRegulationTextExport(this, *m_pane->textView()->document());
        return;
    case cmd::AddFavoriteFromDocument:
        // The add-favourite service is optional. favoritesChanged is emitted only when the service
        // returns true.
        if (services().addFavorite) {
            if (services().addFavorite(this, m_pane->shown().number.trimmed(), m_regulationId))
                emit favoritesChanged();
        } else
            ShowServiceNotAvailable(this);
        return;
    default:
        return;
    }
}

// Clears the shared state, the pane's text and the recent lists. m_closed tells the destructor,
// which WA_DeleteOnClose runs next, that the reset is already done.
void FrmDisplayLink::closeEvent(QCloseEvent* event)
{
    // The window never refuses to close.
    ModDefinition& s = md();
    s.linkedRegulationId = 0;
    s.secondaryWindowOpen = false;
    m_pane->textView()->clearBody();
    m_recent.clear();
    m_recentCaptions.clear();
    m_closed = true;
    emit closing();
    event->accept();
}

} // namespace regulations
