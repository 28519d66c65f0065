#pragma once
// A small HTTP/1.1 server living in the test's own thread: the client under test spins a
// local event loop while it waits, and that loop serves these sockets too.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

struct SeenRequest
{
    QByteArray method;
    QByteArray target;                     // as sent on the request line
    QHash<QByteArray, QByteArray> headers; // names lower-case
};

class TestServer
{
public:
    TestServer();
    ~TestServer();

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& pathAndQuery) const;
    const QList<SeenRequest>& requests() const { return m_requests; }

    // Body of /big and /trickle: deterministic bytes, so a download can be compared exactly.
    static QByteArray pattern(int size);

private:
    void accept();
    QTcpServer m_server;
    QList<SeenRequest> m_requests;
};
