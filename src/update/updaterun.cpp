#include "update/updaterun.h"

#include "common/files.h"
#include "update/installer.h"
#include "update/packages.h"
#include "xbase/engine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace update {

using common::ErrorInfo;
using common::makeError;

void RunReporter::phase(Phase) {}
void RunReporter::listed(const std::vector<ListedPackage>&) {}
void RunReporter::downloadState(int, const QString&) {}
void RunReporter::transferProgress(qint64, qint64) {}
void RunReporter::unzipProgress(qint64, qint64) {}
void RunReporter::unpacked(int) {}

common::Result<QString> DataDateOf(const QByteArray& versionText)
{
    using R = common::Result<QString>;
    const QList<QByteArray> lines = versionText.split('\n');
    // Split at CR LF only: a line that does not end in CR has no successor (an index out of range).
    if (lines.size() < 2 || !lines[0].endsWith('\r'))
        return R::fail(makeError(common::err::SubscriptOutOfRange,
                                 QStringLiteral("File updver.txt dari server tidak memuat tanggal data pada baris 2.")));
    QByteArray line = lines[1];
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromLatin1(line);
    const bool digits = line.size() == 8 && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || !QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
        return R::fail(makeError(common::err::InvalidValue,
                                 QStringLiteral("File updver.txt dari server tidak memuat tanggal data yang sah (\"%1\").")
                                     .arg(text.left(40))));
    return R::of(text);
}

QUrl ServerFolder(const QUrl& root, int server)
{
    QString base = root.toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + (server == 2 ? QStringLiteral("files/VRSRV2/") : QStringLiteral("files/VRSRV1/")));
}

QString TransferErrorText(const net::Result& r)
{
    switch (r.status) {
    case net::Status::IdleTimeout:
    case net::Status::OverallTimeout:
        return QStringLiteral("Error: Operation Timed Out.");
    case net::Status::Cancelled:
        return QStringLiteral("Error: Transfer Aborted.");
    case net::Status::HostNotFound:
        return QStringLiteral("Error: ") + r.errorText;
    default:
        break;
    }
    int number = 0;
    if (r.status == net::Status::DiskFull)
        number = common::err::DiskFull;
    else if (r.status == net::Status::FileError)
        number = common::err::PathFileAccess;
    else if (r.httpStatus != 0 && (r.httpStatus < 200 || r.httpStatus >= 300))
        number = r.httpStatus; // the server's refusal; a reply that began well is no error of the server's
    QString text = r.errorText;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return QStringLiteral("Error #%1  %2").arg(number).arg(text);
}

QString GeneralErrorText(const common::ErrorInfo& e)
{
    return QStringLiteral("Error #%1%2").arg(e.number).arg(e.text);
}

void ClearWorkFolder(const QString& databaseFolder)
{
    const QString work = QDir(databaseFolder).filePath(QStringLiteral("Update/Temp"));
    // A link at the work folder's name goes as a link: the folder it leads to is not the run's.
    // Inside a real work folder, links go as links too.
    const QFileInfo info(work);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(work);
    else
        QDir(work).removeRecursively();
    QDir().mkpath(work);
}

UpdateRun::UpdateRun(RunSettings settings, RunReporter& reporter)
    : m_settings(std::move(settings)), m_reporter(reporter)
{
    net::RequestOptions o;
    o.idleTimeoutMs = m_settings.timeoutMs;
    o.input = net::InputPolicy::AllowUserInput;
    o.maxMemoryBytes = 1024 * 1024; // the version file
    m_http.setOptions(o);
    m_http.setProxy(m_settings.proxy);
    QObject::connect(&m_http, &net::HttpClient::progress, &m_http,
                     [this](qint64 received, qint64 total) { m_reporter.transferProgress(received, total); });
}

void UpdateRun::requestStop()
{
    if (!m_running || m_phase == RunReporter::Phase::Install)
        return;
    m_cancel = true;
    m_http.cancel();
}

QString UpdateRun::status(const QString& text)
{
    m_reporter.status(text);
    return text;
}

RunOutcome UpdateRun::finish(RunEnd end, const QString& text)
{
    m_running = false;
    m_phase = RunReporter::Phase::Transfer;
    RunOutcome out;
    out.end = end;
    out.status = status(text);
    return out;
}

