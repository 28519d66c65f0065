/*
 * Builds the treaty window's one-row find bar and turns its clicks and edits into signals; it
 * never searches the document itself. The constructor sizes every control in twips, lays them out
 * left to right and connects each one to a signal of the bar. When a signal arrives, the owner
 * reads the query through text() and matchCase() and can call focusFindBox to hand the caret back
 * with the old query selected.
 */
#include "treaties/treatyfindbar.h"

#include "common/twips.h"
#include "docview/commandids.h"
#include "shell/dialoghelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace treaties {

using common::TwipsToPixels;
// The buttons wear the pictures of the document bar's find commands.
namespace cmd = docview::cmd;

TreatyFindBar::TreatyFindBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TabControl1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The bar is 420 twips high, which leaves room around the 300-twip buttons set below.
    setFixedHeight(TwipsToPixels(420));

    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    m_label = new QLabel(QStringLiteral("Cari Kata :"), this);
    m_label->setObjectName(QStringLiteral("Label6"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtcari"));
    m_text->setFixedWidth(TwipsToPixels(2535));
    m_label->setBuddy(m_text);
    m_next = shell::MakeButton(this, QStringLiteral("Berikutnya"), QStringLiteral("cmdNext"), cmd::FindNext);
    m_previous = shell::MakeButton(this, QStringLiteral("Sebelumnya"), QStringLiteral("cmdPrevious"),
                                   cmd::FindPrevious);
    m_case = new QCheckBox(QStringLiteral("Perhatikan BESAR/kecil Huruf"), this);
    m_case->setObjectName(QStringLiteral("chkCase"));
    m_markAll =
        shell::MakeButton(this, QStringLiteral("Tandai Semua"), QStringLiteral("cmdhighlight"), cmd::MarkAll);
    // This button has no caption, so the tooltip set below is its only text. Its fixed 315 by 300
    // twips keeps it small at the row's right end.
    m_close = shell::MakeButton(this, QString(), QStringLiteral("cmdClose"), cmd::CloseViewer);
    m_close->setFixedSize(TwipsToPixels(315), TwipsToPixels(300));
    m_close->setToolTip(QStringLiteral("Tutup"));
    // With autoDefault off, none of these buttons becomes a default button that Enter would press,
    // so Enter in the box reaches only returnPressed. TabFocus means a mouse click on a button
    // does not take the focus.
    for (QPushButton* b : {m_next, m_previous, m_markAll, m_close}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    // The close button is left out because it already has a fixed size of its own.
    for (QPushButton* b : {m_next, m_previous, m_markAll})
        b->setFixedHeight(TwipsToPixels(300));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(TwipsToPixels(150), 0, TwipsToPixels(100), 0);
    row->setSpacing(TwipsToPixels(90));
    row->addWidget(m_label);
    row->addWidget(m_text);
    row->addSpacing(TwipsToPixels(45));
    row->addWidget(m_next);
    row->addWidget(m_previous);
    row->addSpacing(TwipsToPixels(150));
    row->addWidget(m_case);
    row->addWidget(m_markAll);
    // The stretch takes up any spare width, so the close button always sits at the right end
    // whatever the bar's width.
    row->addStretch(1);
    row->addWidget(m_close);

    // Select-on-focus of the find box.
    auto* fields = new shell::FieldBehaviour(this);
    fields->watch(m_text);

    // Next and previous share one signal, and its flag gives the direction: true searches forward,
    // false searches backward.
    connect(m_next, &QPushButton::clicked, this, [this] { emit findRequested(true); });
    connect(m_previous, &QPushButton::clicked, this, [this] { emit findRequested(false); });
    connect(m_markAll, &QPushButton::clicked, this, &TreatyFindBar::markAllRequested);
    connect(m_close, &QPushButton::clicked, this, &TreatyFindBar::closeRequested);
    // QLineEdit emits textChanged for setText as well as for typing, so setText also starts the
    // next search at the top.
    connect(m_text, &QLineEdit::textChanged, this, &TreatyFindBar::textChanged);
    connect(m_text, &QLineEdit::returnPressed, this, &TreatyFindBar::findBoxEntered);
}

QString TreatyFindBar::text() const
{
    return m_text->text();
}

void TreatyFindBar::setText(const QString& text)
{
    m_text->setText(text);
}

bool TreatyFindBar::matchCase() const
{
    return m_case->isChecked();
}

void TreatyFindBar::focusFindBox()
{
    // The text is selected after the focus is set, so the reader's first keystroke replaces the
    // old query.
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

} // namespace treaties
