#include "shell/messageboxes.h"

#include "common/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace shell {

using namespace common;

namespace {

QMessageBox::StandardButton standardButton(MessageAnswer a)
{
    switch (a) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Retry:
        return QMessageBox::Retry;
    case MessageAnswer::Abort:
        return QMessageBox::Abort;
    case MessageAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MessageIcon i)
{
    switch (i) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer showBox(const MessageRequest& request)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
    const int pressed = box->exec();
    for (MessageAnswer a : ButtonsOf(request.buttons))
        if (pressed == standardButton(a))
            return a;
    return EscapeButtonOf(request.buttons);
}

} // namespace

int TitleBarWidth(const QString& title)
{
    // The window manager draws the title, usually in a bold face of the system font; room for its
    // icon, its close button and the margins comes on top.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 120;
}

QWidget* BoxOwner(QWidget* parent)
{
    for (QWidget* w = parent; w; w = w->window()->parentWidget())
        if (w->window()->isVisible())
            return w;
    return nullptr;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request)
{
    auto box = std::make_unique<QMessageBox>(standardIcon(request.icon), request.title, request.text,
                                             QMessageBox::NoButton, BoxOwner(request.parent));
    for (MessageAnswer a : ButtonsOf(request.buttons))
        box->addButton(standardButton(a));
    box->setDefaultButton(standardButton(DefaultButtonOf(request)));
    box->setEscapeButton(standardButton(EscapeButtonOf(request.buttons)));
    // The box sizes itself to its text; a short text under a long title would cut the title
    // ("Error memb…n database"). A strut across the grid keeps the box as wide as the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(TitleBarWidth(request.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

void InstallMessageBoxes()
{
    SetMessageSink(showBox);
}

} // namespace shell
