/*
 * Implements the test helpers that compare the engine's field values with a python3-dbfread JSON
 * dump and that find the outside readers used as oracles. compareWithDbfread picks a rule by field
 * type: trimmed text, memo text, numbers within a relative tolerance, ISO dates, date-times within
 * a second, and logicals by their raw byte. It returns an empty string when the values agree and a
 * message naming the field when they do not. run wraps testsupport::RunProgram, and
 * pythonWithDbfread and perlWithXBase probe for their interpreter once and keep the answer in a
 * function-local static.
 */
#include "xbase_support.h"

#include "testprograms.h"
#include "testsupport.h"
#include "xbase/table.h"
#include "xbase/value.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace xbase::testing {

namespace {

// Drops trailing blanks and NUL characters one at a time, so padding of either kind goes; a string
// made only of padding becomes empty.
QString rtrim(QString s)
{
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QChar(0)))
        s.chop(1);
    return s;
}

// dbfread reads unmarked tables as ASCII and shows other bytes as U+FFFD; those
// positions can only be compared for being non-ASCII.
bool sameText(const QString& ours, const QString& theirs)
{
    // When dbfread's text has no replacement character, only exact equality counts.
    if (!theirs.contains(QChar(0xFFFD)))
        return ours == theirs;
    // Positions are compared one to one, so the lengths must agree first. At a U+FFFD position any
    // non-ASCII character of ours passes: "é" against U+FFFD is accepted, "e" against U+FFFD fails
    // because it is ASCII. Every other position must match exactly.
    if (ours.size() != theirs.size())
        return false;
    for (qsizetype i = 0; i < ours.size(); ++i)
        if (theirs[i] == QChar(0xFFFD) ? ours[i].unicode() < 0x80 : ours[i] != theirs[i])
            return false;
    return true;
}

} // namespace

QString compareWithDbfread(Field& f, const QJsonValue& expected)
{
    const char type = f.type();
    const Value v = f.value();
    // Builds the failure message. The expected value is wrapped in a one-element JSON array so
    // that scalars, null included, can be serialised through QJsonDocument.
    auto describe = [&](const QString& ours) {
        return QStringLiteral("%1: ours %2, dbfread %3")
            .arg(f.name(), ours,
                 QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)));
    };
    if (expected.isObject()) { // raw bytes dbfread could not interpret
        const QByteArray hex = expected.toObject().value(QStringLiteral("raw_hex")).toString().toLatin1();
        return f.raw().toHex() == hex ? QString() : describe(QString::fromLatin1(f.raw().toHex()));
    }
    switch (type) {
    case 'C':
    case 'V': {
        // Character fields are blank-padded in the record, so the padding is trimmed before
        // comparing. A null from dbfread compares as an empty string.
        const QString ours = rtrim(f.string());
        const QString theirs = expected.isNull() ? QString() : expected.toString();
        return sameText(ours, theirs) ? QString() : describe(ours);
    }
    case 'M':
    case 'G':
    case 'P':
    case 'W': {
        const QString ours = f.memoText();
        const QString theirs = expected.isNull() ? QString() : expected.toString();
        return sameText(ours, theirs) ? QString() : describe(ours);
    }
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y': {
        // A null number from dbfread must be a blank field here; when it is not, the field's text
        // is shown.
        if (expected.isNull())
            return f.isBlank() ? QString() : describe(QString::fromLatin1(f.text()));
        // dbfread writes Decimals as strings, so both the string and the number form are turned
        // into a double.
        const double theirs = expected.isString() ? expected.toString().toDouble() : expected.toDouble();
        // The tolerance is relative above 1 and absolute below it. For 12345.678 a difference of
        // up to about 1.2e-5 passes; for 0.5 only 1e-9 passes.
        return std::fabs(v.number - theirs) <= 1e-9 * std::max(1.0, std::fabs(theirs))
                   ? QString()
                   : describe(QString::number(v.number, 'g', 17));
    }
    case 'D': {
        // An empty date reads as julian 0 here, so that is what must match a null.
        if (expected.isNull())
            return v.julian == 0 ? QString() : describe(QString::fromLatin1(f.raw()));
        // The eight-character year-month-day text is cut into year, month and day and joined with
        // hyphens, giving dbfread's ISO form.
        const QByteArray d = dtosFromJulian(v.julian);
        const QString ours = QStringLiteral("%1-%2-%3")
                                 .arg(QString::fromLatin1(d.left(4)), QString::fromLatin1(d.mid(4, 2)),
                                      QString::fromLatin1(d.mid(6, 2)));
        return ours == expected.toString() ? QString() : describe(ours);
    }
    case 'T': {
        if (expected.isNull())
            return v.julian == 0 ? QString() : describe(QString::fromLatin1(f.dateTimeText()));
        // dbfread keeps VFP's milliseconds (13:35:38.999); we read whole seconds.
        const QDateTime theirs = QDateTime::fromString(expected.toString().left(19), Qt::ISODate);
        // The time of day is rebuilt from milliseconds after midnight. Allowing up to one second
        // between the two sides keeps dbfread's fraction of a second from counting as a
        // difference.
        const QDateTime ours(qdateFromJulian(v.julian), QTime(0, 0).addMSecs(v.millis));
        return std::llabs(theirs.msecsTo(ours)) <= 1000 ? QString() : describe(ours.toString(Qt::ISODate));
    }
    case 'L': {
        // An empty raw value is treated as a blank. Only T, Y, F and N, in either case, count as a
        // set logical. An unknown byte must meet a null from dbfread, and a known byte must match
        // dbfread's boolean.
        const char c = f.raw().isEmpty() ? ' ' : f.raw()[0];
        const bool known = QByteArray("TtYyFfNn").contains(c);
        if (expected.isNull())
            return known ? describe(QString(QChar(c))) : QString();
        return known && v.logical == expected.toBool() ? QString() : describe(QString(QChar(c)));
    }
    default:
        return QStringLiteral("%1: unexpected type %2").arg(f.name()).arg(QChar(type));
    }
}

QString corpusDir()
{
    return QDir(testsupport::interopDir()).filePath(QStringLiteral("dbf"));
}

Table* createTable(Engine& engine, const QString& path, const std::vector<FieldInfo>& fields,
                   TableFormat format)
{
    return engine.create(path, fields, format);
}

std::optional<ProcessResult> run(const QString& program, const QStringList& args)
{
    const testsupport::ProgramRun run = testsupport::RunProgram(program, args);
    if (!run.started)
        return std::nullopt;
    // A program that did not end reports "did not end" in place of its error output, so the caller
    // can see why the exit code cannot be used.
    return ProcessResult{run.exitCode, run.out, run.ended ? run.err : QByteArray("did not end")};
}

QString pythonWithDbfread()
{
    // The probe runs once per process, trying the PATH name and then the fixed path. An empty
    // result means neither one could import dbfread.
    static const QString found = [] {
        for (const QString& py : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
            const auto r = run(py, {QStringLiteral("-c"), QStringLiteral("import dbfread")});
            if (r && r->exitCode == 0)
                return py;
        }
        return QString();
    }();
    return found;
}

QString perlWithXBase()
{
    static const QString found = [] {
        // Loading both XBase and XBase::Index and then running a trivial script shows that perl
        // has the modules. The answer is cached in the same way as the Python one.
        const auto r = run(QStringLiteral("perl"),
                           {QStringLiteral("-MXBase"), QStringLiteral("-MXBase::Index"), QStringLiteral("-e"),
                            QStringLiteral("1")});
        return r && r->exitCode == 0 ? QStringLiteral("perl") : QString();
    }();
    return found;
}

} // namespace xbase::testing
