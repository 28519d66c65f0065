#include "support/smalltables.h"

#include "shell/themes.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

xbase::FieldInfo Field(const char* name, char type, int width, int decimals)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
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
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return field->assignDouble(value.toDouble());
        return field->assignLong(value.toLongLong());
    default:
        return field->assign(QStringView(value.toString()));
    }
}

} // namespace

void WriteTable(const QString& path, const std::vector<xbase::FieldInfo>& fields,
                const std::vector<Row>& rows, const std::vector<xbase::TagInfo>& tags,
                xbase::TableFormat format)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        base.chop(4);
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        QFile::remove(base + QLatin1String(ext));
    xbase::Engine engine;
    xbase::Table* t = engine.create(base + QStringLiteral(".dbf"), fields, format);
    ASSERT_NE(t, nullptr) << qPrintable(path) << ": " << qPrintable(engine.errorText());
    for (const Row& row : rows) {
        ASSERT_EQ(t->appendStart(), 0) << qPrintable(path);
        t->blank();
        for (qsizetype i = 0; i < row.size() && i < qsizetype(fields.size()); ++i) {
            const xbase::FieldInfo& f = fields[std::size_t(i)];
            xbase::Field* field = t->field(QString::fromLatin1(f.name));
            ASSERT_NE(field, nullptr) << f.name.constData();
            EXPECT_GE(assignValue(field, f.type, row[i]), 0) << qPrintable(path) << " " << f.name.constData();
        }
        ASSERT_EQ(t->append(), 0) << qPrintable(path);
    }
    for (const xbase::TagInfo& tag : tags)
        ASSERT_NE(t->createTag(tag), nullptr)
            << qPrintable(path) << " " << qPrintable(tag.name) << ": " << qPrintable(engine.errorText());
    engine.close(t);
}

void WriteSettingTable(const QString& settingsFolder)
{
    for (const char* ext : {".dbf", ".cdx", ".fpt"})
        QFile::remove(QDir(settingsFolder).filePath(QStringLiteral("SETTING") + QLatin1String(ext)));
    xbase::Engine engine;
    const vestara::ErrorInfo e = shell::CreateSettingTable(&engine, settingsFolder);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

} // namespace testsupport
