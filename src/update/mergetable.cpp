/*
 * Merges a package table into a target table by numeric ID. Each undeleted source record either
 * overwrites the target record whose ID_TG key equals its first field, recalling that record if it
 * is deleted, or is appended as a new one. Before any record is touched, the tag, the field counts
 * and the field kinds are checked position by position. Each value then goes through
 * CopyFieldValue, which refuses a value the target would alter (cut text, lost decimals, an
 * unreadable stored number, date or logical) rather than write it changed. OpenTables closes
 * whatever is still open on an early return; the normal path closes both tables itself so that
 * close failures are reported.
 */
#include "update/mergetable.h"

#include "common/tablecalls.h"
#include "update/reporter.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QFileInfo>

namespace update {

using common::ErrorInfo;
using common::makeError;

namespace {

bool numericType(char t)
{
    return t == 'N' || t == 'F' || t == 'B' || t == 'I' || t == 'Y';
}

bool textType(char t)
{
    return t == 'C' || t == 'V';
}

// Compares the two tables' codec names; when they differ, text cannot be copied as stored bytes
// and is decoded and re-encoded instead.
bool sameCodePage(const xbase::Field& a, const xbase::Field& b)
{
    return a.table().codec().name() == b.table().codec().name();
}

// Refuses a value the target field would not hold as it was; the engine keeps the reason, in the
// form its own field failures take.
int refuse(xbase::Field& to, const QString& why)
{
    // Every refusal uses ErrorFieldWidth, whatever the cause, so callers see a single code for all
    // of them.
    return to.table().fail(xbase::rc::ErrorFieldWidth, QStringLiteral("field %1: %2").arg(to.name(), why));
}

// The engine's reason for a failed write into `to`, without the table's name: "<alias>: field
// <name>: " or "<alias>: " in front of it.
QString reasonOf(const xbase::Field& to)
{
    // The longer prefix is tried first because it starts with the shorter one: "PKG: field NAMA:
    // too wide" gives "too wide", and "PKG: disk full" gives "disk full".
    QString text = to.table().engine().errorText();
    const QString table = to.table().alias() + QStringLiteral(": ");
    const QString field = table + QStringLiteral("field ") + to.name() + QStringLiteral(": ");
    if (text.startsWith(field, Qt::CaseInsensitive))
        return text.mid(field.size());
    if (text.startsWith(table, Qt::CaseInsensitive))
        return text.mid(table.size());
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Number text as a number field holds it, whole: a sign, digits with at most one point (at least
// one digit), an exponent; blanks around it.
bool wholeNumberText(QByteArrayView text)
{
    // Blanks and NUL bytes are trimmed from both ends.
    qsizetype i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\0'))
        ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\0'))
        --n;
    if (i == n)
        return true; // blank: no value
    // Traced: " -12.5e3 " passes; "." fails with no digits; "1e" fails with an exponent that has
    // no digits; "12a" fails because i stops short of n.
    if (text[i] == '-' || text[i] == '+')
        ++i;
    int digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.')
        for (++i; i < n && isDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        int exponent = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

// `text` into `to`; a text field that would cut it, or a code page that cannot spell it, refuses.
int assignWhole(xbase::Field& to, const QString& text)
{
    // Only C and V fields are compared back. The stored text, with trailing blanks trimmed, must
    // equal the input: "ABCDEFG" into width 5 stores "ABCDE" and is refused, and so is a character
    // the code page turns into something else. Every caller passes text that has no trailing
    // blanks, which this comparison relies on.
    const int rc = to.assign(QStringView(text));
    if (rc < 0 || to.isMemo() || !textType(to.type()))
        return rc;
    if (common::TrimTrailingBlanks(to.string()) != text)
        return refuse(to, QStringLiteral("\"%1\" (%2 characters) does not fit the field of width %3")
                              .arg(text.left(60))
                              .arg(text.size())
                              .arg(to.width()));
    return 0;
}

// Closes the tables it was given when it goes out of scope.
struct OpenTables
{
    xbase::Engine& engine;
    xbase::Table* source = nullptr;
    xbase::Table* target = nullptr;
    ~OpenTables()
    {
        if (source)
            engine.close(source);
        if (target)
            engine.close(target);
    }
};

QString shownName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

// Checks the stored bytes of N, F, D and L fields against what each type can hold. Memo and null
// fields, and every other type, pass. A date whose julianFromDtos result is zero is refused.
QString StoredValueProblem(const xbase::Field& field)
{
    if (field.isMemo() || field.isNull())
        return {};
    const QByteArray raw = field.raw();
    const auto shown = [&] { return QString::fromLatin1(raw.trimmed().left(40)); };
    switch (field.type()) {
    case 'N':
    case 'F':
        if (!wholeNumberText(raw))
            return QStringLiteral("\"%1\" bukan angka").arg(shown());
        return {};
    case 'D':
        if (!xbase::julianFromDtos(raw))
            return QStringLiteral("\"%1\" bukan tanggal").arg(shown());
        return {};
    case 'L': {
        // Accepted: blank, a leading NUL, or exactly one of T t F f Y y N n ?; for example "X" or
        // "TRUE" is refused.
        const QByteArray t = raw.trimmed();
        if (t.isEmpty() || t.front() == '\0' ||
            (t.size() == 1 && QByteArray("TtFfYyNn?").contains(t.front())))
            return {};
        return QStringLiteral("\"%1\" bukan nilai logika").arg(shown());
    }
    default:
        return {};
    }
}

// Accepted: the same type, two text types, or two numeric types. Any other pair names both kinds:
// a source 'D' into a target 'C' gives "tanggal tidak dapat dipasang ke teks ...".
QString MergeFieldMismatch(const xbase::FieldInfo& source, const xbase::FieldInfo& target)
{
    const char s = source.type;
    const char t = target.type;
    if (s == t || (textType(s) && textType(t)) || (numericType(s) && numericType(t)))
        return {};
    const auto kind = [](char type) {
        switch (type) {
        case 'M':
            return QStringLiteral("memo");
        case 'G':
        case 'P':
        case 'W':
            return QStringLiteral("memo biner");
        case 'D':
            return QStringLiteral("tanggal");
        case 'T':
            return QStringLiteral("tanggal-waktu");
        case 'L':
            return QStringLiteral("logika");
        case 'Q':
            return QStringLiteral("biner");
        default:
            return textType(type)      ? QStringLiteral("teks")
                   : numericType(type) ? QStringLiteral("angka")
                                       : QStringLiteral("jenis %1").arg(QChar(type));
        }
    };
    return QStringLiteral("%1 tidak dapat dipasang ke %2 tanpa mengubah isinya").arg(kind(s), kind(t));
}

namespace {

// Cases are tried in order: an unreadable stored value, memo sources, null, a byte-for-byte copy,
// numeric, blank logical, blank date, text, and finally the shown text.
int copyValue(const xbase::Field& from, xbase::Field& to)
{
    if (const QString problem = StoredValueProblem(from); !problem.isEmpty())
        return refuse(to, problem);
    const char ft = from.type();
    const char tt = to.type();
    if (from.isMemo()) {
        if (to.isMemo()) {
            // Only a text memo between different code pages goes through memoText, so its
            // characters are re-encoded; binary memos, and text memos with the same code page, are
            // copied byte for byte.
            const bool text = ft == 'M' && tt == 'M';
            if (text && !sameCodePage(from, to))
                return to.assignMemo(QStringView(from.memoText()));
            return to.assignMemo(QByteArrayView(from.memo()));
        }
        // A memo into a plain field must fit whole once trailing blanks are dropped.
        return assignWhole(to, common::TrimTrailingBlanks(from.memoText()));
    }
    // A null source becomes null only where the target allows nulls; otherwise it becomes blank.
    if (from.isNull())
        return to.nullable() ? to.assignNull() : to.assignBlank();
    const bool textual = ft == 'C' || ft == 'V' || ft == 'Q';
    // Stored bytes are copied unchanged only when type, width and decimals match, and for C the
    // code page matches too; V and Q always take the slower paths.
    if (ft == tt && ft != 'V' && ft != 'Q' && !to.isMemo() && from.width() == to.width() &&
        from.decimals() == to.decimals() && (!textual || sameCodePage(from, to)))
        return to.assignStored(QByteArrayView(from.raw()));
    if (numericType(ft)) {
        // A blank N or F stays blank rather than turning into 0.
        if ((ft == 'N' || ft == 'F') && from.isBlank())
            return to.assignBlank();
        if (numericType(tt)) {
            const double value = from.toDouble();
            const int rc = to.assignDouble(value);
            if (rc < 0)
                return rc;
            // Not rounded to fewer decimals, nor to a whole number: the value as it was, or nothing.
            if (to.toDouble() != value)
                return refuse(to, QStringLiteral("%1 cannot be held exactly (%2 decimals)")
                                      .arg(QString::fromLatin1(from.text().trimmed()))
                                      .arg(tt == 'I'   ? 0
                                           : tt == 'Y' ? 4
                                                       : to.decimals()));
            return 0;
        }
        // A number into a non-numeric field goes in as its trimmed text and must fit whole.
        return assignWhole(to, QString::fromLatin1(from.text().trimmed()));
    }
    if (ft == 'L') {
        // A blank or "?" logical stays blank; any other logical falls through to its shown text
        // below.
        const QByteArray r = from.raw().trimmed();
        if (r.isEmpty() || r == "?")
            return to.assignBlank();
    }
    if (ft == 'D' && from.isBlank())
        return to.assignBlank();
    if (ft == 'C' || ft == 'V' || ft == 'Q')
        return assignWhole(to, common::TrimTrailingBlanks(from.string()));
    return assignWhole(to, QString::fromLatin1(from.text().trimmed()));
}

// The engine's last error text with the name of `table`'s files (a hidden working copy's, say)
// spelt as `files`.
QString errorTextShowing(const xbase::Table& table, const QString& files)
{
    QString text = table.engine().errorText();
    return text.replace(table.alias(), files, Qt::CaseInsensitive);
}

} // namespace

// `why` is filled only when the copy fails and a pointer was given.
int CopyFieldValue(const xbase::Field& from, xbase::Field& to, QString* why)
{
    const int rc = copyValue(from, to);
    if (rc < 0 && why)
        *why = reasonOf(to);
    return rc;
}

ErrorInfo MergeTableById(xbase::Engine& engine, const QString& sourcePath, const QString& targetPath,
                         Reporter& reporter, const MergeNames& names, MergeCounts* counts)
{
    // The target's files as the user knows them, and the target as the messages name it.
    const QString files = names.target.isEmpty() ? shownName(targetPath) : names.target;
    const QString target = names.targetLabel.isEmpty() ? files : names.targetLabel;
    const QString source = names.source.isEmpty() ? shownName(sourcePath) : names.source;
    OpenTables open{engine};
    engine.resetErrorCode();
    open.source = engine.open(sourcePath);
    if (!open.source)
        return makeError(common::err::TableOpen, QStringLiteral("Tabel paket %1 tidak dapat dibuka (%2).")
                                                      .arg(source, engine.errorText()));
    open.target = engine.open(targetPath);
    if (!open.target)
        return makeError(common::err::TableOpen,
                         QStringLiteral("Tabel %1 tidak dapat dibuka (%2).")
                             .arg(target, engine.errorText().replace(QFileInfo(targetPath).fileName(), files,
                                                                     Qt::CaseInsensitive)));
    xbase::Table& from = *open.source;
    xbase::Table& into = *open.target;
    // The key must be numeric because each source ID is looked up with seekNumber as a double.
    xbase::Tag* idTag = into.tag(QStringLiteral("ID_TG"));
    if (!idTag || idTag->keyType() != xbase::ValueType::Numeric)
        return makeError(common::err::TableLayout,
                         QStringLiteral("Tabel %1 tidak memiliki tag ID_TG berkunci angka.").arg(target));
    // The source may have fewer fields than the target. Extra target fields stay blank in appended
    // records and keep their old values in overwritten ones.
    if (from.fieldCount() > into.fieldCount())
        return makeError(common::err::TableLayout,
                         QStringLiteral("Tabel paket %1 memiliki %2 kolom, lebih banyak dari %3 kolom tabel %4.")
                             .arg(source)
                             .arg(from.fieldCount())
                             .arg(into.fieldCount())
                             .arg(target));
    // The first source field is the ID used for every lookup.
    if (from.fieldCount() == 0 || !numericType(from.field(0)->type()))
        return makeError(common::err::TableLayout,
                         QStringLiteral("Kolom pertama tabel paket %1 bukan ID berupa angka.").arg(source));
    // Each value keeps its kind: nothing is written when one field would not.
    const std::vector<xbase::FieldInfo> sourceFields = from.fieldInfo();
    const std::vector<xbase::FieldInfo> targetFields = into.fieldInfo();
    // Indexing targetFields with i stays in range because the source has no more fields than the
    // target. A single mismatch stops the merge before any record is read.
    for (std::size_t i = 0; i < sourceFields.size(); ++i)
        if (const QString why = MergeFieldMismatch(sourceFields[i], targetFields[i]); !why.isEmpty())
            return makeError(
                common::err::TableLayout,
                QStringLiteral("Kolom %1 (%2) tabel paket %3 bertipe %4, kolom %1 tabel %5 bertipe %6: %7.")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(sourceFields[i].name), source, QChar(sourceFields[i].type),
                         target, QChar(targetFields[i].type), why));
    into.selectTag(idTag);

    // The message carries the engine's result name and its text, with the target's alias shown as
    // `files`.
    const auto failed = [&](const QString& what, int code) {
        return makeError(
            code == xbase::rc::ErrorWrite ? common::err::DeviceIo : common::err::TableWrite,
            QStringLiteral("%1 (%2: %3).")
                .arg(what, QString::fromLatin1(xbase::resultName(code)), errorTextShowing(into, files)));
    };
    MergeCounts done;
    xbase::Field* id = from.field(0);
    int rc = from.top();
    for (; rc == 0; rc = from.skip(1)) {
        reporter.yield();
        if (from.isDeleted())
            continue;
        const double key = id->toDouble();
        const QByteArray idText = id->raw().trimmed();
        // The optional sourceOf callback names where an ID came from; when it gives nothing, the
        // package table's name is used.
        const QString of = names.sourceOf ? names.sourceOf(idText) : QString();
        const QString which =
            QStringLiteral("ID %1 dari tabel %2").arg(QString::fromLatin1(idText), of.isEmpty() ? source : of);
        // A negative result is a failure and zero is an exact match to overwrite; any other result
        // appends a new record.
        const int found = into.seekNumber(key);
        if (found < 0)
            return failed(QStringLiteral("%1 tidak dapat dicari di tabel %2").arg(which, target), found);
        const bool overwrite = found == 0;
        if (overwrite) {
            if (into.isDeleted() && into.recall() != 0)
                return failed(QStringLiteral("%1 di tabel %2 tidak dapat dipulihkan").arg(which, target),
                              engine.errorCode());
        } else {
            // The new record is blanked so that fields the source does not carry start empty.
            const int started = into.appendStart();
            if (started != 0 || into.blank() != 0)
                return failed(QStringLiteral("Rekaman baru tabel %1 untuk %2 tidak dapat dibuat").arg(target, which),
                              started ? started : engine.errorCode());
        }
        for (int i = 0; i < from.fieldCount(); ++i) {
            QString why;
            // A field that fails stops the merge at once; records written earlier stay written.
            if (CopyFieldValue(*from.field(i), *into.field(i), &why) < 0) {
                return makeError(
                    common::err::TableWrite,
                    QStringLiteral("Kolom %1 (%2) rekaman %3 (ID %4) tabel %5 tidak dapat dipasang ke "
                                   "kolom %6 tabel %7: %8.")
                        .arg(i + 1)
                        .arg(from.field(i)->name())
                        .arg(from.recordNumber())
                        .arg(QString::fromLatin1(idText), of.isEmpty() ? source : of, into.field(i)->name(),
                             target, why.replace(into.alias(), files, Qt::CaseInsensitive)));
            }
        }
        // An overwritten record is flushed in place; a new one is appended.
        const int written = overwrite ? into.flush() : into.append();
        if (written < 0)
            return failed(QStringLiteral("%1 tidak dapat ditulis ke tabel %2").arg(which, target), written);
        ++(overwrite ? done.overwritten : done.appended);
    }
    if (rc < 0)
        return failed(QStringLiteral("Tabel paket %1 tidak dapat dibaca").arg(source), rc);
    // Both tables are closed here and their pointers nulled, so OpenTables closes nothing a second
    // time and a failed close is reported. `counts` is set only when the whole merge succeeds.
    const int closedSource = engine.close(open.source);
    open.source = nullptr;
    const int closedTarget = engine.close(open.target);
    open.target = nullptr;
    if (closedTarget < 0 || closedSource < 0)
        return failed(QStringLiteral("Tabel %1 tidak dapat ditutup").arg(target),
                      closedTarget < 0 ? closedTarget : closedSource);
    if (counts)
        *counts = done;
    reporter.returnFocus();
    return {};
}

} // namespace update
