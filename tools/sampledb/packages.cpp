// Update packages cut from the sample database (packages.h).
#include "sampledb/packages.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "sampledb/tablewriter.h"
#include "update/families.h"
#include "update/history.h"
#include "update/mergetable.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <memory>
#include <set>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// Every error raised by the helpers in this file carries the TableWrite code, with only the
// message text differing.
ErrorInfo failure(const QString& text)
{
    return makeError(common::err::TableWrite, text);
}

// Looks up `name` in `folder` without regard to case and gives the found path, or an empty string
// when no file matches.
QString fileIn(const QString& folder, const QString& name)
{
    return xbase::findFileNoCase(folder, name);
}

// Joins a base name and an extension, for example ("UPDHIST", "dbf") gives "UPDHIST.dbf".
QString tableFile(const char* base, const char* ext)
{
    return QLatin1String(base) + QLatin1Char('.') + QLatin1String(ext);
}

// A table created from `t` is given the same format: version bytes 0x30, 0x31 and 0x32 map to
// Visual FoxPro, and every other version maps to FoxPro 2.
xbase::TableFormat formatOf(const xbase::Table& t)
{
    const auto v = t.version();
    return (v == 0x30 || v == 0x31 || v == 0x32) ? xbase::TableFormat::VisualFoxPro : xbase::TableFormat::FoxPro2;
}

// The largest ID (field 1) of the table `path`; 0 when it has none or does not open.
std::int64_t largestId(xbase::Engine& engine, const QString& path)
{
    // A path with no .dbf file behind it counts as an empty table, so a table that exists on only
    // one side still gives a usable maximum.
    if (fileIn(QFileInfo(path).absolutePath(), QFileInfo(path).fileName() + QStringLiteral(".dbf")).isEmpty())
        return 0;
    xbase::Table* t = engine.open(path);
    std::int64_t largest = 0;
    if (!t) {
        // Clears the error left by the failed open, so later calls on the same engine do not see
        // it.
        engine.resetErrorCode();
        return 0;
    }
    // Deleted records are scanned too, so their IDs also raise the maximum.
    for (int rc = t->top(); rc == 0; rc = t->skip(1))
        largest = std::max<std::int64_t>(largest, t->field(0)->toLong());
    engine.close(t);
    return largest;
}

// New numbers for the records a package brings into a database that has records of its own.
struct Renumbering
{
    // The folder of the target database; DFRULE and LampPDF are looked up inside it.
    QString database;                                 // the database the package is for
    std::map<std::int32_t, std::int32_t> regulations; // the package's regulations: sample ID -> new ID
    // Kept trimmed and in lower case, so the lookup in renumber ignores case and padding.
    QSet<QString> attachmentPages;                    // LAMP pages the database's regulations have

    // IDs the package does not bring, such as the database's own regulations, pass through
    // unchanged.
    std::int32_t regulation(std::int32_t id) const
    {
        const auto it = regulations.find(id);
        return it == regulations.end() ? id : it->second;
    }
    // Rewrites each comma-separated number and leaves non-numbers alone. With {12 -> 105}, "12,
    // 40,x" becomes "105,40,x"; the space before 40 is lost because the part is rebuilt from the
    // number.
    QByteArray idList(const QByteArray& list) const
    {
        QList<QByteArray> ids = list.split(',');
        for (QByteArray& id : ids) {
            bool ok = false;
            const int n = id.trimmed().toInt(&ok);
            if (ok)
                id = QByteArray::number(regulation(n));
        }
        return ids.join(',');
    }
    // "target;start;end" lines.
    QByteArray hyperlinks(const QByteArray& memo) const
    {
        // Only the target before the first ';' is mapped, so with {12 -> 105} "12;3;9" becomes
        // "105;3;9". A line with no ';', one starting with ';', or a non-numeric target stays as
        // it is.
        QList<QByteArray> lines = memo.split('\n');
        for (QByteArray& line : lines) {
            const qsizetype semi = line.indexOf(';');
            bool ok = false;
            const int n = semi > 0 ? line.left(semi).toInt(&ok) : 0;
            if (ok)
                line = QByteArray::number(regulation(n)) + line.mid(semi);
        }
        return lines.join('\n');
    }
};

