#include "shell/messageboxes.h"

#include "common/messages.h"

#include <QMessageBox>

namespace shell {

using namespace vestara;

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
    QMessageBox box(standardIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    request.parent);
    const std::vector<MessageAnswer> buttons = ButtonsOf(request.buttons);
    for (MessageAnswer a : buttons)
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(DefaultButtonOf(request)));
    const MessageAnswer escape = EscapeButtonOf(request.buttons);
    box.setEscapeButton(standardButton(escape));
    const int pressed = box.exec();
    for (MessageAnswer a : buttons)
        if (pressed == standardButton(a))
            return a;
    return escape;
}

} // namespace

void InstallMessageBoxes()
{
    SetMessageSink(showBox);
}

} // namespace shell
