/*
 * Builds the read-only "Keterangan" group box that shows one saved search's criteria, and fills or
 * blanks its rows. MakeCriteriaDetails creates every widget as a child of the box and lays them
 * out in a two-column grid, with an optional file-name row first. show then copies a SearchSummary
 * and a creation text into the rows, and clear puts "-" back in each one. The categories, types
 * and keywords go in line edits, so a long text can scroll and carry a tooltip; the other rows are
 * plain labels.
 */
#include "search/criteriadetails.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace search {

namespace {

QLineEdit* readOnlyBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The cursor goes to 0 so that a text wider than the box shows its start, not its end; the tooltip
// carries the whole text.
void showBoxText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
    box->setToolTip(text);
}

} // namespace

CriteriaDetails MakeCriteriaDetails(QWidget* parent, QLineEdit** nameBox)
{
    CriteriaDetails d;
    d.box = new QGroupBox(QStringLiteral("Keterangan"), parent);
    d.box->setObjectName(QStringLiteral("GBDetails"));
    d.categories = readOnlyBox("txtKategori", d.box);
    d.types = readOnlyBox("txtJenis", d.box);
    d.dates = valueLabel("lbltanggal", d.box);
    // The dialogs fix their size before a row is shown: room for the longest date range.
    d.dates->setMinimumWidth(
        d.dates->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 s/d 00/00/0000")));
    d.year = valueLabel("lbltahun", d.box);
    d.number = valueLabel("lblnomor", d.box);
    d.keyword = readOnlyBox("txtKeyword", d.box);
    d.method = valueLabel("lblMethod", d.box);
    d.created = valueLabel("lblCreated", d.box);
    auto* grid = new QGridLayout(d.box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Each call takes the next grid row, with the caption in column 0 and the value in column 1,
    // so rows appear in call order.
    auto add = [&](const QString& caption, QWidget* value) {
        grid->addWidget(new QLabel(caption, d.box), row, 0);
        grid->addWidget(value, row++, 1);
    };
    if (nameBox) {
        *nameBox = readOnlyBox("txtName", d.box);
        add(QStringLiteral("Nama Berkas :"), *nameBox);
    }
    add(QStringLiteral("Kategori :"), d.categories);
    add(QStringLiteral("Jenis Dok. :"), d.types);
    // The dates and the year share one grid row: the date label stretches, and the year label
    // follows a "Tahun :" caption.
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(d.dates, 1);
    dateRow->addSpacing(12);
    dateRow->addWidget(new QLabel(QStringLiteral("Tahun :"), d.box));
    d.year->setMinimumWidth(36);
    dateRow->addWidget(d.year);
    grid->addWidget(new QLabel(QStringLiteral("Tanggal :"), d.box), row, 0);
    grid->addLayout(dateRow, row++, 1);
    add(QStringLiteral("Nomor :"), d.number);
    add(QStringLiteral("Kata Kunci :"), d.keyword);
    add(QStringLiteral("Metode :"), d.method);
    add(QStringLiteral("Dibuat tgl. :"), d.created);
    // Only the value column grows when the box widens.
    grid->setColumnStretch(1, 1);
    return d;
}

void CriteriaDetails::show(const SearchSummary& summary, const QString& createdText)
{
    showBoxText(categories, summary.topic);
    showBoxText(types, summary.kind);
    showBoxText(keyword, summary.keyword);
    dates->setText(summary.dates);
    year->setText(summary.year);
    number->setText(summary.number);
    method->setText(summary.method);
    created->setText(createdText);
}

void CriteriaDetails::clear()
{
    // The line edits also drop their tooltips, so a cleared row shows no text from the previous
    // summary.
    for (QLineEdit* e : {categories, types, keyword}) {
        e->setText(QStringLiteral("-"));
        e->setToolTip(QString());
    }
    for (QLabel* l : {dates, year, number, method, created})
        l->setText(QStringLiteral("-"));
}

} // namespace search