// The numbers the regulations of the sample table `source` take in `r.database`'s DFRULE, and the
// attachment pages that database has.
void numberRegulations(xbase::Engine& engine, const QString& source, Renumbering& r)
{
    // Given without an extension, as the engine opens tables; largestId adds ".dbf" for its
    // existence check.
    const QString rules = QDir(r.database).filePath(QStringLiteral("DFRULE"));
    // New IDs start above both the sample's largest and the database's largest. For example,
    // maxima of 40 and 100 give 101, 102, … so no new ID collides with either table.
    std::int64_t next = std::max(largestId(engine, source), largestId(engine, rules)) + 1;
    if (xbase::Table* t = engine.open(source)) {
        // Live sample regulations receive consecutive numbers in record order; deleted ones get no
        // entry and keep their IDs if met.
        for (int rc = t->top(); rc == 0; rc = t->skip(1))
            if (!t->isDeleted())
                r.regulations[std::int32_t(t->field(0)->toLong())] = std::int32_t(next++);
        engine.close(t);
    }
    // Clears any error from a failed open of the sample table before the database is read.
    engine.resetErrorCode();
    if (!fileIn(r.database, QStringLiteral("DFRULE.dbf")).isEmpty()) {
        if (xbase::Table* t = engine.open(rules)) {
            // Field-name errors are silenced only for the LAMP lookup, so a DFRULE without LAMP
            // gives a null field and no attachment pages instead of a reported error; the old
            // setting is restored right away.
            const bool old = engine.setReportFieldNameErrors(false);
            xbase::Field* lamp = common::d4field(t, QStringLiteral("LAMP"));
            engine.setReportFieldNameErrors(old);
            for (int rc = t->top(); lamp && rc == 0; rc = t->skip(1))
                r.attachmentPages.insert(lamp->string().trimmed().toLower());
            engine.close(t);
        }
        engine.resetErrorCode();
    }
}

// The record just copied into `to` as a new record of the database: its new ID and its references
// to the package's regulations; an attachment file the database lacks is left out.
int renumber(xbase::Table& to, const Renumbering& r, std::int64_t& next, bool regulations)
{
    // Returns 0, or the first negative code among all the assignments; later assignments are still
    // tried after a failure.
    xbase::Engine& engine = to.engine();
    const bool old = engine.setReportFieldNameErrors(false);
    const auto field = [&](const char* name) { return common::d4field(&to, QString::fromLatin1(name)); };
    int rc = 0;
    const auto check = [&](int code) {
        if (code < 0 && rc == 0)
            rc = code;
    };
    if (regulations) {
        // In the regulation table, the ID and the regulation IDs held in the HISTORY, STATUSLIST,
        // LINKLIST and HYPERLINK memos all go through the sample-to-new map.
        check(to.field(0)->assignLong(r.regulation(std::int32_t(to.field(0)->toLong()))));
        for (const char* list : {"HISTORY", "STATUSLIST", "LINKLIST"})
            if (xbase::Field* f = field(list))
                check(f->assignMemo(QByteArrayView(r.idList(f->memo()))));
        if (xbase::Field* f = field("HYPERLINK"))
            check(f->assignMemo(QByteArrayView(r.hyperlinks(f->memo()))));
        xbase::Field* lamp = field("LAMP");
        xbase::Field* status = field("STATUSLAMP");
        // Attachment kind 1 must name a LAMP page the database's regulations already have, and
        // kind 3 must name a file in its LampPDF folder. If the attachment is missing, STATUSLAMP
        // becomes 0 and LAMP is blanked; other kinds are left as copied.
        if (lamp && status) {
            const int kind = status->toInt();
            const QString page = lamp->string().trimmed();
            const bool pdf = kind == 3 && !common::FindInFolder(QDir(r.database).filePath(QStringLiteral("LampPDF")), page)
                                               .isEmpty();
            const bool known = kind == 1 && r.attachmentPages.contains(page.toLower());
            if ((kind == 1 || kind == 3) && !pdf && !known) {
                check(status->assignLong(0));
                check(lamp->assignBlank());
            }
        }
    } else {
        // Records of other tables get consecutive new IDs from `next`, which the caller shares
        // across the whole table, and their IDPERATURAN follows the renumbered regulation.
        check(to.field(0)->assignLong(next++));
        if (xbase::Field* f = field("IDPERATURAN"))
            check(f->assignLong(r.regulation(std::int32_t(f->toLong()))));
    }
    // Restores the caller's setting on every path, including after failed assignments.
    engine.setReportFieldNameErrors(old);
    return rc;
}

