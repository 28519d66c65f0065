#include "package_fuzz_entry.h"

#include "sampledb/sampledata.h"
#include "update/families.h"
#include "update/history.h"
#include "update/installer.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "update/stagedfiles.h"
#include "xbase/dbfformat.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/value.h"
#include "zip/zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace update::fuzz {

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "package fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// Every file below `folder` but the work folder "Update/Temp": relative path -> digest.
QMap<QString, QByteArray> snapshot(const QString& folder)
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

// Every table below `folder` (the work folder "Update/Temp" aside) opens and passes the table
// check, the rules of `vestara-dbf check`.
bool everyTableWhole(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.dbf")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(folder).relativeFilePath(path).startsWith(QLatin1String("Update/Temp/")))
            continue;
        xbase::Engine engine;
        xbase::Table* t = engine.open(path);
        if (!t || !xbase::inspect::check(*t).isEmpty()) {
            std::fprintf(
                stderr, "%s: %s\n", qPrintable(path),
                qPrintable(t ? xbase::inspect::check(*t).join(QStringLiteral("; ")) : engine.errorText()));
            return false;
        }
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // A plain copy: QFile::copy flushes every file to the disk, which a run of thousands of
        // inputs cannot wait for.
        ok = ok && (it.fileInfo().isDir() ? QDir().mkpath(target) : !CopyFile(path, target).failed());
    }
    return ok;
}

// The data date the server claims for a list installed as the list.
const QByteArray kServerDate = "20991231";

// A table file read from its own bytes, without the engine: the oracle the invariants below
// compare the engine's reading with.
struct RawField
{
    QByteArray name;
    char type = 0;
    int offset = 0;
    int width = 0;
};

struct RawTable
{
    QByteArray bytes;
    int headerLength = 0;
    int recordLength = 0;
    std::uint32_t count = 0;
    std::vector<RawField> fields;
    bool nullable = false; // a field may be null whatever its bytes

