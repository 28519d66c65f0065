/*
 * Currency search of the Kurs BI window. It adds the currency and kind lists to the shared search
 * form. On "Cari" it checks the chosen currency and the date range, then runs
 * `SearchRatesByCurrency`, keeping the outcome for the window to read after an Accepted close.
 */
#include "rates/frmsearchbimatauang.h"

#include "common/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace rates {

FrmSearchBIMataUang::FrmSearchBIMataUang(QWidget* owner, BiData& data)
    : RateSearchDialog(owner, QStringLiteral("frmSearchBIMataUang"), QStringLiteral("Pencarian Kurs BI"),
                       BiEarliestDate(), 2),
      m_data(data)
{
    m_currency = new QComboBox(page());
    m_currency->setObjectName(QStringLiteral("CBMataUang"));
    m_currency->setFixedWidth(230);
    m_currency->setMaxVisibleItems(16);
    m_kind = new QComboBox(page());
    m_kind->setObjectName(QStringLiteral("CBJenis"));
    m_kind->setFixedWidth(230);
    m_kind->addItems({RateKindName(RateKind::Transaction), RateKindName(RateKind::Banknote)});

    // The entries are added to the combo box in the same order as this vector, so combo index i
    // corresponds to `m_currencies[i]`.
    m_currencies = m_data.currencies();
    for (const CurrencyEntry& c : m_currencies)
        m_currency->addItem(c.entry());
    if (m_currencies.empty())
        m_currency->setPlaceholderText(QStringLiteral("(daftar mata uang kosong)"));
    // With no currencies the index is -1, which `search()` treats as no choice.
    m_currency->setCurrentIndex(m_currencies.empty() ? -1 : 0);

    form()->addWidget(MakeSearchLabel(page(), QStringLiteral("Mata Uang :"), QStringLiteral("Label1")), 0, 0);
    form()->addWidget(m_currency, 0, 1, Qt::AlignLeft);
    form()->addWidget(MakeSearchLabel(page(), QStringLiteral("Pilihan Jenis :"), QStringLiteral("Label2")), 1,
                      0);
    form()->addWidget(m_kind, 1, 1, Qt::AlignLeft);
    finishLayout(2);
}

void FrmSearchBIMataUang::search()
{
    const int index = m_currency->currentIndex();
    // Covers both an empty list and a cleared choice, before any date is checked.
    if (index < 0 || index >= int(m_currencies.size())) {
        common::ShowNotice(NoCurrenciesNotice(), this);
        return;
    }
    const std::vector<QDate> dates = checkedDates();
    if (dates.empty())
        return;
    // Transaction is added first, so index 0 means Transaction and any other index means Banknote.
    const RateKind kind = m_kind->currentIndex() == 0 ? RateKind::Transaction : RateKind::Banknote;
    // The outcome is stored even when nothing is found; the window reads it only after an Accepted
    // close.
    m_outcome = SearchRatesByCurrency(m_data, m_currencies[std::size_t(index)], kind, dates[0], dates[1]);
    if (!m_outcome.found) {
        common::ShowNotice(m_outcome.notice, this);
        return;
    }
    accept();
}

} // namespace rates
