// A failure of work that a close stopped is still said. The regulation window's writes (the
// favourites' backup, the favourites' and the saved results' deletion, a result's save) run to
// their end with plain yields when a close comes; the close of the regulation window, or of the
// main window (the program's end), arrives from inside one of them, and the write then fails at
// its end. The failure is shown before the window goes, and the window and the program still end
// cleanly: the real main window and the real regulation window over a sample database, run to
// the end the way `main` runs the program.
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguewindow.h"
#include "regulations/commandids.h"
#include "regulations/register.h"
#include "sampledb/sampledata.h"
#include "search/favoritemanagerdialog.h"
#include "search/saveresultdialog.h"
#include "search/searchhistorydialog.h"
#include "search/services.h"
#include "shell/choices.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

using namespace shell;
using common::md;
using common::MessageKind;

namespace {

enum class Close
{
    Window, // the regulation window's close box (its dialog goes with it)
    Program // the main window's close: the program's end
};

const char* nameOf(Close close)
{
    return close == Close::Window ? "WindowCloses" : "ProgramEnds";
}

// One write of the regulation window, made to fail at its end.
struct Write
{
    const char* name;
    int command;       // the regulation window's command that starts it
    const char* fault; // VESTARA_TEST_FAIL_AT while it runs ("" for none)
    // Acts in the dialog the command opens, as the user would (null: the command itself writes).
    std::function<void(QDialog*)> act;
    // The write's loop runs now (the close comes from one of its yields).
    std::function<bool(docview::CatalogueWindow*)> running;
    QString failureTitle; // the failure box's title (empty: an error report, titled by its number)
};

template <class Dialog> Dialog* modal()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

const Write kWrites[] = {
    // The backup's target is a folder: the new table cannot take its name.
    {"FavoritesBackup", regulations::cmd::BackupFavorites, "", nullptr,
     [](docview::CatalogueWindow* w) { return w->busy(); }, QString()},
    // "Hapus Semua" of the favourites: the pack cannot replace FAVORITE.
    {"FavoritesDelete", regulations::cmd::ManageFavorites, "rename:FAVORITE.dbf",
     [](QDialog* d) { qobject_cast<search::FavoriteManagerDialog*>(d)->clearButton()->click(); },
     [](docview::CatalogueWindow*) { return modal<search::FavoriteManagerDialog>() != nullptr; }, QString()},
    // "Hapus Semua" of the saved results: the pack cannot replace SAVELIST.
    {"SavedResultsDelete", regulations::cmd::SearchHistory, "rename:SAVELIST.dbf",
     [](QDialog* d) { qobject_cast<search::SearchHistoryDialog*>(d)->clearButton()->click(); },
     [](docview::CatalogueWindow*) {
         auto* d = modal<search::SearchHistoryDialog>();
         return d && d->busy();
     },
     QString()},
    // "Simpan" of the listed result: SAVELIST takes no new row.
    {"ResultSave", regulations::cmd::SaveSearch, "write:SAVELIST.dbf",
     [](QDialog* d) {
         auto* save = qobject_cast<search::SaveResultDialog*>(d);
         save->nameField()->setText(QStringLiteral("Hasil uji"));
         save->saveButton()->click();
     },
     [](docview::CatalogueWindow*) {
         auto* d = modal<search::SaveResultDialog>();
         return d && !d->saveButton()->isEnabled();
     },
     QStringLiteral("Error Menyimpan Hasil Pencarian")},
};

void PrintTo(const Write& write, std::ostream* out)
{
    *out << write.name;
}

void PrintTo(Close close, std::ostream* out)
{
    *out << nameOf(close);
}

// The write's fault while the run lasts.
struct FailAt
{
    explicit FailAt(const char* points)
    {
        if (*points)
            qputenv("VESTARA_TEST_FAIL_AT", points);
    }
    ~FailAt() { qunsetenv("VESTARA_TEST_FAIL_AT"); }
    FailAt(const FailAt&) = delete;
    FailAt& operator=(const FailAt&) = delete;
};

// Drives the run: opens "Peraturan Pajak", starts the write once the window is up, acts in its
// dialog, sends the close from the write's first yield in its loop, and (for the window's close)
// closes the main window once it is back.
class WriteRun : public QObject
{
public:
    WriteRun(FrmMain& main, const Write& write, Close close, std::function<int()> saidSoFar)
        : m_main(main), m_write(write), m_close(close), m_saidSoFar(std::move(saidSoFar))
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_interval = common::SetYieldInterval(0); // every yield runs the events
        m_hook = common::SetYieldHook([this] { maybeClose(); });
        connect(&main, &FrmMain::closed, this, [this] {
            ++closedCount;
            // Besides the main window, which a close of its own leaves shown until it returns.
            shownAtEnd = ShellTestEnv::shownWindows();
            shownAtEnd.removeAll(m_main.objectName());
        });
    }
    ~WriteRun() override
    {
        common::SetYieldHook(m_hook);
        common::SetYieldInterval(m_interval);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    // Untyped: the filter reads it while the window is destroyed, when it is no window any more.
    QPointer<QObject> feature;
    docview::CatalogueWindow* featureWindow() const
    {
        return qobject_cast<docview::CatalogueWindow*>(feature.data());
    }
    bool closeSent = false;
    int messagesAtClose = -1;
    bool mainBackBeforeEnd = false; // the window's close: the main window showed again
    int closedCount = 0;
    QStringList shownAtEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!feature && type == QEvent::Show)
            if (auto* window = qobject_cast<docview::CatalogueWindow*>(watched)) {
                feature = window;
                QMetaObject::invokeMethod(
                    window,
                    [window, command = m_write.command] {
                        // The save takes the listed regulations as the search's result.
                        if (command == regulations::cmd::SaveSearch)
                            md().searchResultActive = true;
                        window->executeCommand(command);
                    },
                    Qt::QueuedConnection);
            }
        if (type == QEvent::Show && m_write.act)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal() && !m_acted) {
                m_acted = true;
                QMetaObject::invokeMethod(
                    dialog, [dialog, act = m_write.act] { act(dialog); }, Qt::QueuedConnection);
            }
        if (watched == &m_main && type == QEvent::Show && closeSent && m_close == Close::Window) {
            mainBackBeforeEnd = true;
            QMetaObject::invokeMethod(
                &m_main, [main = &m_main] { main->close(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void maybeClose()
    {
        docview::CatalogueWindow* window = featureWindow();
        if (closeSent || !window || !m_write.running(window))
            return;
        closeSent = true;
        messagesAtClose = m_saidSoFar();
        if (m_close == Close::Program) {
            m_main.close();
            return;
        }
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        window->close();
        if (dialog)
            dialog->close();
    }

    FrmMain& m_main;
    const Write& m_write;
    Close m_close;
    std::function<int()> m_saidSoFar;
    bool m_acted = false;
    int m_interval = 0;
    std::function<void()> m_hook;
};

// The sample database, the regulation window's services and, for the backup, a folder where its
// file is to go.
struct Program
{
    ShellTestEnv env{ShellTestEnv::ProgramFolder::Real};
    std::optional<ChoiceCapture> choices;

    explicit Program(const Write& write)
    {
        sampledata::Options o;
        o.regulations = 20;
        o.withoutLibraries();
        const common::ErrorInfo e = sampledata::BuildSampleDatabase(env.settings, env.database, o);
        EXPECT_FALSE(e.failed()) << s(e.text);
        regulations::registerFeatures();
        search::registerSearchServices();
        if (write.command == regulations::cmd::BackupFavorites) {
            const QString target = env.path(QStringLiteral("backup/favorites.dbf"));
            EXPECT_TRUE(QDir().mkpath(target));
            choices.emplace();
            choices->answerFile(target);
        }
    }

    // Runs the program as `main` does until it ends, `write` failing and the close coming from
    // its loop; then checks that it said the failure (in `said`, from the close on) and ended
    // cleanly.
    void run(const Write& write, Close close, const std::vector<common::MessageRequest>& said)
    {
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        if (sink)
            common::SetMessageSink(sink); // in place of the boxes start-up installed
        bool lost = false;
        {
            const FailAt fault(write.fault);
            WriteRun run(*w, write, close, [&said] { return int(said.size()); });
            main = w.get();
            feature = &run.feature;
            const int code = ShellTestEnv::runProgram(
                *w, [&w] { w->dispatcher().executeCommand(1001); }, lost); // Peraturan Pajak
            main = nullptr;
            feature = nullptr;

            EXPECT_FALSE(lost) << "the program did not end";
            EXPECT_EQ(code, 0);
            ASSERT_TRUE(run.closeSent) << "the write never ran";
            // Said once the close had stopped the work, as a failure.
            ASSERT_EQ(int(said.size()) - run.messagesAtClose, 1) << "said after the close";
            const common::MessageRequest& failure = said.back();
            if (!write.failureTitle.isEmpty()) {
                EXPECT_EQ(failure.title, write.failureTitle) << s(failure.text);
            }
            EXPECT_EQ(failure.kind, MessageKind::Failure);
            EXPECT_EQ(run.mainBackBeforeEnd, close == Close::Window);
            EXPECT_EQ(run.closedCount, 1);
            EXPECT_TRUE(run.shownAtEnd.isEmpty())
                << "still open as the program ended: " << s(run.shownAtEnd.join(u','));
            EXPECT_TRUE(run.feature.isNull()) << "the regulation window is gone";
        }
        if (sink)
            common::SetMessageSink({});
        EXPECT_EQ(md().codeEngine, nullptr);
        EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
    }

    common::MessageSink sink;             // what answers the messages (none: the test's capture)
    FrmMain* main = nullptr;              // while the program runs
    QPointer<QObject>* feature = nullptr; // ... and its regulation window
};

class StoppedWorkFailures : public testing::TestWithParam<std::tuple<Write, Close>>
{
};

} // namespace

TEST_P(StoppedWorkFailures, AreSaidBeforeTheWindowGoesAndTheProgramStillEnds)
{
    const auto& [write, close] = GetParam();
    Program program(write);
    common::MessageCapture messages;
    program.run(write, close, messages.messages());
}

TEST(StoppedWorkFailureBox, ASecondCloseWhileItIsUpChangesNothing)
{
    // The box runs its own event loop while the close waits behind the work. The same close comes
    // again meanwhile (a window manager's, queued before the box came up): the window's close, or
    // the program's end, is already under way and runs once.
    const Write& backup = kWrites[0];
    for (const Close close : {Close::Window, Close::Program}) {
        SCOPED_TRACE(nameOf(close));
        Program program(backup);
        std::vector<common::MessageRequest> said;
        program.sink = [&said, &program, close](const common::MessageRequest& request) {
            said.push_back(request);
            QWidget* again =
                close == Close::Window ? qobject_cast<QWidget*>(program.feature->data()) : program.main;
            if (again)
                QMetaObject::invokeMethod(
                    again, [again] { again->close(); }, Qt::QueuedConnection);
            QCoreApplication::processEvents();
            return common::EscapeButtonOf(request.buttons);
        };
        program.run(backup, close, said);
    }
}

INSTANTIATE_TEST_SUITE_P(WritesAndCloses, StoppedWorkFailures,
                         testing::Combine(testing::ValuesIn(kWrites),
                                          testing::Values(Close::Window, Close::Program)),
                         [](const testing::TestParamInfo<StoppedWorkFailures::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    nameOf(std::get<1>(param.param));
                         });
