#pragma once
// Running an outside program from a test (LibreOffice, poppler, Perl, unzip, the program's own
// tools) and waiting for its end. A test executable gets this by naming vestara_testprograms in
// its DEPS, and vestara_test then raises its ctest limit by this wait (cmake/Vestara.cmake).
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace testsupport {

// The longest a test waits for a program it runs to end by itself, VESTARA_PROGRAM_WAIT seconds
// of the build: a program ends when it is done, so the wait costs nothing while it works, and no
// machine is so busy that a conversion takes that long (LibreOffice's first start with a new
// profile took minutes beside a loaded build). ctest's limit still ends a test whose program hangs.
extern const int kProgramWaitMs;

// How a program a test ran ended.
struct ProgramRun
{
    bool started = false;
    bool ended = false; // by itself, within kProgramWaitMs
    bool crashed = false;
    int exitCode = -1; // -1 unless it ended normally
    QByteArray out;
    QByteArray err; // empty with `mergeOutput`: both are in `out`

    // Ended normally with exit code 0.
    bool ok() const { return ended && !crashed && exitCode == 0; }
};

struct ProgramSetup
{
    QString workingDirectory;                       // empty: the test's own
    std::optional<QProcessEnvironment> environment; // unset: the test's own
    bool mergeOutput = false;                       // standard error into `out`
};

// Runs `program` with `args` and waits for it to end by itself (kProgramWaitMs at most). A program
// that does not end in that time is killed, and is a test failure that names it and says what it
// had written; one that cannot be started (not installed, say) gives a run with `started` false.
ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramSetup& setup = {});

// How a helper program of the crash tests ended.
struct ChildRun
{
    bool killed = false; // it crashed, or was killed after `killAfterMs`
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `args` to its end (as RunProgram waits for it). A non-empty `crashAt` names
// the crash point it dies at (VESTARA_TEST_CRASH_AT); with `killAfterMs` >= 0 it is killed when it
// still runs after that long. A program that does not start gives an empty run.
ChildRun RunChild(const QString& program, const QStringList& args, const QByteArray& crashAt = {},
                  int killAfterMs = -1);

} // namespace testsupport
