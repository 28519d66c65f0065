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

using namespace vestara;
using docview::CatalogueColumn;
using docview::TableSlot;

namespace {

constexpr UpdateHistoryColumn kSortable[] = {UpdateHistoryColumn::Number, UpdateHistoryColumn::Name,
                                             UpdateHistoryColumn::Date, UpdateHistoryColumn::Size};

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
    return {CatalogueColumn::recordNumber(QStringLiteral("RecNo."), 50).hiddenColumn(),
            CatalogueColumn::field(QStringLiteral("No."), fit(40, "999."), TableSlot::Main, QString()).aligned(right),
            CatalogueColumn::field(QStringLiteral("File Name"), fit(90, "UPD20150601P.zip"), TableSlot::Main,
                                   QStringLiteral("NAMAFILE"))
                .aligned(centred),
            CatalogueColumn::field(QStringLiteral("Date"), fit(70, "00/00/0000"), TableSlot::Main,
                                   QStringLiteral("TGL"), docview::CellFormat::Date)
                .aligned(centred),
            CatalogueColumn::field(QStringLiteral("Size"), fit(70, "999,9 MB"), TableSlot::Main,
                                   QStringLiteral("SIZE"))
                .aligned(right)};
}

QList<docview::HeaderSortRule> FrmUpdateHistory::headerSorts() const
{
    QList<docview::HeaderSortRule> rules;
    for (const UpdateHistoryColumn c : kSortable) {
        const QString key = UpdateHistorySortKey(c);
        rules.push_back({int(c), key, key + QStringLiteral("DESC"), key + QStringLiteral("ASC")});
    }
    return rules;
}

bool FrmUpdateHistory::loadContent()
{
    ModDefinition& s = md();
    // The frame opened the history table (a missing one is named there). A history that cannot
    // be read is said over the home page; the window then does not open.
    m_notes = d4field(s.mainTable, QStringLiteral("KETERANGAN"));
    CodeBaseErrorPending(s.codeEngine);
    if (const ErrorInfo e = m_catalogue.loadAll(s, loadingProgress())) {
        closeTables();
        reportOpenFailure(e);
        return false;
    }
    catalogue()->model()->setRowReader([this](int row, std::int32_t) {
        const UpdateHistoryRow* r = m_catalogue.row(row);
        return r ? UpdateHistoryCells(*r) : QStringList();
    });
    m_whatsNewShown = false;
    if (m_catalogue.count() == 0)
        showWhatsNew(true);
    return true;
}

void FrmUpdateHistory::prepareForShow()
{
    catalogueChanged();
}

void FrmUpdateHistory::catalogueChanged()
{
    ModDefinition& s = md();
    s.recordList.clear();
    s.recordList.reserve(m_catalogue.rows().size());
    for (const UpdateHistoryRow& r : m_catalogue.rows())
        s.recordList.push_back(r.record);
    catalogue()->refresh(&s.recordList, m_catalogue.count());
}

void FrmUpdateHistory::applySort(const QString& expression)
{
    const SortExpression sort = ParseSortExpression(expression);
    for (const UpdateHistoryColumn c : kSortable)
        if (sort.key == UpdateHistorySortKey(c)) {
            m_catalogue.sortBy(c, sort.descending);
            catalogueChanged();
            return;
        }
}

void FrmUpdateHistory::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    const UpdateHistoryRow* r = m_catalogue.row(row);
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

void FrmUpdateHistory::ownCommandState(cmdbars::Control& control)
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
