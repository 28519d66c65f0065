/*
 * Starts outside programs with QProcess and bounds every wait by kProgramWaitMs, so a hang becomes
 * a test failure that quotes the command and its output. RunProgram applies the optional working
 * folder, environment and channel merging, then reports start, end, crash and exit code. RunChild
 * sets the crash point in a copy of the system environment and can kill the child early. Both
 * leave the waiting to waitForItsEnd, which kills a program that outlives the wait.
 */
#include "testprograms.h"

#include "testsupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

// The build's VESTARA_PROGRAM_WAIT, which vestara_test also adds to ctest's limit of every test
// that links this.
const int kProgramWaitMs = VESTARA_PROGRAM_WAIT * 1000;

namespace {

// Waits for `p` to end by itself; a test failure, and the program killed, when it has not ended
// within kProgramWaitMs.
bool waitForItsEnd(QProcess& p)
{
    // A process that has already finished counts as ended here, because QProcess's waitForFinished
    // returns false for a process that is not running.
    if (p.state() == QProcess::NotRunning || p.waitForFinished(kProgramWaitMs))
        return true;
    ADD_FAILURE() << qPrintable(p.program()) << " " << qPrintable(p.arguments().join(QLatin1Char(' ')))
                  << " did not end within " << kProgramWaitMs / 1000 << " s (" << qPrintable(p.errorString())
                  << "); it had written:\n"
                  << p.readAllStandardOutput().constData() << p.readAllStandardError().constData();
    p.kill();
    p.waitForFinished(kEventWaitMs);
    return false;
}

} // namespace

ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramSetup& setup)
{
    QProcess p;
    if (!setup.workingDirectory.isEmpty())
        p.setWorkingDirectory(setup.workingDirectory);
    if (setup.environment)
        p.setProcessEnvironment(*setup.environment);
    if (setup.mergeOutput)
        p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted(kProgramWaitMs))
        return r;
    r.started = true;
    r.ended = waitForItsEnd(p);
    if (r.ended) {
        r.crashed = p.exitStatus() == QProcess::CrashExit;
        // After a crash QProcess's exit code means nothing, so exitCode stays at -1.
        r.exitCode = r.crashed ? -1 : p.exitCode();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ChildRun RunChild(const QString& program, const QStringList& args, const QByteArray& crashAt, int killAfterMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!crashAt.isEmpty())
        env.insert(QStringLiteral("VESTARA_TEST_CRASH_AT"), QString::fromLatin1(crashAt));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(kProgramWaitMs))
        return {};
    ChildRun r;
    // A killAfterMs of 0 kills the child unless it has already ended; a negative value skips this
    // step and the full kProgramWaitMs applies.
    if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) {
        p.kill();
        p.waitForFinished(kEventWaitMs);
        r.killed = true;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    // After a hang the run keeps its defaults, killed false and exitCode -1.
    if (!waitForItsEnd(p))
        return r;
    // A death at the crash point named by crashAt is a crash exit, so it is reported as killed
    // too.
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace testsupport
