/*
 * Shows the record numbers in md().linkRecordList in a catalogue grid. The row reader turns each
 * record into number, date and type text. A row change looks up that record's ID. Opening a row
 * accepts the dialog and emits openRequested. The grid reads the shared list in place, and the
 * destructor empties it.
 */
#include "regulations/frmlinks.h"

#include "common/state.h"
#include "common/tablecalls.h"
#include "regulations/catalogue.h"
#include "regulations/commandids.h"

#include <QTableView>
#include <QVBoxLayout>

namespace regulations {

using commandbars::ButtonStyle;
using commandbars::Item;
using namespace common;

FrmLinks::FrmLinks(const QString& caption, const commandbars::IconStore* icons, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLinks"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The design's 6720 x 3015 twips, widened so the bar's captions fit the program's font.
    setMinimumSize(6720 / 15, 3015 / 15);
    resize(660, 300);
    m_grid = new docview::CatalogueGrid(
        QStringLiteral("Katalog Peraturan"),
        {QStringLiteral("Nomor Dokumen"), QStringLiteral("Tanggal"), QStringLiteral("Jenis")},
        {150, 110, 180}, icons,
        {Item::button(cmd::OpenDocument, QStringLiteral("Buka Dokumen  "))
             .withStyle(ButtonStyle::IconAndCaption),
         Item::button(cmd::CloseViewer, QStringLiteral("Tutup"))
             .withStyle(ButtonStyle::IconAndCaption)
             .separated()},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The field handles are looked up once and captured by value in the row reader.
    ModDefinition& s = md();
    FieldHandle number = d4field(s.mainTable, QStringLiteral("NOMORDOKUMEN"));
    FieldHandle date = d4field(s.mainTable, QStringLiteral("TGL"));
    FieldHandle desc = d4field(s.lookupTable, QStringLiteral("DESC"));
    CodeBaseErrorPending(s.codeEngine);
    // A row whose record cannot be reached reads as an empty list. relate4doAll moves the related
    // lookup table along, so DESC belongs to the same record.
    m_grid->model()->setRowReader([number, date, desc](int, std::int32_t record) -> QStringList {
        ModDefinition& st = md();
        if (GoToRecord(st.mainTable, record) != 0) {
            CodeBaseErrorPending(st.codeEngine);
            return {};
        }
        relate4doAll(st.mainRelation);
        return {TrimRight(ReadFieldText(number)), FormatDate(ReadFieldText(date)),
                TrimRight(ReadFieldText(desc))};
    });
    connect(m_grid, &docview::CatalogueGrid::currentRowChanged, this, &FrmLinks::onRowChanged);
    connect(m_grid, &docview::CatalogueGrid::rowActivated, this, [this] { openSelected(); });
    connect(m_grid, &docview::CatalogueGrid::commandRequested, this, [this](int id) {
        if (id == cmd::OpenDocument)
            openSelected();
        else if (id == cmd::CloseViewer)
            reject();
    });
    // The row count is the size of linkRecordList at construction, and the grid keeps a pointer to
    // that shared list.
    m_grid->refresh(&s.linkRecordList, int(s.linkRecordList.size()));
}

FrmLinks::~FrmLinks()
{
    md().linkRecordList.clear();
}

void FrmLinks::onRowChanged(int row)
{
    ModDefinition& s = md();
    // Reset first, so a row with no record (0 or less) or a failed move leaves no ID to open. The
    // cached regulationIdField is used when set; otherwise the ID field is looked up.
    m_selectedId = 0;
    const std::int32_t record = m_grid->model()->recordAt(row);
    if (record > 0 && GoToRecord(s.mainTable, record) == 0)
        m_selectedId =
            f4long(s.regulationIdField ? s.regulationIdField : d4field(s.mainTable, QStringLiteral("ID")));
    CodeBaseErrorPending(s.codeEngine);
    const int total = m_grid->model()->rowCount();
    // Row 0 of 5 gives 1 dari 5. No current row (-1) blanks the counter.
    m_grid->setCounter(row < 0 ? QString() : QStringLiteral("%1 dari %2").arg(row + 1).arg(total));
}

void FrmLinks::openSelected()
{
    // The ID is taken before accept(). openRequested is emitted after the dialog has closed, and
    // only for a positive ID.
    const std::int32_t id = m_selectedId;
    accept();
    if (id > 0)
        emit openRequested(id);
}

} // namespace regulations
