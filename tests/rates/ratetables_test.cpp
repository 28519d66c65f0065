// The tables behind both rate windows, opened as one: a table that lacks a field its data reads
// fails the open with the layout message, leaves nothing open and the data reading nothing.
#include "common/state.h"
#include "rates/bidata.h"
#include "rates/kmkdata.h"
#include "ratesfixture.h"
#include "xbase/engine.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace rates;
using namespace ratestest;

namespace {

// `name` in the fixture's folder made again with `fields` only, tagged `tag` on its first field.
void rewriteWithout(RatesFixture& fx, const QString& name, const std::vector<QByteArray>& fields,
                    const char* tag)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(fx.folder() + name + QLatin1String(ext));
    std::vector<xbase::FieldInfo> defs;
    for (const QByteArray& f : fields) {
        xbase::FieldInfo d;
        d.name = f;
        d.type = 'C';
        d.width = 10;
        defs.push_back(d);
    }
    xbase::Table* t = common::md().codeEngine->create(fx.folder() + name, defs, xbase::TableFormat::FoxPro2);
    ASSERT_NE(t, nullptr);
    xbase::TagInfo info;
    info.name = QString::fromLatin1(tag);
    info.key = fields.front();
    ASSERT_NE(t->createTag(info), nullptr);
    common::md().codeEngine->close(t);
}

} // namespace

TEST(RateTables, ATableWithoutAFieldTheDataReadsFailsTheOpenAndLeavesNothingOpen)
{
    const struct
    {
        const char* name;
        std::function<void(RatesFixture&)> write; // the tables, one of them short of a field
        std::function<std::unique_ptr<RateTables>(common::ModDefinition&)> make;
        std::function<bool(RateTables&)> readsSomething; // after the failed open
        const char* says;
    } cases[] = {
        {"Kurs KMK: DFRULE without BODYDOKUMEN",
         [](RatesFixture& fx) {
             fx.writeDecrees({{10, QStringLiteral("20150101"), QStringLiteral("20150107"), 1, QString()}});
             rewriteWithout(fx, QStringLiteral("DFRULE"), {"ID", "NOMORDOKUM"}, "ID_TG");
         },
         [](common::ModDefinition& s) { return std::make_unique<KmkData>(s); },
         [](RateTables& t) { return static_cast<KmkData&>(t).rateMemo(1).has_value(); },
         "Tabel DFKMK atau DFRULE tidak memuat kolom yang diperlukan"},
        {"Kurs BI: DFBICODE without SATUANMATAUANG",
         [](RatesFixture& fx) {
             fx.writeRateDays({QStringLiteral("USD_JUAL")}, {{QStringLiteral("20150626"), {13300.0}}});
             rewriteWithout(fx, QStringLiteral("DFBICODE"), {"KODE", "KETERANGAN"}, "KODE_TG");
         },
         [](common::ModDefinition& s) { return std::make_unique<BiData>(s); },
         [](RateTables& t) { return static_cast<BiData&>(t).dayRates(1).has_value(); },
         "Tabel DFBIDATA atau DFBICODE tidak memuat kolom yang diperlukan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RatesFixture fx;
        c.write(fx);
        common::ModDefinition& s = fx.state();
        std::unique_ptr<RateTables> tables = c.make(s);
        common::ErrorInfo failure;
        EXPECT_FALSE(tables->open(&failure));
        EXPECT_TRUE(failure.text.startsWith(QLatin1String(c.says))) << qPrintable(failure.text);
        EXPECT_FALSE(tables->isOpen());
        EXPECT_EQ(fx.openTables(), 0);
        EXPECT_EQ(s.mainTable, nullptr);
        EXPECT_EQ(s.mainRelation, nullptr);
        EXPECT_EQ(s.recordCount, 0);
        // Nothing is read through the handles of the tables that were closed again.
        EXPECT_FALSE(c.readsSomething(*tables));
    }
}
