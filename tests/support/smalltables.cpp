/*
 * Builds small xBase tables for tests from field definitions, rows of QVariant values and index
 * tags, and recreates the settings table. WriteTable removes any earlier .dbf, .cdx and .fpt with
 * the same base name and writes each row field by field through sampledata::Writer. It then adds
 * the tags and closes the table, reporting failures through gtest instead of a return value.
 */
#include "support/smalltables.h"

#include "sampledb/tablewriter.h"
#include "shell/themes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

xbase::FieldInfo Field(const char* name, char type, int width, int decimals)
{
    return sampledata::fieldDef(name, type, width, decimals);
}

xbase::TagInfo Tag(const QString& name, const QByteArray& key, bool candidate)
{
    xbase::TagInfo t;
    t.name = name;
    t.key = key;
    t.candidate = candidate;
    return t;
}

namespace {

// Picks the assign call by the field's type letter and returns its result; a null or invalid value
// assigns nothing and returns 0.
int assignValue(xbase::Field* field, char type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (type) {
    case 'D':
        return field->assignDateText(value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1());
    case 'L':
        // "T" or "F" as stored ("?", not set, stays blank); a bool as true or false.
        if (value.typeId() == QMetaType::QString)
            return value.toString() == QLatin1String("?") ? field->assignBlank()
                                                          : field->assign(QStringView(value.toString()));
        return field->assignLogical(value.toBool());
    case 'T':
        return field->assignDateTime(QByteArrayView(value.toString().toLatin1()));
    case 'M':
        if (value.typeId() == QMetaType::QByteArray)
            return field->assignMemo(QByteArrayView(value.toByteArray()));
        return field->assignMemo(QStringView(value.toString()));
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
        // Double and float variants go through assignDouble; every other variant, strings
        // included, is read as a whole number with toLongLong.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return field->assignDouble(value.toDouble());
        return field->assignLong(value.toLongLong());
    default:
        // Any other type letter takes the value's text.
        return field->assign(QStringView(value.toString()));
    }
}

} // namespace

void WriteTable(const QString& path, const std::vector<xbase::FieldInfo>& fields,
                const std::vector<Row>& rows, const std::vector<xbase::TagInfo>& tags,
                xbase::TableFormat format)
{
    QString base = path;
    // The extension test ignores case, so "A.DBF" and "A" both write A.dbf.
    if (base.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        base.chop(4);
    // Removing the companion files keeps nothing from an earlier table with this base name.
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        QFile::remove(base + QLatin1String(ext));
    xbase::Engine engine;
    sampledata::Writer w(engine, base + QStringLiteral(".dbf"), fields, format);
    for (const Row& row : rows) {
        w.start();
        // Values beyond the last field are ignored; a short row leaves its remaining fields
        // unassigned.
        for (qsizetype i = 0; i < row.size() && i < qsizetype(fields.size()); ++i) {
            const xbase::FieldInfo& f = fields[std::size_t(i)];
            // A field the writer cannot find by name is skipped.
            if (xbase::Field* field = w.field(f.name.constData()))
                w.check(assignValue(field, f.type, row[i]));
        }
        w.finishRecord();
    }
    for (const xbase::TagInfo& tag : tags)
        if (w.ok() && !w.table()->createTag(tag))
            ADD_FAILURE() << qPrintable(path) << ": tag " << qPrintable(tag.name) << ": "
                          << qPrintable(engine.errorText());
    // The table is closed even after a failure, and a close error fails the test without stopping
    // it.
    const common::ErrorInfo e = w.close();
    EXPECT_FALSE(e.failed()) << qPrintable(e.text);
}

void WriteSettingTable(const QString& settingsFolder)
{
    // Earlier setting files are removed so the table is created fresh.
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        QFile::remove(QDir(settingsFolder).filePath(QStringLiteral("SETTING") + QLatin1String(ext)));
    xbase::Engine engine;
    const common::ErrorInfo e = shell::CreateSettingTable(&engine, settingsFolder);
    // ASSERT_FALSE returns only from this function; the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

} // namespace testsupport