// A new table `target` of the layout and tags of `source` holding the records of `source` whose ID
// (field 1) is in `ids` (every record when `ids` is empty). `copied` counts them. With `renumbering`,
// the records are numbered as new records of its database (`regulations`: the regulation table).
ErrorInfo copyRecords(xbase::Engine& engine, const QString& source, const QString& target,
                      const std::set<std::int32_t>& ids, int& copied, const Renumbering* renumbering = nullptr,
                      const QString& contentTable = {})
{
    std::int64_t next = 0;
    // Regulation IDs come from the prepared map, so only other tables need a running `next`,
    // started above both the sample's and the database's largest ID.
    const bool regulations = contentTable.compare(QLatin1String("DFRULE"), Qt::CaseInsensitive) == 0;
    if (renumbering && !regulations)
        next = std::max(largestId(engine, source),
                        largestId(engine, QDir(renumbering->database).filePath(contentTable))) + 1;
    xbase::Table* from = engine.open(source);
    if (!from)
        return failure(QStringLiteral("the sample table %1 cannot be opened: %2").arg(source, engine.errorText()));
    // The target gets the source's field layout, so fields can be copied by position below.
    xbase::Table* to = engine.create(target, from->fieldInfo(), formatOf(*from));
    if (!to) {
        engine.close(from);
        return failure(QStringLiteral("%1 cannot be created: %2").arg(target, engine.errorText()));
    }
    ErrorInfo e;
    for (int rc = from->top(); rc == 0 && !e; rc = from->skip(1)) {
        // With a non-empty `ids`, a record is taken only when its field-1 ID is listed; deleted
        // records are never taken.
        if (from->isDeleted() || (!ids.empty() && !ids.count(std::int32_t(from->field(0)->toLong()))))
            continue;
        // A blanked new record gives fields left unset by the copy an empty value rather than
        // leftovers.
        if (to->appendStart() != 0 || to->blank() != 0) {
            e = failure(QStringLiteral("%1: %2").arg(target, engine.errorText()));
            break;
        }
        for (int i = 0; i < from->fieldCount() && !e; ++i)
            if (update::CopyFieldValue(*from->field(i), *to->field(i)) < 0)
                e = failure(QStringLiteral("%1: %2").arg(target, engine.errorText()));
        if (!e && renumbering && renumber(*to, *renumbering, next, regulations) < 0)
            e = failure(QStringLiteral("%1: %2").arg(target, engine.errorText()));
        if (!e && to->append() != 0)
            e = failure(QStringLiteral("%1: %2").arg(target, engine.errorText()));
        // `copied` is never reset here, so across write's calls it sums the records of every
        // package table.
        ++copied;
    }
    // Tags are copied only when every record went through.
    if (!e && !common::CopyTags(from, to))
        e = failure(QStringLiteral("the tags of %1: %2").arg(target, engine.errorText()));
    engine.close(from);
    // A failing close is reported only when no earlier error is already being returned.
    if (engine.close(to) < 0 && !e)
        e = failure(QStringLiteral("%1 cannot be closed: %2").arg(target, engine.errorText()));
    return e;
}

ErrorInfo copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return failure(QStringLiteral("%1 cannot be copied to %2").arg(from, to));
    return {};
}

// Zips the files (name in the archive, path) into `archive`, with a fixed entry time so the same
// package gives the same bytes.
ErrorInfo zipFiles(const QString& archive, const QList<QPair<QString, QString>>& files, const QDate& date)
{
    zipx::Writer w;
    zipx::Result r = w.open(archive);
    // Without a valid date, entries are stamped 1 July 2015 at 08:00; either way the time is
    // fixed, not taken from the files.
    w.setEntryTime(QDateTime(date.isValid() ? date : QDate(2015, 7, 1), QTime(8, 0)));
    // After the first failed add the rest are skipped, and the partial archive is discarded
    // instead of committed.
    for (const auto& [name, path] : files)
        if (r)
            r = w.addFile(name, path);
    if (r)
        r = w.commit();
    else
        w.discard();
    return r ? ErrorInfo{} : makeError(common::err::DeviceIo, r.error);
}

