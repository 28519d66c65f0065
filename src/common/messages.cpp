/*
 * Routes every message request through one function: a Passing request while a close stops the
 * work gets its escape button, otherwise the innermost live MessageCapture records and answers it,
 * otherwise the installed sink draws it with a default title filled in, and with no sink the
 * default button answers. Captures form a stack through a function-local static pointer: each
 * constructor makes itself current and remembers the one before, each destructor puts that one
 * back, so captures must end in reverse order of creation. The overloads and error reporters only
 * fill a MessageRequest and pass it on.
 */
#include "common/messages.h"

#include "common/state.h"
#include "common/yield.h"

#include <QCoreApplication>

namespace common {

namespace {

// Null when no capture lives; returned by reference so the capture constructor and destructor can
// replace it.
MessageCapture*& currentCapture()
{
    static MessageCapture* capture = nullptr;
    return capture;
}

// An empty function means no sink is installed, which ShowMessage tests before calling it.
MessageSink& sink()
{
    static MessageSink installed;
    return installed;
}

} // namespace

std::vector<MessageAnswer> ButtonsOf(MessageButtons b)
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
    // Reached only for a value outside the enumerators, such as an integer cast into
    // MessageButtons.
    return {MessageAnswer::Ok};
}

MessageAnswer DefaultButtonOf(const MessageRequest& r)
{
    // A default naming a button the box lacks, say Retry on a YesNo box, matches nothing and falls
    // to the first button, Yes; ButtonsOf never returns an empty list, so front() is defined.
    const auto all = ButtonsOf(r.buttons);
    if (r.defaultButton) {
        for (MessageAnswer a : all)
            if (a == *r.defaultButton)
                return a;
    }
    return all.front();
}

MessageAnswer EscapeButtonOf(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    default:
        // OkCancel, YesNoCancel and RetryCancel all end up here.
        return MessageAnswer::Cancel;
    }
}

// The current capture is read before this one replaces it.
MessageCapture::MessageCapture() : m_outer(currentCapture())
{
    currentCapture() = this;
}

MessageCapture::~MessageCapture()
{
    currentCapture() = m_outer;
}

// The request is recorded even when a scripted answer is given; answers are used first in, first
// out.
MessageAnswer MessageCapture::take(const MessageRequest& request)
{
    m_messages.push_back(request);
    if (!m_answers.empty()) {
        const MessageAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return DefaultButtonOf(request);
}

void SetMessageSink(MessageSink s)
{
    sink() = std::move(s);
}

MessageAnswer ShowMessage(const MessageRequest& request)
{
    // Work that a close stops (the program's end, its window's close) asks nothing on its way out:
    // the window it would speak for is going, and a box would hold the close up. A failure is still
    // said: the write loops run to their end, and without it the user would take the work for done.
    if (request.kind == MessageKind::Passing && WorkStopRequestedByClose())
        return EscapeButtonOf(request.buttons);
    // The capture comes before the sink, so a test never reaches a drawn box even when the shell
    // installed one.
    if (MessageCapture* capture = currentCapture())
        return capture->take(request);
    if (!sink())
        return DefaultButtonOf(request);
    // A copy, so filling in the title leaves the caller's request unchanged.
    MessageRequest shown = request;
    if (shown.title.isEmpty())
        shown.title = DefaultMessageTitle();
    return sink()(shown);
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

void ShowFailure(const QString& text, const QString& title, MessageIcon icon, QWidget* parent)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.parent = parent;
    r.kind = MessageKind::Failure;
    ShowMessage(r);
}

QString DefaultMessageTitle()
{
    if (!md().productTitle.isEmpty())
        return md().productTitle;
    return QCoreApplication::applicationName();
}

void ReportError(const ErrorInfo& error, QWidget* parent)
{
    // Error number 5 gives the title "5".
    ShowFailure(error.text, QString::number(error.number), MessageIcon::Critical, parent);
}

void ReportNumberedError(const ErrorInfo& error, QWidget* parent)
{
    ShowFailure(error.text, QStringLiteral("Error No.") + QString::number(error.number),
                MessageIcon::Critical, parent);
}

void ReportLoadFailure(const ErrorInfo& error, QWidget* parent)
{
    // The flag is set before the box, so it is already true while the box is up.
    md().formLoadFailed = true;
    ReportNumberedError(error, parent);
}

} // namespace common
