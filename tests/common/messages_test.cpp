// The message helper's capture hook, the two error forms, the program-wide state and the
// event-loop yield.
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace common;

TEST(Messages, ErrorFormsDifferInTitleAndInTheLoadFlag)
{
    // Clears the program-wide state so formLoadFailed starts false whatever earlier tests did.
    resetModDefinition();
    const ErrorInfo error{5, QStringLiteral("Invalid procedure call or argument")};
    MessageCapture capture;

    // ReportError titles its box with the bare error number, here "5".
    ReportError(error);
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().title, QStringLiteral("5"));
    EXPECT_EQ(capture.last().text, error.text);
    EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
    EXPECT_FALSE(md().formLoadFailed);

    // The numbered form prefixes the title with "Error No." and, like ReportError, leaves the load
    // flag alone.
    ReportNumberedError(error);
    EXPECT_EQ(capture.last().title, QStringLiteral("Error No.5"));
    EXPECT_FALSE(md().formLoadFailed);

    // Only ReportLoadFailure sets formLoadFailed, besides showing the numbered form.
    ReportLoadFailure(ErrorInfo{91, QStringLiteral("Object variable not set")});
    EXPECT_EQ(capture.last().title, QStringLiteral("Error No.91"));
    EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(md().formLoadFailed);
    // Reset again so the flag that was set does not carry into later tests.
    resetModDefinition();
}

TEST(Messages, CaptureAnswersFromTheScriptThenWithTheDefaultButton)
{
    MessageCapture capture;
    // The scripted answer is used up by the next message; later messages fall back to the box's
    // default button.
    capture.answerNext(MessageAnswer::Yes);
    EXPECT_EQ(ShowMessage(QStringLiteral("Simpan Pengaturan Tampilan ?"), QStringLiteral("Konfirmasi"),
                          MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No),
              MessageAnswer::Yes);
    // Script used up: the box's default button answers.
    EXPECT_EQ(ShowMessage(QStringLiteral("Reset ?"), QStringLiteral("Konfirmasi"), MessageIcon::Question,
                          MessageButtons::YesNo, MessageAnswer::No),
              MessageAnswer::No);
    // With no default named, the capture answers with the first button of YesNo, which is Yes.
    EXPECT_EQ(ShowMessage(QStringLiteral("Restore ?"), QStringLiteral("Konfirmasi"), MessageIcon::Question,
                          MessageButtons::YesNo),
              MessageAnswer::Yes); // no default named: the first button
    ASSERT_EQ(capture.count(), 3);
    EXPECT_EQ(capture.messages()[0].buttons, MessageButtons::YesNo);
    // The request records the default button that was asked for, held as an optional.
    EXPECT_EQ(*capture.messages()[1].defaultButton, MessageAnswer::No);

    {
        // Captures nest: the innermost live capture receives the message and the outer one's count
        // stays at 3.
        MessageCapture inner;
        ShowMessage(QStringLiteral("inner"), QStringLiteral("Info"), MessageIcon::Information);
        EXPECT_EQ(inner.count(), 1);
    }
    EXPECT_EQ(capture.count(), 3); // the inner capture took it
}

TEST(Messages, OnceACloseHasStoppedTheWorkOnlyFailuresAreShown)
{
    // A question whose escape answer is the safe one, a failure as a box and as an error report,
    // and a question that carries a failure: in work that runs, in work its own Stop stopped, and
    // in work a close stopped (the program's end).
    const struct
    {
        const char* name;
        // stop is a plain function pointer, which the captureless lambdas in the table convert to.
        void (*stop)(WorkScope& work);
        // Whether the plain (Passing) question is still shown under this kind of stop; failures
        // are shown in every case.
        bool passingShown;
    } cases[] = {
        {"work that runs", [](WorkScope&) {}, true},
        {"work its Stop stopped", [](WorkScope& work) { work.requestStop(); }, true},
        {"work a close stopped", [](WorkScope&) { RequestWorkStop(); }, false},
    };
    MessageRequest question;
    question.text = QStringLiteral("Hapus seluruh data Riwayat Pencarian?");
    question.icon = MessageIcon::Question;
    question.buttons = MessageButtons::YesNo;
    // A copy of the question marked as a Failure, so it is shown even after a close has stopped
    // the work.
    MessageRequest failedQuestion = question;
    failedQuestion.text = QStringLiteral("Riwayat Pencarian tidak dapat dihapus. Ulangi?");
    failedQuestion.kind = MessageKind::Failure;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        {
            // The WorkScope lives only for this block, and a stop requested inside it ends with
            // it.
            WorkScope work;
            c.stop(work);
            // Shown, the capture answers with the default button (Yes); left unsaid, escape (No).
            EXPECT_EQ(ShowMessage(question), c.passingShown ? MessageAnswer::Yes : MessageAnswer::No);
            ReportError(ErrorInfo{75, QStringLiteral("Path/File access error")});
            ShowFailure(QStringLiteral("Proses mencadangkan Database Favorites Gagal"),
                        QStringLiteral("Error menambahkan database"), MessageIcon::Warning);
            EXPECT_EQ(ShowMessage(failedQuestion), MessageAnswer::Yes) << "the user answers it";
        }
        std::vector<MessageKind> kinds;
        for (const MessageRequest& r : capture.messages())
            kinds.push_back(r.kind);
        // The error report, the ShowFailure box and the failure question are always captured; the
        // passing question is captured only when shown, and then comes first.
        std::vector<MessageKind> expected(3, MessageKind::Failure);
        if (c.passingShown)
            expected.insert(expected.begin(), MessageKind::Passing);
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(capture.last().text, failedQuestion.text);
        // The close's stop ends with the work.
        EXPECT_EQ(ShowMessage(question), MessageAnswer::Yes);
    }
}

