/*
 * Lets the user pick the regulation to set beside compareBaseTitle. load() builds a help panel,
 * five source options, a criteria group, a candidate grid and the buttons, then lists the whole
 * catalogue. chooseSource() and search() fill m_rows with record numbers, mirror them into
 * md().linkRecordList and refresh the grid, which reads each row through m_reader. rowChanged()
 * turns the current row into m_selectedId. openChosenDocument() reads that document, stores its ID
 * in linkedRegulationId, emits documentOpened and accepts. The number field is filtered and
 * clamped by eventFilter(), validateNumber() and stepNumber().
 */
#include "regulations/frmopensanding.h"

#include "commandbars/iconstore.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "regulations/commandids.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace regulations {

using namespace common;

namespace {

// Upper bound of the number field, applied by validateNumber() and stepNumber().
constexpr int kNumberMax = 100000;
// 2685 twips: the help panel's width.
constexpr int kHintWidth = 179;

const commandbars::IconStore& icons()
{
    return shell::DialogIcons();
}

QIcon icon(int id)
{
    return icons().icon(id);
}

// Wraps help text in a bold, red, underlined Run element of the help markup.
QString red(const QString& text)
{
    return QStringLiteral("<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>") + text +
           QStringLiteral("</Run>");
}

} // namespace

// The chooser's help page. The base title is HTML-escaped before it goes into the description.
QString FrmOpenSanding::HelpMarkup(const QString& baseTitle)
{
    return shell::hint::HelpPage(
        QStringLiteral("Buka Dokumen Persandingan"),
        QStringLiteral("Digunakan untuk mengambil dokumen untuk disandingkan dengan ") +
            baseTitle.toHtmlEscaped() + QStringLiteral("."),
        {shell::hint::Tip(
             QStringLiteral("Anda dapat menampilkan daftar peraturan di Tabel dengan memilih salah "
                            "satu dari opsi yang tersedia kemudian pilih dokumen yang ingin "
                            "disandingkan diikuti dengan meng-klik tombol ") +
                 red(QStringLiteral("Buka Dokumen")) + QStringLiteral("."),
             false),
         shell::hint::Tip(QStringLiteral("Untuk melakukan pencarian dokumen Anda dapat memilih opsi ") +
                              red(QStringLiteral("Tampilkan Daftar Berdasarkan Hasil Pencarian")) +
                              QStringLiteral(" kemudian tentukan kriteria pencarian diikuti dengan meng-klik "
                                             "tombol ") +
                              red(QStringLiteral("Cari")) + QStringLiteral(". "),
                          true)});
}

