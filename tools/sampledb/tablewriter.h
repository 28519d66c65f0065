/*
 * Builds field definitions (fieldDef) and provides Writer, which creates a table in its
 * constructor and records only the first failure, as a TableWrite error that starts with the table
 * path. The calling order is: construct; look fields up with field(); then for each record
 * start(), the set/memo/date/flag calls and finishRecord(); then tag() and close(). Every step
 * checks ok() first, so once one call fails the later calls do nothing and close() returns that
 * first error. The destructor closes a table that is still open and ignores the result.
 */
#pragma once
// Writing a sample table: field definitions and a writer that fills a new table record by record,
// stopping at the first failure and naming the table in its error.
#include "common/errors.h"
#include "common/tablecalls.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace sampledata {

// Width and decimals default to 0, which is how the callers declare logical fields.
inline xbase::FieldInfo fieldDef(const char* name, char type, int width = 0, int decimals = 0)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

// A table being filled: fields by name, appends that stop at the first failure.
class Writer
{
public:
    // If create fails, m_table stays null and the error is set. field() then returns null, and
    // every setter ignores a null field.
    Writer(xbase::Engine& engine, const QString& path, const std::vector<xbase::FieldInfo>& fields,
           xbase::TableFormat format)
        : m_engine(engine), m_path(path)
    {
        m_table = engine.create(path, fields, format);
        if (!m_table)
            fail(QStringLiteral("cannot be created"));
    }
    // Runs the close only when close() has not already done so, because close() nulls m_table.
    ~Writer()
    {
        if (m_table)
            m_engine.close(m_table);
    }

    bool ok() const { return !m_error; }
    xbase::Table* table() const { return m_table; }

    // A missing field records an error that names it and returns null. Because of that error,
    // start() refuses every later record.
    xbase::Field* field(const char* name)
    {
        if (!m_table)
            return nullptr;
        xbase::Field* f = common::d4field(m_table, QString::fromLatin1(name));
        if (!f)
            fail(QStringLiteral("has no field %1").arg(QLatin1String(name)));
        return f;
    }

    // appendStart and then blank; the && stops at the first negative code, which check() has
    // already recorded.
    bool start()
    {
        if (!ok())
            return false;
        return check(m_table->appendStart()) && check(m_table->blank());
    }
    bool finishRecord() { return ok() && check(m_table->append()); }
    // A negative code is a failure, and its message carries the code and the engine's error text.
    // The return reflects only this code, not earlier errors.
    bool check(int rc)
    {
        if (rc < 0 && ok())
            fail(QStringLiteral("could not be written (%1: %2)").arg(rc).arg(m_engine.errorText()));
        return rc >= 0;
    }
    // All the setters below skip silently when the field is null or an error is already recorded.
    void set(xbase::Field* f, std::int64_t n)
    {
        if (f && ok())
            check(f->assignLong(n));
    }
    void set(xbase::Field* f, const QString& text)
    {
        if (f && ok())
            check(f->assign(QStringView(text)));
    }
    void setBytes(xbase::Field* f, const QByteArray& bytes)
    {
        if (f && ok())
            check(f->assign(QByteArrayView(bytes)));
    }
    void memo(xbase::Field* f, const QByteArray& bytes)
    {
        if (f && ok())
            check(f->assignMemo(QByteArrayView(bytes)));
    }
    void memo(xbase::Field* f, const QString& text)
    {
        if (f && ok())
            check(f->assignMemo(QStringView(text)));
    }
    void date(xbase::Field* f, const QDate& d)
    {
        if (f && ok())
            check(f->assignDate(xbase::julianFromQDate(d)));
    }
    // The value is handed over as "yyyyMMddHH:mm:ss" in Latin-1, e.g. 30 June 2015 08:00 becomes
    // "2015063008:00:00".
    void dateTime(xbase::Field* f, const QDateTime& dt)
    {
        if (f && ok())
            check(f->assignDateTime(
                QByteArrayView(dt.toString(QStringLiteral("yyyyMMddHH:mm:ss")).toLatin1())));
    }
    void flag(xbase::Field* f, bool on)
    {
        if (f && ok())
            check(f->assignLogical(on));
    }
    // `key` is the tag's key expression, passed through unchanged; a false result from createTag
    // becomes the recorded error.
    void tag(const char* name, const char* key)
    {
        if (!ok())
            return;
        xbase::TagInfo info;
        info.name = QString::fromLatin1(name);
        info.key = key;
        if (!m_table->createTag(info))
            fail(QStringLiteral("tag %1 could not be made (%2)")
                     .arg(QLatin1String(name), m_engine.errorText()));
    }
    // m_table is nulled, so the destructor does nothing afterwards. A failed close is recorded
    // only when nothing failed earlier, and the return is the first error, or an empty one.
    common::ErrorInfo close()
    {
        if (m_table) {
            const int rc = m_engine.close(m_table);
            m_table = nullptr;
            if (rc < 0 && !m_error)
                fail(QStringLiteral("could not be closed (%1)").arg(m_engine.errorText()));
        }
        return m_error;
    }
    common::ErrorInfo error() const { return m_error; }

private:
    // Keeps only the first error, as "<path> <why>", e.g. ".../DFX.dbf cannot be created".
    void fail(const QString& why)
    {
        if (!m_error)
            m_error = common::makeError(common::err::TableWrite, QStringLiteral("%1 %2").arg(m_path, why));
    }

    xbase::Engine& m_engine;
    QString m_path;
    xbase::Table* m_table = nullptr;
    common::ErrorInfo m_error;
};

} // namespace sampledata
