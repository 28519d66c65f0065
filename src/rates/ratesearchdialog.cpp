/*
 * Builds the shared frame of the rate search dialogs and checks their date boxes. The constructor
 * makes the tab page, one line edit and "..." button per box, and the Cari and Tutup buttons, but
 * places none of them; a subclass adds its own rows to form() and then calls finishLayout with the
 * next free row. Each box is handed to checkBox by the FieldBehaviour watch, the picker writes a
 * calendar choice back into its box, and a subclass's search() calls checkedDates to get validated
 * dates before it filters.
 */
#include "rates/ratesearchdialog.h"

#include "common/messages.h"
#include "rates/ratedates.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/messageboxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rates {

// Every label is made here, so the subclasses' rows match the date row's label.
QLabel* MakeSearchLabel(QWidget* parent, const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    label->setFont(font);
    return label;
}

RateSearchDialog::RateSearchDialog(QWidget* owner, const QString& objectName, const QString& caption,
                                   const QDate& earliest, int boxes)
    : QDialog(owner), m_earliest(earliest)
{
    shell::MakeFixedDialog(this, objectName, caption);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_page = new QWidget(m_tabs);
    m_page->setObjectName(QStringLiteral("TabControlPage1"));
    m_tabs->addTab(m_page, QStringLiteral("Kriteria Pencarian"));
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(6);
    m_form->setVerticalSpacing(8);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(m_tabs);
    // The dialog keeps its whole caption in the title bar ("Pencarian Kurs KMK" would be cut).
    m_tabs->setMinimumWidth(shell::TitleBarWidth(caption) - 12);

    // The watch hands the box to checkBox; this is how a box gets checked when the focus leaves
    // it.
    m_fields = new shell::FieldBehaviour(this);
    // boxes is expected to be 1 or 2; with any value other than 1, the fill below writes the first
    // two boxes.
    for (int i = 0; i < boxes; ++i) {
        auto* box = new QLineEdit(m_page);
        // Names count from 1: txtTgl1 and btndPicker1, then txtTgl2 and btndPicker2.
        box->setObjectName(QStringLiteral("txtTgl%1").arg(i + 1));
        box->setFixedWidth(105);
        // Ten characters hold exactly dd/MM/yyyy.
        box->setMaxLength(10);
        auto* picker = new QPushButton(QStringLiteral("..."), m_page);
        picker->setObjectName(QStringLiteral("btndPicker%1").arg(i + 1));
        picker->setFixedWidth(22);
        // Not auto-default, so Enter in a date box runs Cari, the default, instead of the
        // calendar.
        picker->setAutoDefault(false);
        picker->setToolTip(QStringLiteral("Pilih tanggal dari kalender"));
        m_boxes.push_back(box);
        m_pickers.push_back(picker);
        m_fields->watch(box, [this](QLineEdit* e) { checkBox(e); });
        connect(picker, &QPushButton::clicked, this, [this, box] { pick(box); });
    }
    // Each opening starts afresh: the earliest date and today, or today alone.
    const QDate today = QDate::currentDate();
    // With one box it gets today; with a range and earliest 01/01/2001 the row reads 01/01/2001
    // s/d today.
    if (boxes == 1) {
        m_boxes[0]->setText(TypedDateText(today));
    } else {
        m_boxes[0]->setText(TypedDateText(m_earliest));
        m_boxes[1]->setText(TypedDateText(today));
    }
    m_search = shell::MakeButton(m_page, QStringLiteral("Cari"), QStringLiteral("cmdCari"), 1003);
    m_close = shell::MakeButton(m_page, QStringLiteral("Tutup"), QStringLiteral("cmdclose"), 1602);
    // Cari as default makes Enter in any box run search() while that box still has the focus,
    // which is why checkedDates checks the focused box itself.
    m_search->setDefault(true);
    m_close->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, [this] { search(); });
    // Tutup rejects, so the owner sees Rejected and changes nothing.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void RateSearchDialog::finishLayout(int row)
{
    m_form->addWidget(MakeSearchLabel(m_page, QStringLiteral("Tanggal :"), QStringLiteral("Label11")), row,
                      0);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(2);
    // The "s/d" label goes only between boxes, so a one-box row has none.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (i > 0) {
            auto* until = new QLabel(QStringLiteral("s/d"), m_page);
            until->setObjectName(QStringLiteral("LabelSd"));
            dates->addSpacing(6);
            dates->addWidget(until);
            dates->addSpacing(6);
        }
        dates->addWidget(m_boxes[i]);
        dates->addWidget(m_pickers[i]);
    }
    // The stretch keeps the boxes and pickers at the left of the stretched column.
    dates->addStretch(1);
    m_form->addLayout(dates, row, 1);
    m_form->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_search, m_close}) {
        b->setMinimumWidth(72);
        buttons->addWidget(b);
    }
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(10, 14, 10, 10);
    pageLayout->setSpacing(16);
    pageLayout->addLayout(m_form);
    pageLayout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void RateSearchDialog::checkBox(QLineEdit* box)
{
    // The box text is always replaced by check.text, so a bad entry becomes the earliest date and
    // a good one becomes canonical.
    const DateCheck check = CheckTypedDate(box->text(), m_earliest);
    box->setText(check.text);
    if (check.accepted)
        return;
    common::ShowNotice(check.notice, this);
    // The focus goes back to the failed box, so the user must fix it before moving on.
    box->setFocus(Qt::OtherFocusReason);
}

std::vector<QDate> RateSearchDialog::checkedDates()
{
    std::vector<QDate> dates;
    // Boxes are checked in order and the first failure ends the walk, so at most one message comes
    // from here.
    for (QLineEdit* box : m_boxes) {
        const DateCheck check = CheckTypedDate(box->text(), m_earliest);
        if (!check.accepted) {
            if (box->hasFocus())
                checkBox(box);
            return {};
        }
        dates.push_back(check.date);
    }
    return dates;
}

void RateSearchDialog::pick(QLineEdit* box)
{
    const QDate typed = ParseTypedDate(box->text());
    const QDate today = QDate::currentDate();
    // The calendar starts on the typed date, or on today when the box holds no date; an invalid
    // return, as from a cancelled calendar, leaves the box unchanged.
    const QDate chosen = shell::ChooseDate({box, typed.isValid() ? typed : today, m_earliest, today});
    if (chosen.isValid())
        box->setText(TypedDateText(chosen));
}

} // namespace rates