QString sizeText(qint64 bytes)
{
    // Below 1 MiB the size is rounded up to whole KB (1,500 bytes gives "2 KB", 0 gives "0 KB").
    // Otherwise it is shown in MB to one decimal with a comma, so 1,572,864 bytes gives "1,5 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace(
        QLatin1Char('.'), QLatin1Char(',')));
}

QString familyText(const QString& flag)
{
    // Indonesian description per family flag for the readme; a flag without an entry is shown as
    // itself.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("PERATURANDATA"), QStringLiteral("Peraturan baru dan peraturan yang diperbarui")},
        {QStringLiteral("PERATURANJENIS"), QStringLiteral("Daftar jenis peraturan")},
        {QStringLiteral("LAMPIRAN"), QStringLiteral("Lampiran peraturan")},
        {QStringLiteral("TREATYDATA"), QStringLiteral("Tax treaty")},
        {QStringLiteral("TREATYNEGARA"), QStringLiteral("Daftar negara mitra tax treaty")},
        {QStringLiteral("KMKREPLACE"), QStringLiteral("Kurs pajak (KMK), seluruh tabel")},
        {QStringLiteral("KMKDATA"), QStringLiteral("Kurs pajak (KMK) baru")},
        {QStringLiteral("BIREPLACE"), QStringLiteral("Kurs Bank Indonesia dan daftar mata uang, seluruh tabel")},
        {QStringLiteral("BIDATA"), QStringLiteral("Kurs Bank Indonesia baru")},
        {QStringLiteral("BERITADATA"), QStringLiteral("Berita pajak")},
        {QStringLiteral("ARTIKELDATA"), QStringLiteral("Artikel pajak")},
        {QStringLiteral("DOKLAINDATA"), QStringLiteral("Dokumen lain")},
        {QStringLiteral("FORMULIR"), QStringLiteral("Formulir perpajakan")},
        {QStringLiteral("COURTDATA"), QStringLiteral("Putusan pengadilan pajak")},
        {QStringLiteral("COURTJENIS"), QStringLiteral("Jenis pajak putusan pengadilan")},
        {QStringLiteral("LEARNING"), QStringLiteral("E-learning")},
    };
    return texts.value(flag, flag);
}

QByteArray readmeFor(const PackageSpec& spec, const QString& name, int records)
{
    // Built as Latin-1 RTF; characters outside Latin-1 in the name or family texts do not survive
    // toLatin1.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs18 {\\b Paket ";
    rtf += name.toLatin1() + "}\\par Tanggal: " + spec.date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() +
           "\\par\\par Isi paket:\\par ";
    for (const QString& flag : spec.families)
        rtf += "\\bullet  " + familyText(flag.toUpper()).toLatin1() + "\\par ";
    // The record count line is left out when no records were copied, for example in packages of
    // whole-file tables only.
    if (records > 0)
        rtf += "\\par Jumlah data: " + QByteArray::number(records) + "\\par ";
    rtf += "}";
    return rtf;
}

