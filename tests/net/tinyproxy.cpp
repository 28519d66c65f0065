/*
 * Runs a tinyproxy process for proxy tests and stops it on destruction. freePort lets the system
 * pick an unused loopback port. start writes a configuration into the object's temporary folder
 * that binds the proxy to that port with Basic authentication and an X-Tinyproxy header. It then
 * launches the program and polls the port until the port accepts a connection, the process exits
 * or a minute passes. The destructor asks a running process to terminate and kills it only when it
 * does not finish in time.
 */
#include "tinyproxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace nettest {

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 makes the system choose; the probe closes when it leaves scope, which frees the port
    // again.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TinyProxy::~TinyProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished(30000);
    }
}

bool TinyProxy::start(const QString& user, const QString& password)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (exe.isEmpty() || !m_dir.isValid())
        return false;
    m_port = freePort();
    QFile conf(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write(QStringLiteral("Port %1\nListen 127.0.0.1\nAllow 127.0.0.1\nBasicAuth %2 %3\nTimeout 30\n"
                              "MaxClients 20\nLogFile \"%4\"\nPidFile \"%5\"\nDisableViaHeader Yes\n"
                              "XTinyproxy Yes\n")
                   .arg(m_port)
                   .arg(user, password, m_dir.filePath(QStringLiteral("tinyproxy.log")),
                        m_dir.filePath(QStringLiteral("tinyproxy.pid")))
                   .toUtf8());
    conf.close();
    // However slowly a busy machine starts it: a proxy that is there but slow to come up is waited
    // for, not taken for one that is missing (which would skip the test).
    const QDeadlineTimer deadline(60000);
    // -d keeps tinyproxy in the foreground, so m_process follows the real server and not a parent
    // that exits after forking.
    m_process.start(exe, {QStringLiteral("-d"), QStringLiteral("-c"), conf.fileName()});
    if (!m_process.waitForStarted(int(deadline.remainingTime())))
        return false;
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(1000))
            return true;
        // A process that has already exited will never open the port, so going on would only use
        // up the deadline.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(30);
    }
    return false;
}

} // namespace nettest
