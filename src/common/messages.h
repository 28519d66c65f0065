#pragma once
// Every message box of the program goes through ShowMessage, so that tests can capture the
// messages and script the answers (MessageCapture) instead of blocking on a modal box. The box
// itself is drawn by a sink that the application shell installs at start-up
// (shell::InstallMessageBoxes); this layer knows no widgets.
//
// Once a close has stopped the running work (the program's end, or the close of the window the
// work runs for; common/yield.h), a message is shown or answered for the user by its kind: what
// only the going window needed is answered with its escape button, so that no box holds the close
// up; a failure is still shown, at once, before the close goes on.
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

// Whether a message must still be seen once a close has stopped the work that shows it. The caller
// says it: the icon cannot, since a failure may come with any icon (or none) and a warning may be
// no more than a refusal of what was typed.
enum class MessageKind
{
    // Speaks only to the window at work: a hint, a refusal of what was typed, a result, a "done",
    // or a question whose escape answer is the safe one ("no", "cancel": nothing is deleted,
    // overwritten or stopped half way). Once a close has stopped the work it is not shown and its
    // escape button answers.
    Passing,
    // Something went wrong that the user has to learn of: a write that failed, a change that was
    // lost, a file that was refused. Shown even once a close has stopped the work: modal, the close
    // waiting until it is acknowledged, over the nearest window still shown (never one that is
    // going) or on its own; the user answers it.
    Failure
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
    MessageKind kind = MessageKind::Passing;
};

// Shows a modal message box and returns the button pressed (closing the box counts as the
// Cancel/No/Ok button the box has for escape). Must run on the user-interface thread. Without a
// sink (the tools, which have no windows) the box's default button answers. While a close stops
// the running work (common/yield.h) a Passing message is not shown and its escape button answers.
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

// A failure the user has to learn of (MessageKind::Failure), with an Ok button: shown even while a
// close stops the work.
void ShowFailure(const QString& text, const QString& title, MessageIcon icon, QWidget* parent = nullptr);

// The title a message without a title of its own gets: `productTitle`, or the application name
// before start-up has set it.
QString DefaultMessageTitle();

// The two error forms; each reports a failure (MessageKind::Failure).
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