// The list "UPDHIST.zip" of `server`, with `spec`'s package added, written back.
ErrorInfo addToList(xbase::Engine& engine, const QString& server, const PackageSpec& spec, const QString& name,
                    qint64 bytes, int records, const QByteArray& notes)
{
    // The list is rebuilt in a scratch folder that is removed when the function returns; only the
    // new UPDHIST.zip and updver.txt stay on the server.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return failure(QStringLiteral("no temporary folder"));
    // An existing UPDHIST.zip is unpacked and extended; without one, a new empty table of the
    // update-history layout is started.
    const QString listZip = fileIn(server, QStringLiteral("UPDHIST.zip"));
    xbase::Table* list = nullptr;
    if (!listZip.isEmpty()) {
        zipx::Archive a;
        zipx::Result r = a.open(listZip);
        if (r)
            r = a.extractAll(scratch.path());
        if (!r)
            return makeError(common::err::DeviceIo, r.error);
        list = engine.open(scratch.filePath(QStringLiteral("UPDHIST")));
    } else {
        list = engine.create(scratch.filePath(QStringLiteral("UPDHIST")), update::UpdateHistoryLayout());
    }
    if (!list)
        return failure(QStringLiteral("UPDHIST cannot be opened: %1").arg(engine.errorText()));
    const auto field = [&](const char* n) { return common::d4field(list, QLatin1String(n)); };
    // Every field of the layout must exist, so the field(...) lookups below never return null.
    for (const xbase::FieldInfo& f : update::UpdateHistoryLayout())
        if (!field(f.name.constData())) {
            engine.close(list);
            return failure(QStringLiteral("%1 lacks the field %2").arg(listZip, QString::fromLatin1(f.name)));
        }
    std::int64_t lastId = 0;
    std::uint32_t same = 0;
    // The new IDHISTORY is one above the largest present. A record whose NAMAFILE matches `name`
    // (case aside) is remembered, so rewriting a package updates its line instead of adding one.
    for (int rc = list->top(); rc == 0; rc = list->skip(1)) {
        lastId = std::max<std::int64_t>(lastId, field("IDHISTORY")->toLong());
        if (field("NAMAFILE")->string().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            same = list->recordNumber();
    }
    int rc = same ? list->go(same) : list->appendStart();
    if (rc == 0 && !same)
        rc = list->blank();
    if (rc == 0) {
        // An updated line keeps its IDHISTORY; only new lines get a number.
        if (!same)
            field("IDHISTORY")->assignLong(lastId + 1);
        field("NAMAFILE")->assign(QStringView(name));
        field("SIZE")->assign(QStringView(sizeText(bytes)));
        field("TGL")->assignDate(xbase::julianFromQDate(spec.date));
        field("REALSIZE")->assignLong(bytes);
        // Each known family's logical field is true exactly when the spec lists that flag, with
        // case ignored.
        for (const update::Family& f : update::Families())
            field(f.flag)->assignLogical(spec.families.contains(QLatin1String(f.flag), Qt::CaseInsensitive));
        field("JUDUL")->assign(QStringView(QStringLiteral("Update data Vestara ") +
                                           spec.date.toString(QStringLiteral("dd/MM/yyyy"))));
        field("EDISI")->assign(QStringView(spec.date.toString(QStringLiteral("MMMM yyyy"))));
        field("TGLRILIS")->assignDate(xbase::julianFromQDate(spec.date));
        field("VERSI")->assign(QByteArrayView("6.0"));
        field("PENGIRIM")->assign(QByteArrayView("Vestara"));
        field("KETERANGAN")->assignMemo(QByteArrayView(notes));
        field("JMLDATA")->assignLong(records);
        // An existing record is flushed in place; a new one is appended.
        rc = same ? list->flush() : list->append();
    }
    // The newest date listed becomes the server's data date.
    QDate newest;
    // Runs over every line, the one just written included. The latest TGL becomes the zip entry
    // time and the date in updver.txt.
    for (int r = list->top(); r == 0; r = list->skip(1))
        newest = std::max(newest, xbase::qdateFromJulian(field("TGL")->julian()));
    // Taken before the table is closed, so a failed write reports its own text.
    const QString errorText = engine.errorText();
    engine.close(list);
    if (rc != 0)
        return failure(QStringLiteral("UPDHIST cannot be written: %1").arg(errorText));
    QList<QPair<QString, QString>> files;
    // Both the .dbf and its .fpt go into the archive; the .fpt holds memo fields such as
    // KETERANGAN.
    for (const char* ext : {"dbf", "fpt"})
        files << qMakePair(tableFile("UPDHIST", ext), scratch.filePath(tableFile("UPDHIST", ext)));
    if (ErrorInfo e = zipFiles(QDir(server).filePath(QStringLiteral("UPDHIST.zip")), files, newest))
        return e;
    // Two lines, "Vestara 6.0" and then the newest list date as yyyyMMdd, for example 20150701.
    return common::WriteTextFile(QStringLiteral("Vestara 6.0\r\n%1").arg(newest.toString(QStringLiteral("yyyyMMdd"))),
                                  QDir(server).filePath(QStringLiteral("updver.txt")), false);
}

} // namespace

