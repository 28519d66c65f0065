/*
 * Builds the Kurs BI window's main area as two pages of a stacked layout, only one of which is
 * shown at a time. The by-date page is a centred column of two captioned rate grids. The
 * by-currency page is three centred labels over one grid. The grids' column lists are
 * function-local statics, built on their first call and handed out by reference. The five headings
 * are recoloured when the theme manager signals a change, so they stay readable on the page
 * colour.
 */
#include "rates/biviews.h"

#include "commandbars/theme.h"
#include "docview/viewerrules.h"
#include "rates/bidata.h"
#include "rates/rategrid.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rates {

namespace {

// A group box of the designs that carries only its caption: a bold line of text over a rule.
QWidget* MakeCaption(const QString& text, const QString& objectName, QWidget* parent)
{
    // The frame is owned by `parent`, and its layout holds exactly one QLabel followed by a sunken
    // horizontal rule; the constructor later relies on that single label when it looks it up with
    // findChild.
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 0, 0, 2);
    layout->setSpacing(2);
    auto* label = new QLabel(text, box);
    label->setObjectName(objectName + QStringLiteral("Caption"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto* rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(label);
    layout->addWidget(rule);
    return box;
}

// The view labels are centred, 9.75 points, bold only when asked, and at least 22 pixels high.
QLabel* MakeViewLabel(const QString& text, const QString& objectName, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSizeF(9.75);
    f.setBold(bold);
    label->setFont(f);
    label->setMinimumHeight(22);
    return label;
}

} // namespace

// The six columns follow the six cells of BiRateRow::texts and the column numbers 0–5 that cellTag
// is asked for.
const std::vector<RateColumn>& BiRateColumns()
{
    static const std::vector<RateColumn> columns{{QStringLiteral("Mata Uang"), 200, Qt::AlignLeft},
                                                 {QStringLiteral("Kode"), 70, Qt::AlignHCenter},
                                                 {QStringLiteral("Satuan"), 60, Qt::AlignHCenter},
                                                 {QStringLiteral("Nilai Jual"), 100, Qt::AlignRight},
                                                 {QStringLiteral("Nilai Beli"), 100, Qt::AlignRight},
                                                 {QStringLiteral("Nilai Tengah"), 100, Qt::AlignRight}};
    return columns;
}

// The five columns follow ByCurrencyList::texts: "No.", "Tanggal", then the three rates.
const std::vector<RateColumn>& ByCurrencyColumns()
{
    static const std::vector<RateColumn> columns{{QStringLiteral("No."), 50, Qt::AlignRight},
                                                 {QStringLiteral("Tanggal"), 130, Qt::AlignHCenter},
                                                 {QStringLiteral("Nilai Jual"), 100, Qt::AlignRight},
                                                 {QStringLiteral("Nilai Beli"), 100, Qt::AlignRight},
                                                 {QStringLiteral("Nilai Tengah"), 100, Qt::AlignRight}};
    return columns;
}

BiViews::BiViews(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BiViews"));
    m_stack = new QStackedLayout(this);

    // By date: the two captioned grids at their design width, centred, sharing the height (each
    // scrolls its own rows).
    m_byDate = new QWidget(this);
    m_byDate->setObjectName(QStringLiteral("Resizer1"));
    m_transaction = new RateGrid(QStringLiteral("CJGrid2"), BiRateColumns(), RateShading::UntaggedCells, m_byDate);
    m_banknote = new RateGrid(QStringLiteral("CJGrid3"), BiRateColumns(), RateShading::UntaggedCells, m_byDate);
    // Both by-date grids share the same columns, so the transaction grid's natural width stands
    // for both. It is used when it exceeds 657; for example, 700 gives 700 and 600 gives 657.
    const int gridWidth = std::max(657, m_transaction->naturalWidth());
    auto* dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(4);
    dateColumn->setContentsMargins(0, 8, 0, 13);
    QWidget* caption1 = MakeCaption(QStringLiteral("Kurs Transaksi"), QStringLiteral("GroupBox1"), m_byDate);
    QWidget* caption2 = MakeCaption(QStringLiteral("Kurs Uang Kertas Asing"), QStringLiteral("GroupBox2"), m_byDate);
    for (QWidget* w : {caption1, static_cast<QWidget*>(m_transaction), caption2, static_cast<QWidget*>(m_banknote)})
        w->setFixedWidth(gridWidth);
    // Each grid takes stretch 1 in the column, so they split the height evenly up to this cap.
    // After both reach it, the trailing stretch takes what is left, keeping the grids at the top.
    m_transaction->setMaximumHeight(417);
    m_banknote->setMaximumHeight(417);
    dateColumn->addWidget(caption1);
    dateColumn->addWidget(m_transaction, 1);
    dateColumn->addSpacing(14);
    dateColumn->addWidget(caption2);
    dateColumn->addWidget(m_banknote, 1);
    dateColumn->addStretch(0);
    auto* dateRow = new QHBoxLayout(m_byDate);
    dateRow->setContentsMargins(0, 0, 0, 0);
    // With equal stretches on both sides, the fixed-width column sits centred whatever the page's
    // width.
    dateRow->addStretch(1);
    dateRow->addLayout(dateColumn);
    dateRow->addStretch(1);

    // By currency: three labels over the grid (521 pixels wide, 7815 twips), which takes the
    // height left less 200 twips.
    m_byCurrency = new QWidget(this);
    m_byCurrency->setObjectName(QStringLiteral("Resizer2"));
    m_kurs = MakeViewLabel(QStringLiteral("Kurs Transaksi"), QStringLiteral("lblKurs"), true, m_byCurrency);
    m_mataUang = MakeViewLabel(DefaultMataUangLabel(), QStringLiteral("lblMataUang"), false, m_byCurrency);
    m_tanggal = MakeViewLabel(QStringLiteral("Tanggal : 01/01/2000 s/d 31/12/2010"), QStringLiteral("lblTanggal"),
                              false, m_byCurrency);
    m_currency = new RateGrid(QStringLiteral("CJGrid4"), ByCurrencyColumns(), RateShading::Rows, m_byCurrency);
    // The same rule as the by-date grids: the grid's natural width when it is above 521, else 521.
    const int currencyWidth = std::max(521, m_currency->naturalWidth());
    auto* currencyColumn = new QVBoxLayout;
    currencyColumn->setContentsMargins(0, 8, 0, 13);
    currencyColumn->setSpacing(0);
    // The labels take the grid's exact width, so their centred text lines up over the grid.
    for (QLabel* l : {m_kurs, m_mataUang, m_tanggal}) {
        l->setFixedWidth(currencyWidth);
        currencyColumn->addWidget(l);
    }
    currencyColumn->addSpacing(8);
    m_currency->setFixedWidth(currencyWidth);
    currencyColumn->addWidget(m_currency, 1);
    auto* currencyRow = new QHBoxLayout(m_byCurrency);
    currencyRow->setContentsMargins(0, 0, 0, 0);
    currencyRow->addStretch(1);
    currencyRow->addLayout(currencyColumn);
    currencyRow->addStretch(1);

    m_stack->addWidget(m_byDate);
    m_stack->addWidget(m_byCurrency);
    // The by-date page is shown first, matching the window's load, which starts in the by-date
    // view.
    m_stack->setCurrentWidget(m_byDate);

    // For each caption, findChild returns the label MakeCaption made, since the rule beside it is
    // a QFrame and not a QLabel.
    m_headings = {caption1->findChild<QLabel*>(), caption2->findChild<QLabel*>(), m_kurs, m_mataUang, m_tanggal};
    // Called once here so the headings have a readable colour before any theme change arrives.
    followTheme();
    connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, this, &BiViews::followTheme);
}

void BiViews::followTheme()
{
    // The headings stand on the page colour around the grids, dark grey in the black themes: their
    // text takes a colour that reads on it.
    const commandbars::ThemeManager& themes = commandbars::ThemeManager::instance();
    // When the current theme gives no page colour, this fixed light blue stands in as the
    // background the text must read on.
    const QColor page = themes.pageColor(themes.current()).value_or(QColor(186, 206, 230));
    const QColor text = docview::ReadableTextColour(page, QApplication::palette().color(QPalette::WindowText));
    for (QLabel* label : m_headings) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, text);
        label->setPalette(p);
    }
}

void BiViews::showByDate(bool byDate)
{
    // The cast gives both branches of the conditional the same pointer type.
    m_stack->setCurrentWidget(byDate ? static_cast<QWidget*>(m_byDate) : m_byCurrency);
}

} // namespace rates
