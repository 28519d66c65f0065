#pragma once
// Helpers for the tests that talk HTTP through a proxy (shared by tests/net and tests/shell).
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace nettest {

// A loopback port that nothing listens on (free when asked; nothing holds it afterwards).
quint16 freePort();

// Runs tinyproxy (Debian's tinyproxy-bin) with Basic authentication on a free loopback port. It
// adds an X-Tinyproxy header to what it forwards, which tells a test server that a request came
// through it. Stopped when destroyed.
class TinyProxy
{
public:
    TinyProxy() = default;
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;
    ~TinyProxy();

    // Starts the proxy and waits until it accepts connections. False when tinyproxy is not
    // installed or did not come up (the caller skips its test).
    bool start(const QString& user, const QString& password);
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace nettest
