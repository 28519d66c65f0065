#include "libraries/frmupdatehistory.h"

#include "commandbars/control.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/textviewer.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <QFontMetrics>
#include <algorithm>

namespace libraries {

using namespace common;
using docview::CatalogueColumn;

namespace {

// Header-click keys of the visible columns ("No.", "File Name", "Date", "Size"), from column 1.
constexpr const char* kHistorySortKeys[] = {"NO", "NAMAFILE", "TGL", "SIZE"};

} // namespace

FrmUpdateHistory::FrmUpdateHistory(shell::MainWindowHost* host)
    : LibraryWindow(UpdateHistoryWindowConfig(), host)
{
}

FrmUpdateHistory::~FrmUpdateHistory() = default;

QList<CatalogueColumn> FrmUpdateHistory::catalogueColumns() const
{
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The widths were made for an 8-point font: a column is at least as wide as a usual name,
    // a date and a size at the font in use.
    const QFontMetrics fm(font());
    const auto fit = [&fm](int designed, const char* widest) {
        return std::max(designed, fm.horizontalAdvance(QLatin1String(widest)) + 18);
    };
    return {CatalogueColumn::given(QStringLiteral("RecNo."), 50).hiddenColumn(),
            CatalogueColumn::given(QStringLiteral("No."), fit(40, "999.")).aligned(right),
            CatalogueColumn::given(QStringLiteral("File Name"), fit(90, "UPD20150601P.zip")).aligned(centred),
            CatalogueColumn::given(QStringLiteral("Date"), fit(70, "00/00/0000")).aligned(centred),
            CatalogueColumn::given(QStringLiteral("Size"), fit(70, "999,9 MB")).aligned(right)};
}

QList<docview::HeaderSortRule> FrmUpdateHistory::headerSorts() const
{
    QList<docview::HeaderSortRule> rules;
    int column = 1;
    for (const char* key : kHistorySortKeys)
        rules.push_back(docview::HeaderSortOn(column++, QLatin1String(key)));
    return rules;
}

std::shared_ptr<docview::CatalogueRows> FrmUpdateHistory::catalogueRows() const
{
    return m_catalogue;
}

bool FrmUpdateHistory::loadContent()
{
    ModDefinition& s = md();
    // The frame opened the history table (a missing one is named there). A history that cannot
    // be read is said over the home page; the window then does not open.
    m_notes = d4field(s.mainTable, QStringLiteral("KETERANGAN"));
    CodeBaseErrorPending(s.codeEngine);
    if (const ErrorInfo e = m_catalogue->loadAll(s, loadingProgress())) {
        closeTables();
        reportOpenFailure(e);
        return false;
    }
    m_whatsNewShown = false;
    if (m_catalogue->count() == 0)
        showWhatsNew(true);
    return true;
}

void FrmUpdateHistory::prepareForShow()
{
    catalogueChanged();
}

void FrmUpdateHistory::catalogueChanged()
{
    m_catalogue->publish(md());
    refreshCatalogueGrid();
}

void FrmUpdateHistory::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    const UpdateHistoryRow* r = m_catalogue->row(row);
    if (!r || s.recordCount == 0)
        return;
    if (GoToRecord(s.mainTable, r->record) != 0) {
        // The document and the counter keep what they showed.
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return;
    }
    bool readable = true;
    const QByteArray notes = ReadMemoBytes(m_notes, readable);
    CodeBaseErrorPending(s.codeEngine);
    showBody(readable ? notes : UnreadableNotesRtf(r->name));
    m_whatsNewShown = false;
    showCounter(row);
    commandBars().updateStates();
}

void FrmUpdateHistory::showWhatsNew(bool quiet)
{
    const WhatsNewDocument doc = ReadWhatsNew();
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : nullptr;
    switch (doc.state) {
    case WhatsNewDocument::State::Missing:
        if (!quiet)
            ShowMessage(QStringLiteral("File What's New on CD tidak ditemukan"), QStringLiteral("File tidak ditemukan"),
                        MessageIcon::Information, MessageButtons::Ok, parent);
        return;
    case WhatsNewDocument::State::Unreadable:
        // A file that is there but cannot be read is skipped without a word; the document and the
        // tick stay as they were, since nothing new is shown.
        return;
    case WhatsNewDocument::State::Read:
        break;
    }
    viewer()->showDocument(doc.rtf);
    // What's New is the program's own document, printed without the notes' page footer.
    viewer()->textControl()->setFooter(textcontrol::Footer());
    viewer()->textControl()->setCursorPosition(0);
    m_whatsNewShown = true;
    commandBars().updateStates();
}

bool FrmUpdateHistory::ownCommand(int id)
{
    if (id != kWhatsNewCommand)
        return false;
    showWhatsNew(false);
    return true;
}

void FrmUpdateHistory::ownCommandState(commandbars::Control& control)
{
    if (control.id() == kWhatsNewCommand)
        control.setChecked(m_whatsNewShown);
}

void FrmUpdateHistory::closeTables()
{
    m_notes = nullptr;
    LibraryWindow::closeTables();
    md().recordCount = 0;
}

} // namespace libraries
