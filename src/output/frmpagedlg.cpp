/*
 * Edits a text control's page setup in a fixed-size dialog: paper width and height, orientation
 * and the four margins, shown in the caller's unit and read back as twips. The constructor builds
 * and wires the widgets, then calls load(), which fills the six fields from the control while
 * `m_filling` holds validation off, then selects the paper entry and enables OK. Typing a width or
 * height picks the matching paper entry and orientation radio, while choosing a paper or an
 * orientation rewrites the two size fields. accept() parses all six fields again, stops on an
 * invalid set, and writes a PageSetup to the whole document before closing.
 */
#include "output/frmpagedlg.h"

#include "markup/markuplabel.h"
#include "shell/dialoghelpers.h"
#include "textcontrol/pagesetup.h"
#include "textcontrol/textcontrol.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace output {

namespace {
// 2145 twips.
constexpr int kNoticeHeight = 143;
// Fixed pixel width of every numeric field, so the unit labels in column 2 line up in both groups.
constexpr int kFieldWidth = 72;

// "Perhatian :" and the printer advice.
QString PageSetupNoticeMarkup()
{
    // The text is markup, so the `>>` inside the second tip stays escaped as `&gt;&gt;`; the two
    // tips differ in the flag passed after their text.
    return shell::hint::NoticePage(
        QStringLiteral("Perhatian :"),
        {shell::hint::Tip(
             QStringLiteral("Seluruh dokumen pada Vestara 6.0 dapat ditampilkan dan dicetak dengan "
                            "baik menggunakan default printer "
                            "<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>"
                            "Epson Stylus tipe apa saja</Run>."),
             false),
         shell::hint::Tip(
             QStringLiteral("Informasi mengenai Setting Printer dapat Anda baca di : "
                            "<Run FontWeight='Bold' TextDecorations='Underline'>User' Guide &gt;&gt; "
                            "Pendahuluan &gt;&gt; Konfigurasi yang diperlukan</Run>."),
             true)});
}
} // namespace

// Gives every numeric field the same width, right alignment, FieldBehaviour tracking and a live
// revalidation hook; `m_fields` must exist before the first call.
QLineEdit* FrmPageDlg::makeField(const QString& objectName)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setFixedWidth(kFieldWidth);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->watch(field);
    // textChanged also fires on setText, so load, choosePaper and chooseOrientation all revalidate
    // through this; load silences it with `m_filling`.
    connect(field, &QLineEdit::textChanged, this, &FrmPageDlg::validate);
    return field;
}