// Builds the whole sample database once, in a scratch folder owned by the writer. Any failure is
// kept in m_error and returned by every later write.
PackageWriter::PackageWriter(const Options& options) : m_scratch(std::make_unique<QTemporaryDir>())
{
    if (!m_scratch->isValid()) {
        m_error = failure(QStringLiteral("no temporary folder"));
        return;
    }
    m_error = BuildSampleDatabase(m_scratch->filePath(QStringLiteral("settings")), sampleFolder(), options);
}

PackageWriter::~PackageWriter() = default;

// The built sample database lives in the "database" subfolder of the writer's scratch folder.
QString PackageWriter::sampleFolder() const
{
    return m_scratch->filePath(QStringLiteral("database"));
}

ErrorInfo PackageWriter::write(const QString& serverFolder, const PackageSpec& spec)
{
    if (m_error)
        return m_error;
    if (!spec.date.isValid())
        return makeError(common::err::InvalidValue, QStringLiteral("the package needs a date"));
    // Without a given name, the date names the package, for example 1 July 2015 gives
    // "UPD20150701.zip".
    const QString name =
        spec.name.isEmpty() ? QStringLiteral("UPD%1.zip").arg(spec.date.toString(QStringLiteral("yyyyMMdd"))) : spec.name;
    // The name must pass the update module's name check and fit its width.
    if (const QString problem = update::PackageNameProblem(name); !problem.isEmpty() ||
                                                                  name.size() > update::kPackageNameWidth)
        return makeError(common::err::BadFileName,
                         QStringLiteral("\"%1\" cannot name a package (a file name of at most %2 characters)")
                             .arg(name)
                             .arg(update::kPackageNameWidth));
    if (!QDir().mkpath(serverFolder))
        return makeError(common::err::PathNotFound, QStringLiteral("%1 cannot be created").arg(serverFolder));
    QTemporaryDir contents;
    if (!contents.isValid())
        return failure(QStringLiteral("no temporary folder"));
    const QString sample = sampleFolder();
    // An empty ID list means whole tables are copied.
    const std::set<std::int32_t> ids(spec.ids.begin(), spec.ids.end());
    xbase::Engine engine;
    int records = 0;
    // Records brought as new records of the database the package is for.
    std::unique_ptr<Renumbering> renumbering;
    // Renumbering applies only to whole-table packages aimed at a given database; a package of
    // chosen IDs keeps the sample IDs.
    if (!spec.newRecordsFor.isEmpty() && spec.ids.empty()) {
        renumbering = std::make_unique<Renumbering>();
        renumbering->database = spec.newRecordsFor;
        numberRegulations(engine, QDir(sample).filePath(QStringLiteral("DFRULE")), *renumbering);
    }
    // A family contributes up to three things: its record table filtered by ID, tables copied file
    // by file, and, for forms, an archive of the form templates. An unknown flag stops the whole
    // package.
    for (const QString& flag : spec.families) {
        const update::Family* f = update::FamilyByFlag(flag);
        if (!f)
            return makeError(common::err::InvalidValue, QStringLiteral("no family is flagged %1").arg(flag));
        // `leaveOut` holds package file names, such as the package table's .dbf, not content table
        // names.
        if (f->packageTable && !spec.leaveOut.contains(tableFile(f->packageTable, "dbf"), Qt::CaseInsensitive)) {
            if (fileIn(sample, tableFile(f->contentTable, "dbf")).isEmpty())
                return failure(QStringLiteral("the sample database has no %1 for %2")
                                   .arg(QLatin1String(f->contentTable), QLatin1String(f->flag)));
            if (ErrorInfo e = copyRecords(engine, QDir(sample).filePath(QLatin1String(f->contentTable)),
                                          contents.filePath(QLatin1String(f->packageTable)), ids, records,
                                          renumbering.get(), QLatin1String(f->contentTable)))
                return e;
        }
        for (const update::TableFiles& t : f->tables)
            for (const char* ext : t.extensions) {
                // Each extension can be left out on its own; any other file missing from the
                // sample is an error.
                if (spec.leaveOut.contains(tableFile(t.package, ext), Qt::CaseInsensitive))
                    continue;
                const QString from = fileIn(sample, tableFile(t.content, ext));
                if (from.isEmpty())
                    return failure(QStringLiteral("the sample database has no %1 for %2")
                                       .arg(tableFile(t.content, ext), QLatin1String(f->flag)));
                if (ErrorInfo e = copyFile(from, contents.filePath(tableFile(t.package, ext))))
                    return e;
            }
        if (f->kind == update::FamilyKind::Forms &&
            !spec.leaveOut.contains(QLatin1String(update::kFormsArchive), Qt::CaseInsensitive)) {
            const QString forms = fileIn(sample, QLatin1String(update::kFormsFolder));
            QList<QPair<QString, QString>> templates;
            QDirIterator it(forms, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                templates << qMakePair(QDir(forms).relativeFilePath(path), path);
            }
            // Templates are sorted by relative path, so the forms archive lists them in a stable
            // order.
            std::sort(templates.begin(), templates.end());
            if (ErrorInfo e = zipFiles(contents.filePath(QLatin1String(update::kFormsArchive)), templates, spec.date))
                return e;
        }
    }
    // A given readme RTF is used as it is; otherwise one is generated from the families and the
    // record count. It goes into the list's KETERANGAN only when written into the package.
    const QByteArray notes = spec.readmeRtf.isEmpty() ? readmeFor(spec, name, records) : spec.readmeRtf;
    if (spec.readme) {
        QFile f(contents.filePath(QLatin1String(update::kReadmeFile)));
        if (!f.open(QIODevice::WriteOnly) || f.write(notes) != notes.size())
            return failure(QStringLiteral("Readme.rtf cannot be written"));
    }
    QList<QPair<QString, QString>> files;
    // Entries go into the archive in name order, which, with the fixed entry time, keeps the bytes
    // repeatable.
    for (const QString& file : QDir(contents.path()).entryList(QDir::Files, QDir::Name))
        files << qMakePair(file, contents.filePath(file));
    const QString archive = QDir(serverFolder).filePath(name);
    if (ErrorInfo e = zipFiles(archive, files, spec.date))
        return e;
    // The size recorded is that of the archive just written on the server.
    return addToList(engine, serverFolder, spec, name, QFileInfo(archive).size(), records,
                     spec.readme ? notes : QByteArray());
}

