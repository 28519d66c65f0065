/*
 * Builds a modal font chooser whose size list holds only the point sizes the caller passes. The
 * family box, size list and bold and italic boxes each call showSample on every change, and
 * showSample puts chosenFont on the sample label, so the sample always shows the font that
 * chosenFont returns. chosenFont reads the widgets each time it is called and keeps no copy of its
 * own.
 */
#include "shell/fontdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

namespace shell {

FontDialog::FontDialog(const QFont& current, const QList<int>& sizes, const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("cboFamily"));
    m_family->setCurrentFont(current);

    m_sizes = new QListWidget(this);
    m_sizes->setObjectName(QStringLiteral("lstSize"));
    // Picks the first size closest to the current font's size; the strict less-than keeps the
    // earlier size on a tie. For example, an 11 pt font with sizes 10 and 12 selects row 0 (10).
    // An empty list leaves nearest at -1, so no row is selected.
    int nearest = -1;
    double nearestDistance = 0;
    for (int size : sizes) {
        m_sizes->addItem(QString::number(size));
        const double distance = std::abs(current.pointSizeF() - size);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = m_sizes->count() - 1;
            nearestDistance = distance;
        }
    }
    if (nearest >= 0)
        m_sizes->setCurrentRow(nearest);
    // The list is made tall enough for at most seven rows, and longer lists scroll. For an empty
    // list the count is 0, so the height is only the frame plus 2.
    m_sizes->setFixedHeight(m_sizes->sizeHintForRow(0) * std::min<int>(int(sizes.size()), 7) +
                            2 * m_sizes->frameWidth() + 2);

    m_bold = new QCheckBox(QStringLiteral("Tebal"), this);
    m_bold->setObjectName(QStringLiteral("chkBold"));
    m_bold->setChecked(current.bold());
    m_italic = new QCheckBox(QStringLiteral("Miring"), this);
    m_italic->setObjectName(QStringLiteral("chkItalic"));
    m_italic->setChecked(current.italic());

    m_sample = new QLabel(QStringLiteral("AaBbCc Menimbang 123"), this);
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setMinimumHeight(48);

    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Jenis huruf :"), m_family);
    form->addRow(QStringLiteral("Ukuran :"), m_sizes);
    form->addRow(QStringLiteral("Gaya :"), styles);
    form->addRow(QStringLiteral("Contoh :"), m_sample);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdOK"));
    buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // These connections come only after every widget exists. The setters above may emit change
    // signals, and showSample needs m_sample, which did not exist at that point.
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this] { showSample(); });
    connect(m_sizes, &QListWidget::currentRowChanged, this, [this] { showSample(); });
    connect(m_sizes, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_bold, &QCheckBox::toggled, this, [this] { showSample(); });
    connect(m_italic, &QCheckBox::toggled, this, [this] { showSample(); });
    // Draws the sample once for the starting choice, since no change signal has fired yet.
    showSample();
    // The sizes are fixed at the layout's hint, but never narrower than 340 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

QFont FontDialog::chosenFont() const
{
    QFont f = m_family->currentFont();
    // With no size row selected, the point size of the combo box's font stays in the result.
    if (const QListWidgetItem* size = m_sizes->currentItem())
        f.setPointSize(size->text().toInt());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    return f;
}

void FontDialog::showSample()
{
    m_sample->setFont(chosenFont());
}

} // namespace shell