FrmPageDlg::FrmPageDlg(textcontrol::TextControl* pageDocument, int pageUnit, QWidget* parent)
    : QDialog(parent), m_document(pageDocument), m_unit(PageUnitOf(pageUnit))
{
    shell::MakeFixedDialog(this, QStringLiteral("frmPageDlg"), QStringLiteral("Pengaturan Halaman"));
    // Created before the makeField calls below, which hand each field to it.
    m_fields = new shell::FieldBehaviour(this);

    auto* notice = shell::MakeNoticePanel(this, PageSetupNoticeMarkup(), kNoticeHeight);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cboPaperSize"));
    // Combo index i is PaperSizes()[i]; choosePaper and matchPaper depend on this order.
    for (const PaperEntry& e : PaperSizes())
        m_paper->addItem(e.name);
    m_width = makeField(QStringLiteral("txtPaperWidth"));
    m_height = makeField(QStringLiteral("txtPaperHeight"));
    m_left = makeField(QStringLiteral("txtLeftMargin"));
    m_top = makeField(QStringLiteral("txtTopMargin"));
    m_right = makeField(QStringLiteral("txtRightMargin"));
    m_bottom = makeField(QStringLiteral("txtBottomMargin"));
    m_portrait = new QRadioButton(QStringLiteral("&Portrait"), this);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), this);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));

    const QString unit = UnitLabel(m_unit);
    // Each row is caption, field and unit text in columns 0 to 2; the buddy lets the caption's
    // mnemonic focus the field.
    const auto row = [&](QGridLayout* grid, int r, const QString& caption, QLineEdit* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
        auto* unitLabel = new QLabel(unit, this);
        unitLabel->setObjectName(QStringLiteral("lblUnit"));
        grid->addWidget(unitLabel, r, 2);
    };

    auto* paperGroup = new QGroupBox(QStringLiteral("&Paper size"), this);
    auto* paperGrid = new QGridLayout(paperGroup);
    paperGrid->setContentsMargins(12, 10, 12, 10);
    paperGrid->setHorizontalSpacing(8);
    paperGrid->setVerticalSpacing(6);
    // The paper combo spans the three used columns, above the width and height rows.
    paperGrid->addWidget(m_paper, 0, 0, 1, 3);
    row(paperGrid, 1, QStringLiteral("&Width:"), m_width);
    row(paperGrid, 2, QStringLiteral("&Height:"), m_height);
    auto* orientation = new QHBoxLayout;
    orientation->setSpacing(10);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch(1);
    paperGrid->addLayout(orientation, 3, 0, 1, 3);
    // The empty column 3 takes all spare width, so the caption, field and unit columns stay packed
    // to the left.
    paperGrid->setColumnStretch(3, 1);

    auto* marginGroup = new QGroupBox(QStringLiteral("Page margins"), this);
    auto* marginGrid = new QGridLayout(marginGroup);
    marginGrid->setContentsMargins(12, 10, 12, 10);
    marginGrid->setHorizontalSpacing(8);
    marginGrid->setVerticalSpacing(6);
    row(marginGrid, 0, QStringLiteral("&Left:"), m_left);
    row(marginGrid, 1, QStringLiteral("&Top:"), m_top);
    row(marginGrid, 2, QStringLiteral("&Right:"), m_right);
    row(marginGrid, 3, QStringLiteral("&Bottom:"), m_bottom);
    marginGrid->setColumnStretch(3, 1);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    shell::SetButtonIcon(m_ok, 1066);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    shell::SetButtonIcon(m_cancel, 1602);
    for (QPushButton* b : {m_ok, m_cancel})
        b->setMinimumWidth(88);

    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("TabControl1"));
    page->setFrameShape(QFrame::StyledPanel);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(10);
    groups->addWidget(paperGroup, 1);
    groups->addWidget(marginGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(12, 10, 12, 12);
    pageLayout->setSpacing(10);
    pageLayout->addLayout(groups);
    pageLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(notice);
    layout->addWidget(page);
    // The dialog takes its size from the layout's hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The notice spans the dialog and shows all of its text in the program's font.
    const int noticeWidth = page->sizeHint().width();
    notice->setFixedWidth(noticeWidth);
    // The height is the larger of the default and the height the text needs at that width; e.g. a
    // need of 170 px gives 170, a need of 120 px keeps 143.
    notice->setFixedHeight(std::max(kNoticeHeight, notice->heightForWidth(noticeWidth)));

    // activated fires only on a user choice, so matchPaper's setCurrentIndex does not call
    // choosePaper and start a loop.
    connect(m_paper, qOverload<int>(&QComboBox::activated), this, &FrmPageDlg::choosePaper);
    // clicked is not emitted by setChecked, so matchPaper's radio changes do not swap the fields.
    connect(m_portrait, &QRadioButton::clicked, this, [this] { chooseOrientation(false); });
    connect(m_landscape, &QRadioButton::clicked, this, [this] { chooseOrientation(true); });
    // editingFinished fires on Enter or focus loss, so the paper entry is matched once per edit
    // and not on every keystroke.
    connect(m_width, &QLineEdit::editingFinished, this, &FrmPageDlg::matchPaper);
    connect(m_height, &QLineEdit::editingFinished, this, &FrmPageDlg::matchPaper);
    connect(m_ok, &QPushButton::clicked, this, &FrmPageDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPageDlg::reject);

    // Runs last, after every widget and connection it touches exists.
    load();
}

// Every field read goes through this, so validate, matchPaper, chooseOrientation and accept parse
// the text the same way.
std::optional<int> FrmPageDlg::valueOf(QLineEdit* field) const
{
    return UnitTextToTwips(field->text(), m_unit);
}

