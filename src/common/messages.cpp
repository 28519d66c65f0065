#include "common/messages.h"

#include "common/state.h"

#include <QApplication>
#include <QMessageBox>

namespace vestara {

namespace {

MessageCapture*& currentCapture()
{
    static MessageCapture* capture = nullptr;
    return capture;
}

std::vector<MessageAnswer> buttonsOf(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return {MessageAnswer::Ok};
    case MessageButtons::OkCancel:
        return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::YesNo:
        return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    case MessageButtons::RetryCancel:
        return {MessageAnswer::Retry, MessageAnswer::Cancel};
    case MessageButtons::AbortRetryIgnore:
        return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
    }
    return {MessageAnswer::Ok};
}

MessageAnswer defaultOf(const MessageRequest& r)
{
    const auto all = buttonsOf(r.buttons);
    if (r.defaultButton) {
        for (MessageAnswer a : all)
            if (a == *r.defaultButton)
                return a;
    }
    return all.front();
}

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

// What pressing Escape or the close box answers.
MessageAnswer escapeOf(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace

MessageCapture::MessageCapture() : m_outer(currentCapture())
{
    currentCapture() = this;
}

MessageCapture::~MessageCapture()
{
    currentCapture() = m_outer;
}

MessageAnswer MessageCapture::take(const MessageRequest& request)
{
    m_messages.push_back(request);
    if (!m_answers.empty()) {
        const MessageAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return defaultOf(request);
}

MessageAnswer ShowMessage(const MessageRequest& request)
{
    if (MessageCapture* capture = currentCapture())
        return capture->take(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultOf(request); // no widgets (tools): nothing can be shown

    QMessageBox box(standardIcon(request.icon),
                    request.title.isEmpty() ? DefaultMessageTitle() : request.title, request.text,
                    QMessageBox::NoButton, request.parent);
    for (MessageAnswer a : buttonsOf(request.buttons))
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(defaultOf(request)));
    box.setEscapeButton(standardButton(escapeOf(request.buttons)));
    const int pressed = box.exec();
    MessageAnswer answer = escapeOf(request.buttons);
    for (MessageAnswer a : buttonsOf(request.buttons))
        if (pressed == standardButton(a))
            answer = a;
    return answer;
}

MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                          QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = buttons;
    r.parent = parent;
    return ShowMessage(r);
}

MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                          MessageAnswer defaultButton, QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.parent = parent;
    return ShowMessage(r);
}

QString DefaultMessageTitle()
{
    if (!md().productTitle.isEmpty())
        return md().productTitle;
    return QCoreApplication::applicationName();
}

void ReportError(const ErrorInfo& error, QWidget* parent)
{
    ShowMessage(error.text, QString::number(error.number), MessageIcon::Critical, MessageButtons::Ok, parent);
}

void ReportNumberedError(const ErrorInfo& error, QWidget* parent)
{
    ShowMessage(error.text, QStringLiteral("Error No.") + QString::number(error.number),
                MessageIcon::Critical, MessageButtons::Ok, parent);
}

void ReportLoadFailure(const ErrorInfo& error, QWidget* parent)
{
    md().formLoadFailed = true;
    ReportNumberedError(error, parent);
}

} // namespace vestara
