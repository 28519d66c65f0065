#include "rates/frmdasarhukum.h"

#include "common/state.h"
#include "regulations/regulationtextview.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace rates {

FrmDasarHukum::FrmDasarHukum(QWidget* owner, const QByteArray& rtf) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmDasarHukum"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dasar Hukum"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    resize(726, 547);
    m_text = new regulations::RegulationTextView(this);
    m_text->setObjectName(QStringLiteral("rtf1"));
    // The decree's lines break at the window's edge (the regulation window's fixed line width is
    // wider than this window).
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setBody(rtf);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    common::md().secondaryWindowOpen = true;
}

FrmDasarHukum::~FrmDasarHukum()
{
    common::md().secondaryWindowOpen = false;
}

void FrmDasarHukum::closeEvent(QCloseEvent* event)
{
    common::md().secondaryWindowOpen = false;
    // The rate window takes the keyboard again.
    if (QPointer<QWidget> owner = parentWidget())
        QTimer::singleShot(0, owner, [owner] {
            if (owner && owner->isVisible())
                owner->activateWindow();
        });
    event->accept();
}

} // namespace rates