// Lays down an empty UPDHIST table, with its NAMAFILE tag, in the database's Update subfolder,
// creating the folder when needed.
ErrorInfo WriteUpdateHistoryTable(xbase::Engine& engine, const QString& databaseFolder)
{
    const QString folder = QDir(databaseFolder).filePath(QStringLiteral("Update"));
    if (!QDir().mkpath(folder))
        return makeError(common::err::PathNotFound, QStringLiteral("%1 cannot be created").arg(folder));
    Writer w(engine, QDir(folder).filePath(QStringLiteral("UPDHIST")), update::UpdateHistoryLayout(),
             xbase::TableFormat::FoxPro2);
    w.tag("NAMAFILE_T", "NAMAFILE"); // NAMAFILE_TG: a compound index keeps 10 characters of a name
    return w.close();
}

// Parses comma-separated IDs and ranges; for example, "3, 7-9" gives 3, 7, 8, 9. Duplicates are
// kept in order, and empty text gives no IDs with *ok true.
std::vector<std::int32_t> ParseIdList(const QString& text, bool* ok)
{
    std::vector<std::int32_t> ids;
    *ok = true;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        // `b` starts true, so a part with a single number passes the range check.
        bool a = false, b = true;
        const int first = ends.value(0).toInt(&a);
        const int last = ends.size() == 2 ? ends[1].toInt(&b) : first;
        // Any bad part fails the whole list with an empty result: non-numbers, more than one '-',
        // IDs below 1, reversed ranges such as "5-3", or ranges spanning more than 10,000,000
        // steps.
        if (!a || !b || ends.size() > 2 || first < 1 || last < first || last - first > 10000000) {
            *ok = false;
            return {};
        }
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    }
    return ids;
}

} // namespace sampledata