RunOutcome UpdateRun::transferFailed(const net::Result& r)
{
    return finish(r.status == net::Status::Cancelled && m_cancel ? RunEnd::Cancelled : RunEnd::Failed,
                  TransferErrorText(r));
}

RunOutcome UpdateRun::run()
{
    if (m_running)
        return {RunEnd::Failed, QStringLiteral("Online Update sedang berjalan."), {}, {}};
    m_running = true;
    m_cancel = false;
    const QString database = m_settings.databaseFolder;
    const QString updateFolder = QDir(database).filePath(QStringLiteral("Update"));
    const QString work = QDir(updateFolder).filePath(QStringLiteral("Temp"));
    // A name from the list is a file name, whatever it holds: "?", "#", "%" and blanks are sent
    // percent-encoded, never read as a query or a fragment.
    const auto url = [&](const QString& name) {
        QUrl u = m_settings.serverFolder.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
        QString folder = u.path(QUrl::FullyDecoded);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        u.setPath(folder + name, QUrl::DecodedMode);
        return u;
    };

    if (common::FindInFolder(updateFolder, QStringLiteral("updver.txt")).isEmpty())
        return finish(RunEnd::NoLocalVersion,
                      QStringLiteral("File updver.txt dalam Folder : %1 tidak ditemukan. Proses Online Update tidak "
                                     "dapat dilanjukan. Hubungi Technical Support kami untuk info lebih lanjut.")
                          .arg(QDir::toNativeSeparators(updateFolder)));

    // The version check.
    m_phase = RunReporter::Phase::Transfer;
    m_reporter.phase(m_phase);
    status(QStringLiteral("Cek ketersediaan data untuk di-update ..."));
    const net::Result version = m_http.get(url(QStringLiteral("updver.txt")));
    if (!version.ok())
        return transferFailed(version);
    const auto serverDate = DataDateOf(version.body);
    if (!serverDate.ok())
        return finish(RunEnd::Failed, GeneralErrorText(serverDate.error));
    if (serverDate.value.compare(m_settings.lastUpdateDate) <= 0)
        return finish(RunEnd::UpToDate, QStringLiteral("Tidak ada data yang perlu di-update. Database Vestara 6.0 yang "
                                                       "terpasang pada komputer Anda sudah up-to-date."));

    // The package list.
    status(QStringLiteral("Download updates ..."));
    // The work folder is the run's own: never a folder that a link leads to.
    if (!MakeWorkFolder(work))
        return finish(RunEnd::Failed, QStringLiteral("Folder %1 tidak dapat dibuat.").arg(work));
    const QString listArchive = QDir(work).filePath(QStringLiteral("UPDHIST.zip"));
    const net::Result listed = m_http.download(url(QStringLiteral("UPDHIST.zip")), listArchive, kListMaxBytes);
    m_reporter.transferProgress(0, 0);
    if (!listed.ok())
        return transferFailed(listed);
    m_phase = RunReporter::Phase::Unzip;
    m_reporter.phase(m_phase);
    xbase::Engine engine;
    const auto list = OpenPackageList(engine, listArchive, work);
    if (!list.ok())
        return finish(RunEnd::Failed, GeneralErrorText(list.error));
    const auto newer = ListNewerPackages(engine, *list.value, m_settings.lastUpdateDate);
    if (!newer.ok())
        return finish(RunEnd::Failed, GeneralErrorText(newer.error));
    const std::vector<ListedPackage>& packages = newer.value;
    if (packages.empty())
        return finish(RunEnd::EmptyList, QStringLiteral("Error mendaftar File Update pada Tabel UPDHIST, Hubungi "
                                                         "Technical Support kami untuk informasi lebih lanjut."));
    for (const ListedPackage& p : packages)
        if (const QString problem = PackageNameProblem(p.name); !problem.isEmpty())
            return finish(RunEnd::Failed, QStringLiteral("Error: paket ditolak: %1.").arg(problem));
    m_reporter.listed(packages);

    // Downloads: a package already here with its length and a clean archive is used again.
    m_phase = RunReporter::Phase::Transfer;
    m_reporter.phase(m_phase);
    for (std::size_t i = 0; i < packages.size(); ++i) {
        m_reporter.yield();
        if (m_cancel)
            return finish(RunEnd::Cancelled, QStringLiteral("Proses Online Update dibatalkan ..."));
        const ListedPackage& p = packages[i];
        m_reporter.downloadState(int(i), QStringLiteral("Process ..."));
        const QString local = QDir(updateFolder).filePath(p.name);
        const QFileInfo info(local);
        const bool cached = info.isFile() && !info.isSymLink() && info.size() == p.realSize && ArchiveProblem(local).isEmpty();
        if (!cached) {
            if (p.realSize <= 0)
                return finish(RunEnd::Failed,
                              QStringLiteral("Error: paket ditolak: %1 tidak memiliki ukuran (REALSIZE) yang sah.").arg(p.name));
            // No more than the listed length is taken: a reply announcing more is refused at once.
            const net::Result got = m_http.download(url(p.name), local, p.realSize);
            m_reporter.transferProgress(0, 0);
            if (!got.ok())
                return transferFailed(got);
            // Accepted only whole: the listed length and an archive that opens with every entry
            // inside its folder. Anything else is removed, so the next run fetches it again.
            const qint64 size = QFileInfo(local).size();
            QString problem = size == p.realSize ? ArchiveProblem(local)
                                                 : QStringLiteral("%1 berukuran %2 byte, bukan %3 byte.")
                                                       .arg(p.name)
                                                       .arg(size)
                                                       .arg(p.realSize);
            if (!problem.isEmpty()) {
                QFile::remove(local);
                return finish(RunEnd::Failed, QStringLiteral("Error: paket ditolak: %1").arg(problem));
            }
        }
        m_reporter.downloadState(int(i), QStringLiteral("Completed"));
    }

    // Unpacking.
    m_phase = RunReporter::Phase::Unzip;
    m_reporter.phase(m_phase);
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const ListedPackage& p = packages[i];
        m_reporter.yield();
        if (m_cancel)
            return finish(RunEnd::Cancelled, QStringLiteral("Proses Online Update dibatalkan"));
        status(QStringLiteral("Unzipping ") + p.name);
        // The window stays live while a large package unpacks, and Stop ends the extraction.
        const auto progress = [this](const zipx::Progress& done) {
            m_reporter.unzipProgress(done.bytesDone, done.bytesTotal);
            m_reporter.yield();
            return !m_cancel;
        };
        const ErrorInfo e = UnpackPackage(QDir(updateFolder).filePath(p.name), work, p.name, progress);
        m_reporter.unzipProgress(0, 0);
        // A Stop during the extraction aborts it, and the run ends on the extraction's error.
        if (e.number == common::err::UserInterrupt && m_cancel)
            return finish(RunEnd::Cancelled, GeneralErrorText(e));
        if (m_cancel)
            return finish(RunEnd::Cancelled, QStringLiteral("Proses Online Update dibatalkan"));
        if (e)
            return finish(RunEnd::Failed, GeneralErrorText(e));
        m_reporter.unpacked(int(i));
    }
    m_reporter.counter(QString());

    // Installation, the history and the new version file, in one step.
    m_phase = RunReporter::Phase::Install;
    m_reporter.phase(m_phase);
    InstallOptions options;
    options.databaseFolder = database;
    options.workFolder = work;
    // The server's text as the local version file, with one line end added.
    options.versionText = version.body + "\r\n";
    const InstallOutcome installed = InstallPackages(engine, *list.value, packages, options, m_reporter);
    engine.closeAll();
    if (installed.error)
        return finish(RunEnd::Failed, GeneralErrorText(installed.error));
    RunOutcome out = finish(RunEnd::Done, QStringLiteral("Online Update selesai dijalankan, Klik Menu Riwayat Update "
                                                         "Database\r\nuntuk melihat informasi data yang diperbaharui."));
    // The date the installed version file says: the server's, or the newest package's when the
    // server claims a later one.
    out.newDate = installed.dataDate.isEmpty() ? serverDate.value : installed.dataDate;
    out.notices = installed.notices;
    return out;
}

} // namespace update
