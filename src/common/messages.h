#pragma once
// Every message box of the program goes through ShowMessage, so that tests can capture the
// messages and script the answers (MessageCapture) instead of blocking on a modal box. The box
// itself is drawn by a sink that the application shell installs at start-up
// (shell::InstallMessageBoxes); this layer knows no widgets.
#include "common/errors.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace common {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Critical,
    Question
};
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    Abort,
    Ignore
};

struct MessageRequest
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The button that Enter presses; unset means the first button of `buttons`.
    std::optional<MessageAnswer> defaultButton;
    QWidget* parent = nullptr;
};

// Shows a modal message box and returns the button pressed (closing the box counts as the
// Cancel/No/Ok button the box has for escape). Must run on the user-interface thread. Without a
// sink (the tools, which have no windows) the box's default button answers. While a close stops
// the running work (common/yield.h) nothing is shown and the escape button answers.
MessageAnswer ShowMessage(const MessageRequest& request);

// What shows a message box and answers with the button pressed.
using MessageSink = std::function<MessageAnswer(const MessageRequest& request)>;
// Installs the sink (an empty one removes it).
void SetMessageSink(MessageSink sink);

// The buttons of a box, left to right; the one Enter presses; the one Escape and the close box
// press.
std::vector<MessageAnswer> ButtonsOf(MessageButtons buttons);
MessageAnswer DefaultButtonOf(const MessageRequest& request);
MessageAnswer EscapeButtonOf(MessageButtons buttons);

// Shorthand. `defaultButton` applies to boxes with several buttons.
MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok, QWidget* parent = nullptr);
MessageAnswer ShowMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                          MessageAnswer defaultButton, QWidget* parent = nullptr);

// The title a message without a title of its own gets: `productTitle`, or the application name
// before start-up has set it.
QString DefaultMessageTitle();

// The two error forms.
// ReportError: the error's text, critical icon, the bare error number as title ("5").
void ReportError(const ErrorInfo& error, QWidget* parent = nullptr);
// ReportLoadFailure: sets `formLoadFailed`, then the error's text, critical icon, title
// "Error No." followed directly by the number ("Error No.5").
void ReportLoadFailure(const ErrorInfo& error, QWidget* parent = nullptr);
// The "Error No." form without touching `formLoadFailed` (the main window's own load and a few
// handlers use it).
void ReportNumberedError(const ErrorInfo& error, QWidget* parent = nullptr);

// While an instance lives, message boxes are not shown: each request is recorded and answered
// from the scripted answers (in order), or, when none is left, with the box's default button.
// Instances nest; the innermost one receives the messages.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    void answerNext(MessageAnswer answer) { m_answers.push_back(answer); }
    const std::vector<MessageRequest>& messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    const MessageRequest& last() const { return m_messages.back(); }
    void clear() { m_messages.clear(); }

private:
    friend MessageAnswer ShowMessage(const MessageRequest&);
    MessageAnswer take(const MessageRequest& request);

    std::vector<MessageRequest> m_messages;
    std::deque<MessageAnswer> m_answers;
    MessageCapture* m_outer = nullptr;
};

} // namespace common
