/*
 * Makes the About dialog, whose caption joins the product title, the program version and the
 * edition label. The version is VESTARA_VERSION as given at build time, or the default defined
 * here. The constructor fixes the box's size, loads the picture if the file resolves, and centres
 * the box on a screen. paintEvent then draws that picture over the whole client area.
 */
#include "shell/frmaboutvestara.h"

#include "common/files.h"
#include "common/state.h"
#include "shell/dialoghelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#ifndef VESTARA_VERSION
#define VESTARA_VERSION "6.2.0"
#endif

namespace shell {

QString ProgramVersionText()
{
    return QStringLiteral(VESTARA_VERSION);
}

QString AboutCaption(const QString& productTitle, const QString& version, const QString& editionLabel)
{
    return QStringLiteral("About - ") + productTitle + QStringLiteral(" (") + version +
           QStringLiteral(" : ") + editionLabel + QStringLiteral(")");
}

FrmAboutVestara::FrmAboutVestara(QWidget* parent) : QDialog(parent)
{
    const common::ModDefinition& state = common::md();
    MakeFixedDialog(this, QStringLiteral("frmaboutVestara"),
                    AboutCaption(state.productTitle, ProgramVersionText(), state.editionLabel));
    // 8985 x 5610 twips.
    setFixedSize(599, 374);
    const QString path =
        common::ResolvePath(common::JoinPath(common::ProgramFolder(), QStringLiteral("Face/about.jpg")));
    // An empty path leaves m_picture null, and paintEvent then draws nothing.
    if (!path.isEmpty())
        m_picture.load(path);
    // The box is centred on the parent's screen, or on the primary screen when there is no parent.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmAboutVestara::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is scaled to the full rectangle without keeping its aspect ratio.
    p.drawPixmap(rect(), m_picture);
}

} // namespace shell