    const RawField* field(const char* name) const
    {
        for (const RawField& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    // The offset of every record the file holds whole: those the header counts, then any that
    // follow them, up to the end marker or a chunk whose first byte is no deletion flag.
    std::vector<qsizetype> records() const
    {
        std::vector<qsizetype> out;
        if (recordLength <= 0)
            return out;
        for (qsizetype off = headerLength; off + recordLength <= bytes.size(); off += recordLength) {
            if (out.size() >= count && bytes[off] != ' ' && bytes[off] != '*')
                break;
            out.push_back(off);
        }
        return out;
    }
    QByteArray value(qsizetype record, const RawField& f) const
    {
        return bytes.mid(record + f.offset, f.width);
    }
    // Whether the field lies inside the record (a damaged header may say otherwise).
    bool inside(const RawField& f) const { return f.offset + f.width <= recordLength; }
};

RawTable readRaw(const QString& path)
{
    RawTable t;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return t;
    t.bytes = f.readAll();
    if (t.bytes.size() < 32)
        return t;
    const auto u8 = [&](int i) { return int(std::uint8_t(t.bytes[i])); };
    t.count = std::uint32_t(u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24);
    t.headerLength = u8(8) | u8(9) << 8;
    t.recordLength = u8(10) | u8(11) << 8;
    int offset = 1;
    for (int at = 32; at + 32 <= std::min<int>(t.headerLength, int(t.bytes.size())) && t.bytes[at] != '\r';
         at += 32) {
        RawField field;
        field.name = t.bytes.mid(at, 11);
        field.name.truncate(field.name.indexOf('\0') < 0 ? 11 : field.name.indexOf('\0'));
        field.type = t.bytes[at + 11];
        field.width = u8(at + 16);
        field.offset = offset;
        offset += field.width;
        t.fields.push_back(field);
    }
    return t;
}

// The table at `dbf` as the engine lays it out (header and record length, the count, each field's
// place and width), with the file's own bytes: the records are then read from the bytes, so what
// the header does not count is seen too. Empty when the engine does not open it.
RawTable asEngineLaysItOut(const QString& dbf)
{
    RawTable t = readRaw(dbf);
    t.fields.clear();
    xbase::Engine engine;
    xbase::Table* table = t.bytes.isEmpty() ? nullptr : engine.open(dbf);
    if (!table)
        return {};
    const xbase::DbfHeader& h = table->header();
    t.headerLength = h.headerLength;
    t.recordLength = h.recordLength;
    t.count = h.headerRecordCount;
    t.nullable = h.nullFlagsField >= 0;
    for (int i = 0; i < table->fieldCount(); ++i) {
        const xbase::FieldDesc& d = table->desc(i);
        t.fields.push_back({d.name, d.type, d.offset, d.width});
    }
    return t;
}

bool realDate(const QByteArray& text)
{
    return text.size() == 8 &&
           QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd")).isValid();
}

// Number text read whole: a sign, digits with at most one point, an exponent; or blanks (NULs
// count as blanks).
bool wholeNumber(QByteArray text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QByteArray t = text.replace('\0', ' ').trimmed();
    return t.isEmpty() || number.match(QString::fromLatin1(t)).hasMatch();
}

// A date field's text that reads whole: a real date, or no date (blanks, NULs or zeros).
bool wholeDate(QByteArray text)
{
    return realDate(text) || text.replace('\0', ' ').trimmed().isEmpty() || text == "00000000";
}

std::uint32_t hashOf(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

void putCount(QByteArray& dbf, std::uint32_t count)
{
    for (int i = 0; i < 4; ++i)
        dbf[4 + i] = char((count >> (8 * i)) & 0xFF);
}

// One of the damages a server's list or a package table can carry that a reader of the header
// would not see, chosen by `seed`: a header counting one record fewer than the file holds, a
// package date garbled, blank or moved, a number replaced by FoxPro's overflow mark or by text.
// False when the table offers nothing to change.
bool damage(RawTable& t, std::uint32_t seed, const char* dateField)
{
    const std::vector<qsizetype> records = t.records();
    if (records.empty())
        return false;
    const qsizetype record = records[(seed / 3) % records.size()];
    switch (seed % 3) {
    case 0:
        putCount(t.bytes, t.count > 0 ? t.count - 1 : 0);
        return true;
    case 1:
        if (const RawField* date = dateField ? t.field(dateField) : nullptr;
            date && date->width == 8 && t.inside(*date)) {
            static const char* const dates[] = {"2015XX01", "        ", "20150615", "20991231", "00000000"};
            t.bytes.replace(record + date->offset, 8, dates[(seed / 7) % 5]);
            return true;
        }
        [[fallthrough]];
    default: {
        std::vector<const RawField*> numbers;
        for (const RawField& f : t.fields)
            if ((f.type == 'N' || f.type == 'F') && f.width > 0 && t.inside(f))
                numbers.push_back(&f);
        if (numbers.empty())
            return false;
        const RawField& f = *numbers[(seed / 5) % numbers.size()];
        const QByteArray text =
            (seed / 11) % 2 ? QByteArray(f.width, '*') : QByteArray("12abc").right(f.width);
        t.bytes.replace(record + f.offset, f.width, text.rightJustified(f.width, ' '));
        return true;
    }
    }
}

// Built once per process: a small sample database to install into.
struct Fixture
{
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("db"));
    QMap<QString, QByteArray> pristine;
    bool ready = false;

    Fixture()
    {
        sampledata::Options o;
        o.regulations = 4;
        o.withoutLibraries();
        o.kmkDecrees = 2;
        o.biYears = 0;
        o.treaties = 3;
        o.updateHistory = false;
        if (sampledata::BuildSampleDatabase(dir.filePath(QStringLiteral("settings")), database, o).failed())
            return;
        pristine = snapshot(database);
        ready = true;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The families whose files the unpacked package `folder` holds: a record family when its table is
// there, a whole-table family when its first table is, the forms when their table or templates are.
std::vector<const Family*> familiesIn(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    const auto has = [&](const QString& name) { return files.contains(name, Qt::CaseInsensitive); };
    const auto dbf = [](const char* table) { return QLatin1String(table) + QStringLiteral(".dbf"); };
    std::vector<const Family*> out;
    for (const Family& f : Families()) {
        bool brought = false;
        switch (f.kind) {
        case FamilyKind::Regulations:
        case FamilyKind::Merge:
            brought = has(dbf(f.packageTable));
            break;
        case FamilyKind::Replace:
            brought = has(dbf(f.tables.front().package));
            break;
        case FamilyKind::Forms:
            brought = has(dbf(kFormsTable)) || has(QLatin1String(kFormsArchive));
            break;
        case FamilyKind::Learning:
            brought = has(QLatin1String(kLearningMainFile));
            break;
        }
        if (brought)
            out.push_back(&f);
    }
    return out;
}

// A package list of one record naming "UPD1.zip" with the flags of `families`.
xbase::Table* listOf(xbase::Engine& engine, const QString& path, const std::vector<const Family*>& families)
{
    xbase::Table* t = engine.create(path, UpdateHistoryLayout());
    if (!t || t->appendStart() != 0 || t->blank() != 0)
        return nullptr;
    t->field(u"IDHISTORY")->assignLong(1);
    t->field(u"NAMAFILE")->assign(QByteArrayView("UPD1.zip"));
    t->field(u"TGL")->assignDate(xbase::julianFromQDate(QDate(2015, 7, 1)));
    for (const Family* f : families)
        t->field(QString::fromLatin1(f->flag).left(10))->assignLogical(true);
    return t->append() == 0 && t->top() == 0 ? t : nullptr;
}

// The list archive `archive` as the package list: a list is taken only whole, and the packages it
// lists go into the history with the data date (their folders empty, their families dropped, so
// the list itself is what is installed): all or nothing, every table whole afterwards, and the
// date claims no package that did not go in. `work` is made below `run`.
void installList(const QString& archive, const QString& run, const QString& work)
{
    Fixture& f = fixture();
    xbase::Engine engine;
    auto list = OpenPackageList(engine, archive, work);
    if (!list.ok())
        return;
    check(xbase::inspect::check(*list.value).isEmpty(), "an accepted list passes the table check");
    auto packages = ListNewerPackages(engine, *list.value, QStringLiteral("19000101"));
    if (!packages.ok() || packages.value.empty())
        return;
    for (const ListedPackage& p : packages.value)
        check(p.date.isValid() && p.date > QDate(1900, 1, 1), "a listed package is newer than the date");
    // At most 50 packages, never cut between two of one date: the date may claim every package of
    // the newest date that is installed.
    if (packages.value.size() > 50) {
        const QDate dropped = packages.value[50].date;
        packages.value.resize(50);
        while (!packages.value.empty() && packages.value.back().date == dropped)
            packages.value.pop_back();
        if (packages.value.empty())
            return;
    }
    for (ListedPackage& p : packages.value) {
        p.families.clear();
        if (PackageNameProblem(p.name).isEmpty())
            QDir().mkpath(QDir(work).filePath(p.name));
    }
    const QString database = QDir(run).filePath(QStringLiteral("listdb"));
    QDir(database).removeRecursively();
    check(copyFolder(f.database, database), "the database is copied");
    InstallOptions options;
    options.databaseFolder = database;
    options.workFolder = work;
    // The server claims a date later than any package: the installed date must come back to
    // the newest package that went in.
    options.versionText = "Vestara 6.0\r\n" + kServerDate;
    const InstallOutcome out =
        InstallPackages(engine, *list.value, packages.value, options, SilentReporter());
    engine.closeAll();
    if (out.error) {
        check(snapshot(database) == f.pristine,
              "a failed installation of a list leaves every file as it was");
        return;
    }
    check(everyTableWhole(database), "an installed list leaves every table whole");

    // The date as installed, against the list's own bytes: every record the file holds has a real
    // date, and each dated up to the new data date went in.
    QFile version(QDir(database).filePath(QStringLiteral("Update/updver.txt")));
    check(version.open(QIODevice::ReadOnly), "the version file is there");
    const QList<QByteArray> lines = version.readAll().split('\n');
    check(lines.size() >= 2, "the version file has a date");
    const QByteArray date = lines[1].trimmed();
    check(realDate(date) && date <= kServerDate, "the date goes no further than the server's");
    const RawTable raw = asEngineLaysItOut(xbase::findFileNoCase(work, QStringLiteral("UPDHIST.dbf")));
    const RawField* tgl = raw.field("TGL");
    check(tgl && tgl->width == 8, "the list has its date field");
    const std::vector<qsizetype> records = raw.records();
    check(records.size() == raw.count, "an accepted list holds exactly the records it counts");
    std::set<std::uint32_t> installed;
    bool newest = date == kServerDate;
    for (const ListedPackage& p : packages.value) {
        installed.insert(p.record);
        newest = newest || p.date.toString(QStringLiteral("yyyyMMdd")).toLatin1() == date;
    }
    check(newest, "the date is the newest installed package's or the server's");
    for (std::size_t r = 0; r < records.size(); ++r) {
        const QByteArray when = raw.value(records[r], *tgl);
        check(realDate(when), "an accepted list holds only real dates");
        if (when > "19000101" && when <= date)
            check(installed.count(std::uint32_t(r + 1)) == 1, "the date claims only packages that went in");
    }
}

// The list unpacked in `work` with one damage of `damage` applied, packed again as `archive`.
bool damagedList(const QString& work, std::uint32_t seed, const QString& archive)
{
    RawTable raw = readRaw(xbase::findFileNoCase(work, QStringLiteral("UPDHIST.dbf")));
    if (raw.bytes.isEmpty() || !damage(raw, seed, "TGL"))
        return false;
    zipx::Writer w;
    if (!w.open(archive) || !w.addData(QStringLiteral("UPDHIST.dbf"), raw.bytes))
        return false;
    const QString memo = xbase::findFileNoCase(work, QStringLiteral("UPDHIST.fpt"));
    return (memo.isEmpty() || w.addFile(QStringLiteral("UPDHIST.fpt"), memo)) && w.commit();
}

// The package tables whose records are merged (new regulations and the merge families).
std::vector<QString> mergeSources(const QString& folder, const std::vector<const Family*>& families)
{
    std::vector<QString> out;
    for (const Family* f : families)
        if (f->kind == FamilyKind::Regulations || f->kind == FamilyKind::Merge)
            if (const QString dbf =
                    xbase::findFileNoCase(folder, QLatin1String(f->packageTable) + QStringLiteral(".dbf"));
                !dbf.isEmpty())
                out.push_back(dbf);
    return out;
}

} // namespace

int packageEntry(const std::uint8_t* data, std::size_t size)
{
    Fixture& f = fixture();
    check(f.ready, "the small database and the list are made");
    QTemporaryDir run;
    const QString archive = run.filePath(QStringLiteral("UPD1.zip"));
    {
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }

    // As the package list, then as that list with a damage a reader of its header would not see.
    const std::uint32_t seed = hashOf(data, size);
    const QString listWork = run.filePath(QStringLiteral("list"));
    installList(archive, run.path(), listWork);
    if (QFileInfo::exists(listWork)) {
        const QString damaged = run.filePath(QStringLiteral("damaged-UPDHIST.zip"));
        if (damagedList(listWork, seed, damaged))
            installList(damaged, run.path(), run.filePath(QStringLiteral("damaged-list")));
    }

    // As a package listed with the families whose files it holds, installed into a copy of the
    // small database: all or nothing.
    const QString work = run.filePath(QStringLiteral("work"));
    if (UnpackPackage(archive, work, QStringLiteral("UPD1.zip")).failed())
        return 0;
    const QString folder = QDir(work).filePath(QStringLiteral("UPD1.zip"));
    const std::vector<const Family*> families = familiesIn(folder);
    if (families.empty())
        return 0;
    // On two inputs of three, one merge table of the package carries a damage (a record past its
    // count, a number that does not read whole) before it is installed.
    const std::vector<QString> sources = mergeSources(folder, families);
    if (!sources.empty() && (seed / 13) % 3 != 0) {
        const QString& spoilt = sources[(seed / 17) % sources.size()];
        RawTable raw = readRaw(spoilt);
        if (damage(raw, seed % 3 == 1 ? 2 : seed, nullptr)) {
            QFile out(spoilt);
            check(out.open(QIODevice::WriteOnly) && out.write(raw.bytes) == raw.bytes.size(),
                  "the table is damaged");
        }
    }
    const QString database = run.filePath(QStringLiteral("db"));
    check(copyFolder(f.database, database), "the database is copied");
    xbase::Engine engine;
    xbase::Table* list = listOf(engine, run.filePath(QStringLiteral("UPDHIST")), families);
    check(list, "the list is made");
    const auto listed = ReadListedPackage(*list);
    check(listed.ok() && listed.value.families == families, "the list names the package's families");
    InstallOptions options;
    options.databaseFolder = database;
    options.workFolder = work;
    options.versionText = "Vestara 6.0\r\n20150701";
    const InstallOutcome out = InstallPackages(engine, *list, {listed.value}, options, SilentReporter());
    engine.closeAll();
    if (out.error) {
        check(snapshot(database) == f.pristine, "a failed installation leaves every file as it was");
        return 0;
    }
    check(everyTableWhole(database), "a successful installation leaves every table whole");
    // What went in was read whole: each merge table holds the records it counts, and every number
    // and date of a record it installs reads as one.
    for (const QString& source : sources) {
        const RawTable raw = asEngineLaysItOut(source);
        check(!raw.bytes.isEmpty(), "an installed merge table opens");
        const std::vector<qsizetype> records = raw.records();
        check(records.size() == raw.count, "an installed merge table holds exactly the records it counts");
        if (raw.nullable)
            continue;
        for (qsizetype record : records) {
            if (raw.bytes[record] == '*')
                continue; // not installed
            for (const RawField& field : raw.fields) {
                const QByteArray value = raw.value(record, field);
                if (field.type == 'N' || field.type == 'F')
                    check(wholeNumber(value), "an installed number reads whole");
                if (field.type == 'D')
                    check(wholeDate(value), "an installed date is a date");
            }
        }
    }
    return 0;
}

} // namespace update::fuzz
