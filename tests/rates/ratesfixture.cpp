/*
 * Writes small FoxPro 2 rate tables into the fixture's temporary folder through the program-wide
 * engine. The constructor starts that engine and points `databaseFolder` at the folder, and the
 * destructor undoes the engine and resets the state, so each writer has to run while a fixture
 * lives. Each writer first deletes the table's .dbf, .fpt and .cdx files, creates the table again,
 * appends one blank record per input item, fills its fields and closes the table, so no table
 * stays open. Every writer except writeRateDays also adds an index tag after the records are in.
 */
#include "ratesfixture.h"

#include "common/tablecalls.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ratestest {

namespace {

// Date and memo fields are declared with width 0, since the callers give widths only for N and C
// fields.
xbase::FieldInfo def(const QByteArray& name, char type, int width = 0, int decimals = 0)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

// Removing the old files first makes a second write of the same table start empty instead of
// adding to it. The result may be null, and each caller ASSERTs on it.
xbase::Table* create(const QString& path, const std::vector<xbase::FieldInfo>& fields)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(path + QLatin1String(ext));
    xbase::Table* t = common::md().codeEngine->create(path, fields, xbase::TableFormat::FoxPro2);
    EXPECT_NE(t, nullptr) << qPrintable(path);
    return t;
}

void tag(xbase::Table* t, const char* name, const char* key)
{
    xbase::TagInfo info;
    info.name = QString::fromLatin1(name);
    info.key = key;
    EXPECT_NE(t->createTag(info), nullptr);
}

// ASSERT_* in a void helper returns only from this helper, and the caller's loop goes on. blank()
// clears the new record, so any field that `fill` leaves unset stays blank.
void append(xbase::Table* t, const std::function<void()>& fill)
{
    ASSERT_EQ(t->appendStart(), 0);
    ASSERT_EQ(t->blank(), 0);
    fill();
    ASSERT_EQ(t->append(), 0);
}

} // namespace

RatesFixture::RatesFixture()
{
    common::resetModDefinition();
    common::md().codeEngine = common::code4initVB();
    common::md().databaseFolder = folder();
}

RatesFixture::~RatesFixture()
{
    common::code4initUndo(common::md().codeEngine);
    common::resetModDefinition();
}

int RatesFixture::openTables() const
{
    return int(common::md().codeEngine->tables().size());
}

void RatesFixture::writeDecrees(const std::vector<Decree>& decrees)
{
    xbase::Table* t = create(folder() + QStringLiteral("DFKMK"),
                             {def("ID", 'N', 10), def("TGLAWAL", 'D'), def("TGLAKHIR", 'D'),
                              def("IDPERATURA", 'N', 10), def("DAFTARKURS", 'M')});
    ASSERT_NE(t, nullptr);
    for (const Decree& d : decrees) {
        append(t, [&] {
            t->field(u"ID")->assignLong(d.id);
            // Empty or all-blank dates are never assigned, which leaves the field blank; this is
            // how an undated decree is made.
            if (!d.start.trimmed().isEmpty())
                t->field(u"TGLAWAL")->assignDateText(d.start.toLatin1());
            if (!d.end.trimmed().isEmpty())
                t->field(u"TGLAKHIR")->assignDateText(d.end.toLatin1());
            t->field(u"IDPERATURA")->assignLong(d.ruleId);
            t->field(u"DAFTARKURS")->assignMemo(QStringView(d.rates));
        });
    }
    // The tag is built after all the records are appended, so it indexes all of them.
    tag(t, "ID_TG", "ID");
    common::md().codeEngine->close(t);
}

void RatesFixture::writeRules(const std::vector<Rule>& rules)
{
    xbase::Table* t =
        create(folder() + QStringLiteral("DFRULE"),
               {def("ID", 'N', 10), def("NOMORDOKUM", 'C', 60), def("TGL", 'D'), def("BODYDOKUME", 'M')});
    ASSERT_NE(t, nullptr);
    for (const Rule& r : rules) {
        append(t, [&] {
            t->field(u"ID")->assignLong(r.id);
            t->field(u"NOMORDOKUM")->assign(QStringView(r.number));
            t->field(u"BODYDOKUME")->assignMemo(QByteArrayView(r.body));
        });
    }
    tag(t, "ID_TG", "ID");
    common::md().codeEngine->close(t);
}

void RatesFixture::writeRateDays(const QStringList& rateFields, const std::vector<RateDay>& days)
{
    // The six fixed fields occupy indices 0 to 5. TAHUN, BULAN, HARI and SUMBER are never filled.
    std::vector<xbase::FieldInfo> fields = {def("ID", 'N', 10),   def("SHOWTGL", 'D'),
                                            def("TAHUN", 'N', 4), def("BULAN", 'N', 2),
                                            def("HARI", 'C', 10), def("SUMBER", 'C', 20)};
    for (const QString& name : rateFields)
        fields.push_back(def(name.toLatin1(), 'N', 14, 2));
    xbase::Table* t = create(folder() + QStringLiteral("DFBIDATA"), fields);
    ASSERT_NE(t, nullptr);
    // IDs run 1, 2, 3… in the order of `days`.
    std::int32_t id = 0;
    for (const RateDay& d : days) {
        append(t, [&] {
            t->field(u"ID")->assignLong(++id);
            if (!d.date.trimmed().isEmpty())
                t->field(u"SHOWTGL")->assignDateText(d.date.toLatin1());
            for (std::size_t i = 0; i < d.values.size(); ++i)
                t->field(int(6 + i))->assignDouble(d.values[i]);
        });
    }
    common::md().codeEngine->close(t);
}

void RatesFixture::writeCodes(const std::vector<Code>& codes)
{
    xbase::Table* t = create(folder() + QStringLiteral("DFBICODE"),
                             {def("KODE", 'C', 3), def("KETERANGAN", 'C', 50), def("SATUANMATA", 'N', 6)});
    ASSERT_NE(t, nullptr);
    for (const Code& c : codes) {
        append(t, [&] {
            t->field(u"KODE")->assign(QStringView(c.code));
            t->field(u"KETERANGAN")->assign(QStringView(c.name));
            t->field(u"SATUANMATA")->assignLong(c.unit);
        });
    }
    tag(t, "KODE_TG", "KODE");
    common::md().codeEngine->close(t);
}

} // namespace ratestest
