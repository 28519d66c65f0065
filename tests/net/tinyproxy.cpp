#include "tinyproxy.h"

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
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TinyProxy::~TinyProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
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
    m_process.start(exe, {QStringLiteral("-d"), QStringLiteral("-c"), conf.fileName()});
    if (!m_process.waitForStarted(3000))
        return false;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(100))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(30);
    }
    return false;
}

} // namespace nettest