void FrmPageDlg::load()
{
    // A default PageSetup fills the fields when there is no document.
    textcontrol::PageSetup page;
    if (m_document)
        page = m_document->pageSetup();
    const QSizeF paper = textcontrol::orientedPaperTwips(page);
    // Without this flag, each of the six setText calls would validate a half-filled set.
    m_filling = true;
    m_left->setText(Twips2DlgString(float(page.marginLeft), m_unit));
    m_top->setText(Twips2DlgString(float(page.marginTop), m_unit));
    m_right->setText(Twips2DlgString(float(page.marginRight), m_unit));
    m_bottom->setText(Twips2DlgString(float(page.marginBottom), m_unit));
    m_width->setText(Twips2DlgString(float(paper.width()), m_unit));
    m_height->setText(Twips2DlgString(float(paper.height()), m_unit));
    m_filling = false;
    // Once all fields hold their values, the combo, radios and OK state are set once.
    matchPaper();
    validate();
    // With no document, OK starts disabled even when the values are valid.
    m_ok->setEnabled(m_document != nullptr && m_ok->isEnabled());
}

void FrmPageDlg::validate()
{
    if (m_filling)
        return;
    // Any field that does not parse reaches ValidPageValues as nullopt.
    m_ok->setEnabled(ValidPageValues(valueOf(m_left), valueOf(m_top), valueOf(m_right), valueOf(m_bottom),
                                     valueOf(m_width), valueOf(m_height)));
}

void FrmPageDlg::matchPaper()
{
    const std::optional<int> w = valueOf(m_width);
    const std::optional<int> h = valueOf(m_height);
    bool landscape = false;
    // If either size does not parse, the combo shows the user-defined entry; otherwise
    // MatchPaperSize also reports the orientation through `landscape`.
    const int index = w && h ? MatchPaperSize(*w, *h, &landscape) : UserDefinedIndex();
    m_paper->setCurrentIndex(index);
    // A square or unparsable size says nothing about orientation, so the radios are left as they
    // are.
    if (w && h && *w != *h)
        (landscape ? m_landscape : m_portrait)->setChecked(true);
}

void FrmPageDlg::choosePaper(int index)
{
    // A negative index or the user-defined entry leaves the fields as typed.
    if (index < 0 || index >= UserDefinedIndex())
        return;
    const PaperEntry& e = PaperSizes().at(index);
    const bool landscape = m_landscape->isChecked();
    // The current orientation is kept: in landscape the entry's sides swap, e.g. an entry of 11906
    // × 16838 writes width 16838 and height 11906.
    m_width->setText(Twips2DlgString(float(landscape ? e.height : e.width), m_unit));
    m_height->setText(Twips2DlgString(float(landscape ? e.width : e.height), m_unit));
}

void FrmPageDlg::chooseOrientation(bool landscape)
{
    const std::optional<int> w = valueOf(m_width);
    const std::optional<int> h = valueOf(m_height);
    // Nothing changes when a size does not parse, the page is square, or it already has the
    // requested orientation; e.g. w=16838, h=11906 with landscape=true returns, with
    // landscape=false it swaps.
    if (!w || !h || (*w > *h) == landscape || *w == *h)
        return;
    // The texts are swapped as typed, so no rounding through twips alters them.
    const QString width = m_width->text();
    m_width->setText(m_height->text());
    m_height->setText(width);
}

void FrmPageDlg::accept()
{
    // Parses everything again instead of trusting OK's state, since accept is a public slot and
    // can be called directly.
    const std::optional<int> left = valueOf(m_left), top = valueOf(m_top), right = valueOf(m_right),
                             bottom = valueOf(m_bottom), width = valueOf(m_width), height = valueOf(m_height);
    if (!ValidPageValues(left, top, right, bottom, width, height))
        return;
    if (m_document) {
        textcontrol::PageSetup page;
        page.marginLeft = *left;
        page.marginTop = *top;
        page.marginRight = *right;
        page.marginBottom = *bottom;
        page.paperWidth = *width;
        page.paperHeight = *height;
        // Orientation follows from the sizes; a square page is stored as portrait.
        page.landscape = *width > *height;
        m_document->setPageSetup(page, textcontrol::TextControl::Scope::WholeDocument);
    }
    // Closes even without a document, in which case nothing is written.
    QDialog::accept();
}

} // namespace output
