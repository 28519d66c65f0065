#include "updatefixture.h"

#include "sampledb/packages.h"
#include "sampledb/sampledata.h"
#include "update/packages.h"
#include "xbase/engine.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace updatetest {

sampledata::Options SmallOptions()
{
    sampledata::Options o;
    o.regulations = 60;
    o.courtDecisions = 40;
    o.articles = 30;
    o.kmkDecrees = 20;
    o.biYears = 1;
    o.seed = 1;
    o.updateHistory = false; // the history holds exactly what the tests install
    return o;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(path, target)) << qPrintable(target);
    }
}

void CopySampleDatabase(const QString& folder)
{
    static QTemporaryDir built;
    static bool ready = false;
    if (!ready) {
        const vestara::ErrorInfo e = sampledata::BuildSampleDatabase(built.filePath(QStringLiteral("settings")),
                                                                     built.filePath(QStringLiteral("db")), SmallOptions());
        ASSERT_FALSE(e) << qPrintable(e.text);
        ready = true;
    }
    CopyFolder(built.filePath(QStringLiteral("db")), folder);
}

sampledata::PackageWriter& Packages(int regulations, std::uint64_t seed)
{
    static std::map<std::pair<int, std::uint64_t>, std::unique_ptr<sampledata::PackageWriter>> writers;
    auto& w = writers[{regulations, seed}];
    if (!w) {
        sampledata::Options o = SmallOptions();
        o.regulations = regulations;
        o.seed = seed;
        w = std::make_unique<sampledata::PackageWriter>(o);
        EXPECT_FALSE(w->error()) << qPrintable(w->error().text);
    }
    return *w;
}

Unpacked Unpack(xbase::Engine& engine, const QString& server, const QString& database, const QString& lastUpdateDate)
{
    Unpacked u;
    u.work = QDir(database).filePath(QStringLiteral("Update/Temp"));
    auto list = update::OpenPackageList(engine, QDir(server).filePath(QStringLiteral("UPDHIST.zip")), u.work);
    EXPECT_TRUE(list.ok()) << qPrintable(list.error.text);
    if (!list.ok())
        return u;
    u.list = list.value;
    auto listed = update::ListNewerPackages(engine, *u.list, lastUpdateDate);
    EXPECT_TRUE(listed.ok()) << qPrintable(listed.error.text);
    u.packages = listed.value;
    for (const update::ListedPackage& p : u.packages) {
        const vestara::ErrorInfo e = update::UnpackPackage(QDir(server).filePath(p.name), u.work, p.name);
        EXPECT_FALSE(e) << qPrintable(e.text);
    }
    return u;
}

QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("Update/Temp/")))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(rel, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

QStringList Differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            out << it.key();
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            out << it.key();
    return out;
}

QByteArray TableContents(const QString& path, QString* problem)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(path);
    QString why;
    QByteArray out;
    if (!t) {
        why = QStringLiteral("does not open: ") + engine.errorText();
    } else if (const QStringList check = xbase::inspect::check(*t); !check.isEmpty()) {
        why = check.join(QLatin1Char('\n'));
    } else {
        out = xbase::inspect::dumpJson(*t);
        for (int i = 0; i < t->tagCount(); ++i) {
            std::vector<std::uint32_t> recs;
            t->tag(i)->records(recs);
            out += t->tag(i)->name().toLatin1() + ':';
            for (std::uint32_t r : recs)
                out += QByteArray::number(r) + ' ';
            out += '\n';
        }
    }
    if (problem)
        *problem = why;
    return out;
}

namespace {

const char kServer[] = R"(
import sys, time, http.server, functools
root, log, faults = sys.argv[1], sys.argv[2], sys.argv[3]

def fault_for(path):
    name = path.split('?')[0].rsplit('/', 1)[-1]
    try:
        with open(faults) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2 and parts[0] == name:
                    return parts[1:]
    except OSError:
        pass
    return None

class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code='-', size='-'):
        with open(log, 'a') as f:
            f.write('%s %s\n' % (self.path, code))
    def log_message(self, *args):
        pass
    def do_GET(self):
        fault = fault_for(self.path)
        if not fault:
            return super().do_GET()
        kind = fault[0]
        seconds = float(fault[1]) if len(fault) > 1 else 0.05
        if kind.isdigit():
            self.send_error(int(kind))
            return
        try:
            with open(self.translate_path(self.path), 'rb') as f:
                data = f.read()
        except OSError:
            self.send_error(404)
            return
        length = {'nolength': None, 'longer': len(data) + 1000, 'shorter': len(data) - 100}.get(kind, len(data))
        if kind == 'announce':
            length = int(fault[1])
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        if length is not None:
            self.send_header('Content-Length', str(length))
        self.end_headers()
        try:
            if kind == 'stall':
                self.wfile.write(data[:len(data) // 2])
                self.wfile.flush()
                time.sleep(seconds)
                return
            pieces = 20 if kind in ('slow', 'nolength') else 1
            step = max(1, -(-len(data) // pieces))
            for i in range(0, len(data), step):
                self.wfile.write(data[i:i + step])
                self.wfile.flush()
                if pieces > 1:
                    time.sleep(seconds)
        except OSError:
            pass

class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    def handle_error(self, request, client_address):
        pass

server = Server(('127.0.0.1', 0), functools.partial(Handler, directory=root))
print(server.server_address[1], flush=True)
server.serve_forever()
)";

} // namespace

LocalServer::LocalServer()
    : root(dir.filePath(QStringLiteral("www"))),
      folder(root + QStringLiteral("/files/VRSRV1")),
      log(dir.filePath(QStringLiteral("requests.log"))),
      faults(dir.filePath(QStringLiteral("faults.txt")))
{
    QDir().mkpath(folder);
    QDir().mkpath(root + QStringLiteral("/files/VRSRV2"));
    const QString script = dir.filePath(QStringLiteral("server.py"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly) || f.write(kServer) < 0)
        return;
    f.close();
    process.start(QStringLiteral("/usr/bin/python3"), {script, root, log, faults});
    if (process.waitForReadyRead(20000))
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(process.readLine().trimmed())));
}

LocalServer::~LocalServer()
{
    process.kill();
    process.waitForFinished(5000);
}

QStringList LocalServer::requests() const
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void LocalServer::clearLog() const
{
    QFile::remove(log);
}

void LocalServer::setVersion(const QByteArray& text) const
{
    QFile f(folder + QStringLiteral("/updver.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void LocalServer::setFault(const QString& file, const QString& fault) const
{
    QStringList lines;
    QFile in(faults);
    if (in.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    in.close();
    lines.removeIf([&](const QString& l) { return l.section(QLatin1Char(' '), 0, 0) == file; });
    if (!fault.isEmpty())
        lines << file + QLatin1Char(' ') + fault;
    QFile out(faults);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace updatetest