// Only the window is set up here. Every widget is built in load(), which must run before the
// dialog is used.
FrmOpenSanding::FrmOpenSanding(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmOpenSanding"));
    setWindowTitle(QStringLiteral("Buka Dokumen Persandingan"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
}

FrmOpenSanding::~FrmOpenSanding()
{
    // showList() copies the rows into the shared list, so the list is emptied when the chooser
    // goes away.
    md().linkRecordList.clear();
}

QRadioButton* FrmOpenSanding::option(ChooserSource source) const
{
    return m_options[int(source)];
}

bool FrmOpenSanding::load()
{
    ModDefinition& s = md();
    // Both tables must be open before anything is built. Otherwise formLoadFailed is set, the
    // error is reported and no widget is created.
    if (!s.mainTable || !s.lookupTable) {
        s.formLoadFailed = true;
        ReportError(makeError(err::TableOpen, QStringLiteral("Tabel peraturan belum dibuka.")), this);
        return false;
    }
    // Every grid row and every selected ID comes from this reader. The grid's row reader falls
    // back to an empty row when it is absent.
    m_reader = std::make_unique<ChooserRowReader>(s);

    // The help panel at the left.
    m_hints = new shell::HintPanel(this);
    m_hints->setObjectName(QStringLiteral("LabelMarkup"));
    m_hints->setIconStore(&icons());
    m_hints->setPages({HelpMarkup(s.compareBaseTitle)});
    m_hints->setFixedWidth(kHintWidth);

    // The tab page with everything else.
    m_tab = new QFrame(this);
    m_tab->setObjectName(QStringLiteral("TabControl1"));
    static_cast<QFrame*>(m_tab)->setFrameShape(QFrame::StyledPanel);
    auto* page = new QVBoxLayout(m_tab);
    page->setContentsMargins(10, 8, 10, 10);
    page->setSpacing(8);

    m_title = new QLabel(s.compareBaseTitle, m_tab);
    m_title->setObjectName(QStringLiteral("lblPeraturan"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    page->addWidget(m_title);

    auto* list = new QGroupBox(QStringLiteral("Daftar Peraturan"), m_tab);
    list->setObjectName(QStringLiteral("GBList"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setSpacing(3);
    // Each option is stored at the index of its source, so option() finds it by enum whatever the
    // table's order. A click routes to chooseSource().
    const struct
    {
        ChooserSource source;
        const char* name;
        const char* caption;
    } options[] = {
        {ChooserSource::Catalogue, "OptLain", "Tampilkan Seluruh Daftar Peraturan"},
        {ChooserSource::Status, "OptStatus", "Tampilkan Daftar dari Status Peraturan"},
        {ChooserSource::History, "OptRiwayat", "Tampilkan Daftar dari Riwayat Peraturan"},
        {ChooserSource::Related, "OptTerkait", "Tampilkan Daftar dari Daftar Peraturan Terkait"},
        {ChooserSource::Search, "OptCari", "Tampilkan Daftar Berdasarkan Hasil Pencarian"},
    };
    for (const auto& o : options) {
        auto* radio = new QRadioButton(QString::fromLatin1(o.caption), list);
        radio->setObjectName(QString::fromLatin1(o.name));
        m_options[int(o.source)] = radio;
        listLayout->addWidget(radio);
        const ChooserSource source = o.source;
        connect(radio, &QRadioButton::clicked, this, [this, source] { chooseSource(source); });
    }
    // The catalogue is the starting source, matching the chooseSource() call at the end of load().
    m_options[int(ChooserSource::Catalogue)]->setChecked(true);

    m_criteria = new QGroupBox(QStringLiteral("Kriteria"), list);
    m_criteria->setObjectName(QStringLiteral("GBTanggal"));
    auto* form = new QFormLayout(m_criteria);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(5);
    m_type = new QComboBox(m_criteria);
    m_type->setObjectName(QStringLiteral("CBJenis"));
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_type->setMinimumContentsLength(24);
    m_year = new QComboBox(m_criteria);
    m_year->setObjectName(QStringLiteral("CbTh"));
    m_year->setMinimumContentsLength(6);
    // The number starts at 0. Its key, focus-in and focus-out events go through eventFilter().
    m_number = new QLineEdit(QStringLiteral("0"), m_criteria);
    m_number->setObjectName(QStringLiteral("txtNo1"));
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_number->setFixedWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    m_number->installEventFilter(this);
    m_up = new QToolButton(m_criteria);
    m_up->setObjectName(QStringLiteral("UpDown1Up"));
    m_up->setArrowType(Qt::UpArrow);
    // Holding an arrow down repeats its step.
    m_up->setAutoRepeat(true);
    m_down = new QToolButton(m_criteria);
    m_down->setObjectName(QStringLiteral("UpDown1Down"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    // Each arrow is half the field's height, so the two stacked arrows together match it.
    const int arrow = m_number->sizeHint().height() / 2;
    for (QToolButton* b : {m_up, m_down})
        b->setFixedSize(arrow + 6, arrow);
    connect(m_up, &QToolButton::clicked, this, [this] { stepNumber(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepNumber(-1); });
    auto* updown = new QVBoxLayout;
    updown->setSpacing(0);
    updown->addWidget(m_up);
    updown->addWidget(m_down);
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(1);
    numberRow->addWidget(m_number);
    numberRow->addLayout(updown);
    numberRow->addStretch(1);
    m_search = new QPushButton(QStringLiteral("Cari"), m_criteria);
    m_search->setObjectName(QStringLiteral("cmdOK"));
    m_search->setIcon(icon(cmd::NextSearch));
    // Not auto-default, so Enter triggers the default button, Buka Dokumen, rather than the
    // search.
    m_search->setAutoDefault(false);
    numberRow->addWidget(m_search);
    connect(m_search, &QPushButton::clicked, this, &FrmOpenSanding::search);
    auto* l7 = new QLabel(QStringLiteral("Jenis Dokumen :"), m_criteria);
    l7->setObjectName(QStringLiteral("Label7"));
    auto* l1 = new QLabel(QStringLiteral("Tahun :"), m_criteria);
    l1->setObjectName(QStringLiteral("Label1"));
    auto* l2 = new QLabel(QStringLiteral("Nomor :"), m_criteria);
    l2->setObjectName(QStringLiteral("Label2"));
    form->addRow(l7, m_type);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(m_year);
    yearRow->addStretch(1);
    form->addRow(l1, yearRow);
    form->addRow(l2, numberRow);
    listLayout->addWidget(m_criteria);
    page->addWidget(list);

    // The grid of candidates with its bar.
    m_grid = new docview::CatalogueGrid(
        QStringLiteral("Katalog Peraturan"),
        {QStringLiteral("Nomor Dokumen"), QStringLiteral("Tanggal"), QStringLiteral("Jenis")}, {150, 80, 170},
        &icons(), {}, m_tab);
    m_grid->setMinimumHeight(200);
    // Rows are read from m_reader by record number.
    m_grid->model()->setRowReader(
        [this](int, std::int32_t record) { return m_reader ? m_reader->row(record) : QStringList(); });
    connect(m_grid, &docview::CatalogueGrid::currentRowChanged, this, &FrmOpenSanding::rowChanged);
    // Activating a row opens it like the Buka Dokumen button.
    connect(m_grid, &docview::CatalogueGrid::rowActivated, this, [this](int) { openChosenDocument(); });
    page->addWidget(m_grid, 1);

    m_hintButton = new shell::HintToggleButton(shell::HintToggleButton::Side::Left, m_tab);
    m_hintButton->setObjectName(QStringLiteral("cmdshow"));
    m_hintButton->setIconStore(&icons());
    m_hintButton->setAutoDefault(false);
    connect(m_hintButton, &shell::HintToggleButton::toggled, this, &FrmOpenSanding::toggleHints);
    m_open = new QPushButton(QStringLiteral("Buka Dokumen"), m_tab);
    m_open->setObjectName(QStringLiteral("cmdOpen"));
    m_open->setIcon(icon(cmd::OpenDocument));
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, &FrmOpenSanding::openChosenDocument);
    m_close = new QPushButton(QStringLiteral("Batal"), m_tab);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setIcon(icon(cmd::CloseViewer));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {static_cast<QPushButton*>(m_hintButton), m_open, m_close})
        b->setMinimumWidth(96);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_hintButton);
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);
    page->addLayout(buttons);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(m_hints);
    outer->addWidget(m_tab, 1);
    // With a fixed-size constraint the dialog always takes the layout's size hint, which lets
    // toggleHints() grow or shrink it through adjustSize().
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_tab->setMinimumWidth(452);
    // The width the help panel takes, including the spacing beside it.
    m_hintWidth = kHintWidth + outer->spacing();

    // Starts with the criteria disabled and the full catalogue listed.
    setCriteriaEnabled(false);
    chooseSource(ChooserSource::Catalogue);
    return true;
}

void FrmOpenSanding::setCriteriaEnabled(bool enabled)
{
    // The group box, its labels, combos, number field, arrows and "Cari" go together.
    m_criteria->setEnabled(enabled);
}

void FrmOpenSanding::chooseSource(ChooserSource source)
{
    ModDefinition& s = md();
    m_source = source;
    // Checks the matching radio when the source is chosen from code, so the options and m_source
    // agree. After a click the radio is already checked.
    if (QRadioButton* radio = option(source); radio && !radio->isChecked())
        radio->setChecked(true);
    switch (source) {
    case ChooserSource::Catalogue:
        setCriteriaEnabled(false);
        showList(ListCatalogue(s).records);
        m_grid->view()->setFocus();
        return;
    case ChooserSource::Status:
    case ChooserSource::History:
    case ChooserSource::Related:
        setCriteriaEnabled(false);
        // The status, history and related lists are those of the regulation in shownRegulationId.
        showList(ListLinked(s, source, s.shownRegulationId).records);
        m_grid->view()->setFocus();
        return;
    case ChooserSource::Search:
        setCriteriaEnabled(true);
        showEmpty();
        // The type and year combos are filled the first time search is picked. Later picks reset
        // type and year to their first entries and the number to 0. In both cases the grid starts
        // empty.
        if (!m_criteriaFilled) {
            fillSearchCombos();
            m_criteriaFilled = true;
        } else {
            m_type->setCurrentIndex(0);
            m_year->setCurrentIndex(0);
            m_number->setText(QStringLiteral("0"));
        }
        m_type->setFocus();
        return;
    }
}

void FrmOpenSanding::fillSearchCombos()
{
    m_type->clear();
    m_typeIds.clear();
    for (const TypeChoice& t : ChooserTypes(md())) {
        m_type->addItem(t.name);
        m_typeIds.push_back(t.id);
    }
    m_type->setCurrentIndex(0);
    m_year->clear();
    m_year->addItems(ChooserYears(md().newestYear));
    m_year->setCurrentIndex(0);
}

void FrmOpenSanding::search()
{
    if (!validateNumber())
        return;
    ChooserCriteria c;
    const int type = m_type->currentIndex();
    // Index 0 of type or year leaves that criterion unset, and the type index is also checked
    // against m_typeIds. The number is passed as the field reads after validation.
    if (type > 0 && type < int(m_typeIds.size()))
        c.typeId = m_typeIds[std::size_t(type)];
    if (m_year->currentIndex() > 0)
        c.year = m_year->currentText().toInt();
    c.number = m_number->text().trimmed().toInt();
    std::vector<std::int32_t> rows = ListSearch(md(), c).records;
    if (rows.empty())
        showEmpty();
    else
        showList(std::move(rows));
}

void FrmOpenSanding::showList(std::vector<std::int32_t> records)
{
    // An empty list goes to showEmpty() so the counter and the Open button agree.
    if (records.empty()) {
        showEmpty();
        return;
    }
    // m_rows owns the records the grid points at, and the shared linkRecordList gets a copy.
    m_rows = std::move(records);
    md().linkRecordList = m_rows;
    m_grid->refresh(&m_rows, int(m_rows.size()));
    m_open->setEnabled(true);
}

// Clears both lists and the selection, disables opening and shows 0 dari 0 on the counter.
void FrmOpenSanding::showEmpty()
{
    m_rows.clear();
    md().linkRecordList.clear();
    m_grid->refresh(&m_rows, 0);
    m_selectedId = 0;
    m_open->setEnabled(false);
    m_grid->setCounter(QStringLiteral("0 dari 0"));
}

void FrmOpenSanding::rowChanged(int row)
{
    if (row < 0 || row >= int(m_rows.size())) {
        m_selectedId = 0;
        m_grid->setCounter(QStringLiteral("0 dari 0"));
        m_open->setEnabled(false);
        return;
    }
    // For row 2 of 7, the ID comes from m_rows[2] and the counter reads 3 dari 7. Buka Dokumen
    // stays disabled when the reader finds no ID.
    m_selectedId = m_reader ? m_reader->idOf(m_rows[std::size_t(row)]) : 0;
    m_grid->setCounter(QStringLiteral("%1 dari %2").arg(row + 1).arg(m_rows.size()));
    m_open->setEnabled(m_selectedId != 0);
}

void FrmOpenSanding::openChosenDocument()
{
    // With no selection, or when the document can no longer be read, the dialog stays open and
    // nothing is reported.
    if (m_selectedId == 0)
        return;
    const ChosenDocument chosen = ReadChosenDocument(md(), m_selectedId);
    if (!chosen.found)
        return;
    // linkedRegulationId is set before documentOpened, so receivers already see the chosen ID.
    md().linkedRegulationId = chosen.id;
    emit documentOpened(chosen);
    accept();
}

// ---------------------------------------------------------------------------------------------
// The number field: digits only, the whole text selected on entry, checked on leaving.

bool FrmOpenSanding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number) {
        switch (event->type()) {
        // Up and Down step the number and are consumed. Keys that produce no text or a control
        // character, such as Backspace or Tab, pass through. Any other non-digit beeps and is
        // dropped.
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool control = text.isEmpty() || text.at(0).unicode() < 32;
            const bool digit =
                text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                stepNumber(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
            if (!control && !digit) {
                QApplication::beep();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // Selecting is deferred to the event loop so it runs after the focus event has been
            // handled.
            QTimer::singleShot(0, m_number, [this] { m_number->selectAll(); });
            break;
        case QEvent::FocusOut:
            // Leaving the field for a popup, such as a context menu, does not validate.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                validateNumber();
            break;
        default:
            break;
        }
    }
    // Only the keys consumed above stop here, so the field still handles every other event.
    return QDialog::eventFilter(watched, event);
}

bool FrmOpenSanding::validateNumber()
{
    const QString text = m_number->text().trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Empty or unparsable text resets the field to 0, shows a warning and returns focus to the
    // field after the message. The search is then cancelled.
    if (text.isEmpty() || !ok) {
        m_number->setText(QStringLiteral("0"));
        ShowMessage(QStringLiteral("Nomor tidak valid"), QStringLiteral("Info"), MessageIcon::Warning,
                    MessageButtons::Ok, this);
        QTimer::singleShot(0, m_number, [this] { m_number->setFocus(); });
        return false;
    }
    // A parsable value is clamped and normalised and still counts as valid: -5 gives 0, 250000
    // gives 100000 and 007 gives 7.
    if (value < 0)
        m_number->setText(QStringLiteral("0"));
    else if (value > kNumberMax)
        m_number->setText(QString::number(kNumberMax));
    else if (m_number->text() != QString::number(value))
        m_number->setText(QString::number(value));
    return true;
}

void FrmOpenSanding::stepNumber(int delta)
{
    bool ok = false;
    const int value = m_number->text().trimmed().toInt(&ok);
    // Unparsable text counts as 0, and the result is clamped: down from 0 stays 0, up from 100000
    // stays 100000, and up from abc gives 1.
    m_number->setText(QString::number(std::clamp((ok ? value : 0) + delta, 0, kNumberMax)));
}

void FrmOpenSanding::toggleHints(bool shown)
{
    m_hints->setVisible(shown);
    // The fixed-size layout lets adjustSize() grow or shrink the dialog by the panel's width.
    // Focus then returns to the grid.
    adjustSize();
    m_grid->view()->setFocus();
}

} // namespace regulations