TEST(Messages, DefaultTitleIsTheProductTitle)
{
    resetModDefinition();
    // A message with an empty title takes DefaultMessageTitle, which this test sets through
    // productTitle.
    md().productTitle = QStringLiteral("Vestara 6.0");
    MessageCapture capture;
    ShowMessage(QStringLiteral("x"), QString(), MessageIcon::None);
    EXPECT_EQ(DefaultMessageTitle(), QStringLiteral("Vestara 6.0"));
    resetModDefinition();
}

TEST(State, KeywordHistoryKeepsExactKeysInTheOrderAdded)
{
    KeywordHistory h;
    // add returns true only for a key not yet held; a repeat is refused and not listed twice.
    EXPECT_TRUE(h.add(QStringLiteral("Pajak")));
    EXPECT_FALSE(h.add(QStringLiteral("Pajak")));
    EXPECT_TRUE(h.add(QStringLiteral("PAJAK")));  // other capitals: another key
    EXPECT_TRUE(h.add(QStringLiteral("Pajak "))); // a trailing blank too
    EXPECT_TRUE(h.add(QStringLiteral(" Pajak")));
    EXPECT_EQ(h.keys(), (QStringList{QStringLiteral("Pajak"), QStringLiteral("PAJAK"),
                                     QStringLiteral("Pajak "), QStringLiteral(" Pajak")}));
    h.clear();
    EXPECT_EQ(h.count(), 0);
    EXPECT_FALSE(h.contains(QStringLiteral("Pajak")));
}

TEST(State, ResetBringsEveryValueBackToItsStart)
{
    // Sets several values away from their start; the reset must bring each back, with themeNumber
    // returning to "0", not to empty.
    md().recordList = {3, 1, 2};
    md().recordCount = 3;
    md().documentFamily = QStringLiteral("DOKPAJAK");
    md().keywordHistory.add(QStringLiteral("ppn"));
    md().themeNumber = QStringLiteral("6");
    resetModDefinition();
    EXPECT_TRUE(md().recordList.empty());
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().documentFamily.isEmpty());
    EXPECT_EQ(md().keywordHistory.count(), 0);
    EXPECT_EQ(md().themeNumber, QStringLiteral("0"));
    EXPECT_EQ(md().codeEngine, nullptr);
}

TEST(Yield, RunsTheEventLoopOnlyWhenTheIntervalHasPassed)
{
    // An hour-long interval keeps a plain yield from running the loop; the previous interval is
    // kept to restore at the end.
    const int previous = SetYieldInterval(60 * 60 * 1000);
    int delivered = 0;
    YieldToEventLoop(true); // starts the interval
    // A zero-delay timer is queued on the application object; it runs only when the event loop is
    // processed.
    QTimer::singleShot(0, qApp, [&] { ++delivered; });
    // The interval has not passed, so the yield returns false and the queued timer has not run.
    EXPECT_FALSE(YieldToEventLoop());
    EXPECT_EQ(delivered, 0);
    // With a zero interval every call has passed it, so the next yield runs the loop and the timer
    // fires once.
    SetYieldInterval(0);
    EXPECT_TRUE(YieldToEventLoop());
    EXPECT_EQ(delivered, 1);
    SetYieldInterval(previous);
}
