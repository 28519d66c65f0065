#include "treaties/frmtreaty.h"

#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/textviewer.h"
#include "docview/windowbars.h"
#include "textcontrol/textcontrol.h"
#include "treaties/treatyfindbar.h"
#include "treaties/treatyinfostrip.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace treaties {

using namespace common;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

QString iconFolder()
{
    return JoinPath(ProgramFolder(), QStringLiteral("Face/icon"));
}

} // namespace

FrmTreaty::FrmTreaty(shell::MainWindowHost* host) : docview::CatalogueWindow(TreatyWindowConfig(), host)
{
    setObjectName(QStringLiteral("frmTreaty"));
    // The effective list is striped; the archive is coloured by the status's name.
    setRowColours([this](int row, const QStringList& texts) -> std::optional<QColor> {
        return RowBackground(m_catalogue.mode(), row, texts.value(2));
    });
}

FrmTreaty::~FrmTreaty() = default;

void FrmTreaty::loadStarting()
{
    m_findBarShown = false;
}

std::shared_ptr<docview::CatalogueRows> FrmTreaty::catalogueRows() const
{
    return std::make_shared<docview::RecordListRows>(md(), TreatyColumns());
}

docview::DocumentHalf* FrmTreaty::createDocument()
{
    // The client area: the info strip, the find bar (hidden), then the document.
    auto* client = new QVBoxLayout(clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    m_strip = new TreatyInfoStrip(clientArea());
    m_strip->setIndonesiaFlag(QImage(JoinPath(iconFolder(), QLatin1String(kIndonesiaFlagName))));
    client->addWidget(m_strip);
    m_findBar = new TreatyFindBar(clientArea());
    m_findBar->hide();
    client->addWidget(m_findBar);
    connect(m_findBar, &TreatyFindBar::findRequested, this, &FrmTreaty::find);
    connect(m_findBar, &TreatyFindBar::markAllRequested, this, &FrmTreaty::markAll);
    connect(m_findBar, &TreatyFindBar::closeRequested, this, [this] { setFindBarShown(false); });

    docview::TextViewerOptions options;
    options.pageCounter = docview::PageCounter::FirstVisible;
    options.footerItalic = true;
    options.findBar = false;    // the window's own find bar
    options.findBarCommand = 0; // 1008 is the window's
    options.pageSetupCommand = cmd::PageSetup;
    using docview::MenuCommand;
    options.contextMenu =
        docview::Items({MenuCommand(cmd::Copy), MenuCommand(cmd::CopyAll), MenuCommand(cmd::SelectAll),
                        MenuCommand(cmd::Print).separated(), MenuCommand(cmd::FindBar).separated()});
    m_viewer = new docview::TextViewer(&commandBars(), options, clientArea());
    m_viewer->setFindInputs({[this] { return m_findBar->text(); }, [this] { return m_findBar->matchCase(); },
                             [this] { m_findBar->focusFindBox(); }});
    connect(m_findBar, &TreatyFindBar::textChanged, m_viewer, &docview::TextViewer::resetFindPosition);
    // Enter walks the occurrences forward, one per Enter.
    connect(m_findBar, &TreatyFindBar::findBoxEntered, this, [this] { m_viewer->findFromFindBox(true); });
    m_viewer->setStatusBar(commandBars().statusBar());
    return m_viewer;
}

bool FrmTreaty::loadContent()
{
    const Result<TreatyFields> fields = TakeTreatyFields(md());
    if (!fields.ok()) {
        ReportLoadFailure(fields.error, this);
        return false;
    }
    m_fields = fields.value;
    // The opener listed the effective treaties.
    m_catalogue.reset();
    return true;
}

void FrmTreaty::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    const std::int32_t record = catalogue()->model()->recordAt(row);
    if (record <= 0 || GoToTreaty(s, record) != 0) {
        showNoTreaty();
        showCounter(row);
        return;
    }
    const TreatyRecord treaty = ReadTreaty(m_fields);
    const QString icon = StatusIconName(treaty.statusId);
    m_strip->setStatus(icon.isEmpty() ? QPixmap() : QPixmap(JoinPath(iconFolder(), icon)), treaty.statusName);
    m_strip->setDates(treaty.signedOn, treaty.effective);

    // A new selection always shows the English text.
    const TreatyBody body = ReadTreatyBody(m_fields, TreatyLanguage::English);
    m_viewer->showDocument(body.readable ? body.rtf : QByteArray());
    showFlag(treaty.flagReadable ? treaty.flag : QByteArray());
    m_language.treatySelected(treaty.indver);
    showCounter(row);
    showInfo(pane::Caption, treaty.country);
    showInfo(pane::Detail, treaty.statusName);
    commandBars().updateStates();
}

void FrmTreaty::showNoTreaty()
{
    m_strip->clear();
    m_viewer->showDocument({});
    m_language.treatySelected(0);
    showInfo(pane::Caption, QString());
    showInfo(pane::Detail, QStringLiteral("-"));
    commandBars().updateStates();
}

void FrmTreaty::showFlag(const QByteArray& bytes)
{
    // The scratch file keeps the last flag shown; the picture is decoded from the same bytes, so
    // a file that cannot be written never shows the previous country's flag.
    WriteFlagFile(md().settingsFolder, bytes);
    m_strip->setFlag(FlagPicture(bytes));
}

void FrmTreaty::showCatalogue(CatalogueMode mode)
{
    // A list that cannot be made leaves the mode and the list as they were.
    if (m_catalogue.switchTo(md(), mode) == TreatyCatalogue::Switch::Switched)
        rowsChanged();
    commandBars().updateStates();
}

void FrmTreaty::showLanguage(TreatyLanguage language)
{
    if (!m_language.wants(language))
        return;
    ModDefinition& s = md();
    const std::int32_t record = catalogue()->model()->recordAt(catalogue()->currentRow());
    if (record <= 0 || GoToRecord(s.mainTable, record) != 0)
        return;
    const TreatyBody body = ReadTreatyBody(m_fields, language);
    // The language changes only once its text is in the document.
    if (!body.readable)
        return;
    m_viewer->showDocument(body.rtf);
    m_language.shown(language);
    commandBars().updateStates();
}

// ---------------------------------------------------------------------------------------------
// The find bar

void FrmTreaty::setFindBarShown(bool shown)
{
    m_findBarShown = shown;
    m_findBar->setVisible(shown);
    if (shown)
        m_findBar->focusFindBox();
    else
        m_viewer->textControl()->setFocus();
    commandBars().updateStates();
}

void FrmTreaty::find(bool forward)
{
    m_viewer->findInDocument(forward);
}

void FrmTreaty::markAll()
{
    m_viewer->markAllOccurrences();
}

} // namespace treaties
