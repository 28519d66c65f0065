/*
 * Defines the field layout of the update history table and reads rows of the server's package list
 * into ListedPackage. It also lists the packages dated after the installed data, oldest first, and
 * writes installed packages into the history by NAMAFILE, which reads each package's record again
 * by its stored record number. The list and the history must have the same layout, the one
 * UpdateHistoryLayout gives, because SaveUpdateHistory copies fields by position.
 * PackageNameProblem guards the names used as file and folder names.
 */
#include "update/history.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "update/mergetable.h"
#include "update/reporter.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/relation.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace update {

using common::ErrorInfo;
using common::makeError;

namespace {

// Names are cut to 10 bytes, the xBase limit. For example, "PERATURANDATA" is stored as
// "PERATURAND".
xbase::FieldInfo field(const char* name, char type, int width = 0, int decimals = 0)
{
    xbase::FieldInfo f;
    f.name = QByteArray(name).left(10);
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

// A field by its name as the list names it (a name longer than 10 matches on its first 10).
xbase::Field* named(xbase::Table& table, const char* name)
{
    // Error reporting is turned off while the name is looked up, so a missing field returns null
    // without raising an engine error. The previous setting is then put back.
    const bool old = table.engine().setReportFieldNameErrors(false);
    xbase::Field* f = common::d4field(&table, QLatin1String(name));
    table.engine().setReportFieldNameErrors(old);
    return f;
}

// Closes a table when it goes out of scope.
struct TableCloser
{
    // Closes the table when the guard leaves scope, so every early return in SaveUpdateHistory
    // closes the history table.
    xbase::Engine& engine;
    xbase::Table* table = nullptr;
    ~TableCloser()
    {
        if (table)
            engine.close(table);
    }
};

} // namespace

std::vector<xbase::FieldInfo> UpdateHistoryLayout()
{
    // The field order carries meaning: NAMAFILE is field 1, one logical field per family follows
    // in Families order, and the KETERANGAN memo is second to last. That makes 28 fields.
    // SaveUpdateHistory depends on these positions.
    std::vector<xbase::FieldInfo> fields = {field("IDHISTORY", 'N', 10), field("NAMAFILE", 'C', kPackageNameWidth),
                                            field("SIZE", 'C', 15), field("TGL", 'D'), field("REALSIZE", 'N', 12)};
    for (const Family& f : Families())
        fields.push_back(field(f.flag, 'L'));
    for (const xbase::FieldInfo& f : {field("JUDUL", 'C', 100), field("EDISI", 'C', 20), field("TGLRILIS", 'D'),
                                      field("VERSI", 'C', 10), field("PENGIRIM", 'C', 30)})
        fields.push_back(f);
    fields.push_back(field("KETERANGAN", 'M'));
    fields.push_back(field("JMLDATA", 'N', 10));
    return fields;
}

// Flags are compared exactly and case-sensitively against the family pointers gathered by
// ReadListedPackage.
bool ListedPackage::brings(const char* flag) const
{
    for (const Family* f : families)
        if (std::strcmp(f->flag, flag) == 0)
            return true;
    return false;
}

// Reads the list's current record. The caller must have positioned the table first.
common::Result<ListedPackage> ReadListedPackage(xbase::Table& list)
{
    using R = common::Result<ListedPackage>;
    xbase::Field* name = named(list, "NAMAFILE");
    xbase::Field* date = named(list, "TGL");
    xbase::Field* size = named(list, "SIZE");
    xbase::Field* realSize = named(list, "REALSIZE");
    if (!name || !date || !size || !realSize)
        return R::fail(makeError(common::err::TableLayout,
                                 QStringLiteral("Tabel UPDHIST tidak memuat kolom NAMAFILE, TGL, SIZE dan REALSIZE.")));
    ListedPackage p;
    // The record number is kept so SaveUpdateHistory can go back to this row of the list later.
    p.record = list.recordNumber();
    p.name = common::TrimTrailingBlanks(name->string());
    p.date = xbase::qdateFromJulian(date->julian());
    p.size = common::TrimTrailingBlanks(size->string());
    p.realSize = realSize->toLong();
    // Every family's flag field must exist. A list missing even one fails, and no partial package
    // is returned.
    for (const Family& f : Families()) {
        xbase::Field* flag = named(list, f.flag);
        if (!flag)
            return R::fail(makeError(common::err::TableLayout,
                                     QStringLiteral("Tabel UPDHIST tidak memuat kolom %1.").arg(QLatin1String(f.flag))));
        // Set when the field holds exactly "T".
        if (flag->raw().trimmed() == "T")
            p.families.push_back(&f);
    }
    return R::of(std::move(p));
}

common::Result<std::vector<ListedPackage>> ListNewerPackages(xbase::Engine& engine, xbase::Table& list,
                                                              const QString& lastUpdateDate)
{
    using R = common::Result<std::vector<ListedPackage>>;
    // The date must be exactly eight ASCII digits. Anything else, including an empty string, fails
    // before the query text is built from it.
    const QByteArray date = lastUpdateDate.toLatin1();
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return R::fail(makeError(common::err::InvalidValue,
                                 QStringLiteral("Tanggal data terpasang \"%1\" tidak berbentuk CCYYMMDD.").arg(lastUpdateDate)));
    xbase::Relation* relation = engine.createRelation(list);
    if (!relation)
        return R::fail(makeError(common::err::TableOpen, QStringLiteral("Relasi tabel UPDHIST tidak dapat dibuat.")));
    std::vector<std::uint32_t> records;
    // DTOS gives a CCYYMMDD string, so comparing the strings compares the dates. The test is
    // strictly greater, so packages dated on the installed date are not listed again.
    const int q = relation->setQuery(QByteArray("DTOS(TGL)>'" + date + "'"));
    const int s = relation->setSort("ASCEND(TGL)");
    if (q >= 0 && s >= 0)
        records = relation->records();
    // A count of -1 marks a failed query or sort. The relation is freed on both paths before the
    // result is checked.
    const std::int64_t counted = (q >= 0 && s >= 0) ? relation->count() : -1;
    engine.freeRelation(relation);
    if (counted < 0)
        return R::fail(makeError(common::err::TableLayout,
                                 QStringLiteral("Tabel UPDHIST tidak dapat didaftar (%1).").arg(engine.errorText())));
    std::vector<ListedPackage> out;
    // Any record that cannot be reached or read fails the whole list, and no partial list is
    // returned.
    for (std::uint32_t r : records) {
        if (list.go(r) != 0)
            return R::fail(makeError(common::err::TableOpen, QStringLiteral("Tabel UPDHIST tidak dapat dibaca.")));
        auto p = ReadListedPackage(list);
        if (!p.ok())
            return R::fail(p.error);
        out.push_back(std::move(p.value));
    }
    return R::of(std::move(out));
}

ErrorInfo SaveUpdateHistory(xbase::Engine& engine, xbase::Table& list, const std::vector<ListedPackage>& packages,
                            const QString& historyPath, const QString& workFolder, Reporter& reporter)
{
    // The history is written through a hidden working copy: messages name it UPDHIST.
    const QString hidden = QFileInfo(historyPath).fileName();
    // A write error maps to a device fault, and every other code maps to a table write error. The
    // hidden file's name is replaced by UPDHIST in the message.
    const auto failed = [&](const QString& what, int code) {
        return makeError(
            code == xbase::rc::ErrorWrite ? common::err::DeviceIo : common::err::TableWrite,
            QStringLiteral("%1 (%2: %3).")
                .arg(what, QString::fromLatin1(xbase::resultName(code)),
                     engine.errorText().replace(hidden, QStringLiteral("UPDHIST"), Qt::CaseInsensitive)));
    };
    // Clears any earlier error, so a failed open reports its own error text.
    engine.resetErrorCode();
    TableCloser history{engine, engine.open(historyPath)};
    if (!history.table)
        return makeError(
            common::err::TableOpen,
            QStringLiteral("Tabel riwayat UPDHIST tidak dapat dibuka (%1).")
                .arg(engine.errorText().replace(hidden, QStringLiteral("UPDHIST"), Qt::CaseInsensitive)));
    xbase::Table& into = *history.table;
    // A compound index keeps 10 characters of a tag name: the file's tag is NAMAFILE_T.
    xbase::Tag* key = common::d4tag(&into, QStringLiteral("NAMAFILE_TG"));
    if (!key)
        return makeError(common::err::TableLayout, QStringLiteral("Tabel riwayat UPDHIST tidak memiliki tag NAMAFILE_TG."));
    const int n = list.fieldCount();
    // There must be at least three fields, the same count in both tables, and the memo in the same
    // second-to-last place in each. Without that, copying by position would put values in the
    // wrong columns.
    if (n < 3 || into.fieldCount() != n || !list.field(n - 2)->isMemo() || !into.field(n - 2)->isMemo())
        return makeError(common::err::TableLayout,
                         QStringLiteral("Tabel riwayat UPDHIST (%1 kolom) tidak sama susunannya dengan daftar paket (%2 kolom).")
                             .arg(into.fieldCount())
                             .arg(n));
    // Selecting the tag is what makes seek search on NAMAFILE.
    into.selectTag(key);

    reporter.status(QStringLiteral("Menyimpan Riwayat Online Update ke dalam database ..."));
    reporter.progressRange(int(packages.size()));
    reporter.progressValue(0);
    int done = 0;
    for (const ListedPackage& p : packages) {
        reporter.yield();
        if (list.go(p.record) != 0)
            return failed(QStringLiteral("Paket %1 tidak dapat dibaca dari daftar").arg(p.name), engine.errorCode());
        // The key is NAMAFILE as stored, filled with blanks to the key's width: never a partial key.
        const QByteArray seekKey = list.field(1)->raw().leftJustified(key->keyLength(), ' ', true);
        const int found = into.seek(QByteArrayView(seekKey));
        if (found < 0)
            return failed(QStringLiteral("Paket %1 tidak dapat dicari di riwayat").arg(p.name), found);
        // A seek result of 0 means the entry is found and is overwritten. A positive result means
        // it is absent and a new record is appended. A negative result is an error, handled above.
        const bool overwrite = found == 0;
        if (overwrite) {
            // A deleted history entry is recalled, so an overwritten package appears in the
            // history again.
            if (into.isDeleted() && into.recall() != 0)
                return failed(QStringLiteral("Riwayat paket %1 tidak dapat dipulihkan").arg(p.name), engine.errorCode());
        } else {
            const int started = into.appendStart();
            if (started != 0 || into.blank() != 0)
                return failed(QStringLiteral("Rekaman riwayat paket %1 tidak dapat dibuat").arg(p.name),
                              started ? started : engine.errorCode());
        }
        for (int i = 0; i < n; ++i) {
            // The memo is skipped here. When a package has no readme, an overwritten record keeps
            // its old notes and a new record stays blank.
            if (i == n - 2)
                continue; // the notes: from the readme below
            QString why;
            if (CopyFieldValue(*list.field(i), *into.field(i), &why) < 0)
                return makeError(
                    common::err::TableWrite,
                    QStringLiteral("Kolom %1 (%2) paket %3 di daftar paket UPDHIST tidak dapat dipasang ke "
                                   "riwayat UPDHIST: %4.")
                        .arg(i + 1)
                        .arg(list.field(i)->name(), p.name,
                             why.replace(hidden, QStringLiteral("UPDHIST"), Qt::CaseInsensitive)));
        }
        // The readme is looked for at the work folder, then the package name, then Readme.rtf.
        const QString readme = common::ResolvePath(common::JoinPath(common::JoinPath(workFolder, p.name),
                                                                      QLatin1String(kReadmeFile)));
        if (!readme.isEmpty() && QFileInfo(readme).isFile()) {
            QFile f(readme);
            if (!f.open(QIODevice::ReadOnly))
                return makeError(common::err::PathFileAccess,
                                 QStringLiteral("%1 paket %2 tidak dapat dibaca: %3").arg(QLatin1String(kReadmeFile), p.name,
                                                                                          f.errorString()));
            const int stored = into.field(n - 2)->assignMemo(QByteArrayView(f.readAll()));
            if (stored < 0)
                return failed(QStringLiteral("Catatan paket %1 tidak dapat disimpan").arg(p.name), stored);
        }
        // An existing record is written back with flush, and a new one is added with append.
        const int written = overwrite ? into.flush() : into.append();
        if (written < 0)
            return failed(QStringLiteral("Riwayat paket %1 tidak dapat ditulis").arg(p.name), written);
        reporter.progressValue(++done);
    }
    // The table is closed explicitly so that a close error can be reported. The pointer is then
    // nulled, so TableCloser does not close it a second time.
    const int closed = engine.close(history.table);
    history.table = nullptr;
    if (closed < 0)
        return failed(QStringLiteral("Tabel riwayat UPDHIST tidak dapat ditutup"), closed);
    // Called only after every record has been written and the table has closed without error.
    reporter.returnFocus();
    return {};
}

// Returns an empty string for a usable name, or otherwise the reason in the list's language.
// Examples of rejected names are "", "a/b", "C:x", "..", ".zip", "x." and "Temp".
QString PackageNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("nama paket kosong");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
            c == QLatin1Char(':'))
            return QStringLiteral("nama paket \"%1\" bukan nama file").arg(name);
    // A leading dot would hide it; trailing dots and blanks vanish on some systems ("..." climbs).
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("nama paket \"%1\" bukan nama file").arg(name);
    // These names are compared without regard to case, so "updhist.ZIP" is rejected as well.
    static const char* const reserved[] = {"UPDHIST.zip", "UPDHIST.dbf", "UPDHIST.fpt", "UPDHIST.cdx",
                                           "PERATURAN.dbf", "PERATURAN.fpt", "PERATURAN.cdx", "updver.txt",
                                           "Temp"};
    for (const char* r : reserved)
        if (name.compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
            return QStringLiteral("nama paket \"%1\" dipakai oleh proses update sendiri").arg(name);
    return {};
}

} // namespace update
