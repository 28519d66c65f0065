// Installing real packages (cut from the sample generator in the server's layout) into a copy of
// the sample database: every family in its order, the word indexes, the history, and all or
// nothing when anything is wrong.
#include "common/files.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "richtext/rtf.h"
#include "sampledb/packages.h"
#include "sampledb/sampledata.h"
#include "search/words.h"
#include "testprograms.h"
#include "testsupport.h"
#include "update/families.h"
#include "update/installer.h"
#include "update/packages.h"
#include "update/stagedfiles.h"
#include "updatefixture.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using updatetest::Differences;
using updatetest::EditTable;
using updatetest::SetMemoPointer;
using updatetest::Snapshot;

struct Install
{
    QTemporaryDir dir;
    QString server = dir.filePath(QStringLiteral("server"));
    QString database = dir.filePath(QStringLiteral("db"));
    xbase::Engine engine;
    updatetest::Unpacked unpacked;
    updatetest::RecordingReporter reporter;

    Install() { updatetest::CopySampleDatabase(database); }

    void write(sampledata::PackageWriter& writer, const sampledata::PackageSpec& spec)
    {
        const common::ErrorInfo e = writer.write(server, spec);
        ASSERT_FALSE(e) << qPrintable(e.text);
    }
    void unpack(const QString& lastUpdateDate = QStringLiteral("20150630"))
    {
        if (unpacked.list)
            engine.close(unpacked.list);
        unpacked = updatetest::Unpack(engine, server, database, lastUpdateDate);
    }
    QString packageFolder(int i) const { return QDir(unpacked.work).filePath(unpacked.packages.at(std::size_t(i)).name); }
    update::InstallOutcome run(const QByteArray& version = "Vestara 6.0\r\n20150901")
    {
        update::InstallOptions o;
        o.databaseFolder = database;
        o.versionText = version;
        return update::InstallPackages(engine, *unpacked.list, unpacked.packages, o, reporter);
    }
    QString table(const char* name) const { return QDir(database).filePath(QLatin1String(name)); }
};

sampledata::PackageSpec spec(QStringList families, QDate date, std::vector<std::int32_t> ids = {})
{
    sampledata::PackageSpec s;
    s.families = std::move(families);
    s.date = date;
    s.ids = std::move(ids);
    return s;
}

bool sampleHas(sampledata::PackageWriter& w, const char* table)
{
    return !common::FindInFolder(w.sampleFolder(), QLatin1String(table) + QStringLiteral(".dbf")).isEmpty();
}

// The IDs of a word in a word index, or "" when the word is not there.
QByteArray idsOfWord(const QString& index, const QString& word)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(index);
    if (!t)
        return "no index";
    t->selectTag(t->tag(QStringLiteral("WORD_TG")));
    if (t->seek(QStringView(search::WordKey(word))) != 0)
        return {};
    xbase::Field* list = t->field(QStringLiteral("LIST"));
    return list ? list->memo() : QByteArray("no LIST");
}

std::vector<std::int32_t> range(int from, int to)
{
    std::vector<std::int32_t> ids;
    for (int i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}

// The value of `field` of the record with ID `id` (tag ID_TG), trimmed; "missing" when none.
QByteArray valueOf(const QString& table, double id, const char* field)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(table);
    if (!t)
        return "no table";
    t->selectTag(t->tag(QStringLiteral("ID_TG")));
    if (t->seekNumber(id) != 0)
        return "missing";
    xbase::Field* f = common::d4field(t, QString::fromLatin1(field));
    return f ? (f->isMemo() ? f->memo() : f->raw().trimmed()) : QByteArray("no field");
}

// Installs one package bringing every family the sample generator can cut.
void installEveryFamily(Install& in, sampledata::PackageWriter& writer)
{
    QStringList families;
    for (const update::Family& f : update::Families()) {
        // Families whose tables the sample generator does not make yet are left out.
        const char* needs = f.contentTable ? f.contentTable : f.tables.front().content;
        if (sampleHas(writer, needs))
            families << QLatin1String(f.flag);
    }
    ASSERT_GE(families.size(), 12) << qPrintable(families.join(' '));
    in.write(writer, spec(families, QDate(2015, 7, 1)));
    in.unpack();
    ASSERT_EQ(in.unpacked.packages.size(), 1u);
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    EXPECT_TRUE(out.regulationsCame);
    EXPECT_TRUE(out.notices.isEmpty()) << qPrintable(out.notices.join('\n'));
    in.engine.closeAll();
}

TEST(Install, EveryFamilyGoesInAndEveryTableStaysWhole)
{
    Install in;
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    installEveryFamily(in, writer);
    if (HasFatalFailure())
        return;

    // Every table of the database opens and its tags agree with its records.
    QDirIterator it(in.database, {QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/Update/Temp/")))
            continue;
        QString problem;
        updatetest::TableContents(path.chopped(4), &problem);
        EXPECT_TRUE(problem.isEmpty()) << qPrintable(path) << ": " << qPrintable(problem);
        ++checked;
    }
    EXPECT_GT(checked, 15);
    // No staging file is left beside the tables.
    for (const QString& f : QDir(in.database).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << qPrintable(f);

    // The 20 new regulations are in DFRULE and their words in the indexes.
    EXPECT_NE(valueOf(in.table("DFRULE"), 80, "ID"), QByteArray("missing"));
    const QByteArray title = valueOf(writer.sampleFolder() + QStringLiteral("/DFRULE"), 80, "PERIHALDOKUMEN");
    const QStringList words = search::IndexWords(QString::fromLatin1(title));
    ASSERT_FALSE(words.isEmpty());
    for (const QString& w : words)
        EXPECT_TRUE(idsOfWord(in.table("LISTHAL"), w).split(',').contains("80")) << qPrintable(w);
    // The tables brought whole are the package's, byte for byte.
    QFile shipped(writer.sampleFolder() + QStringLiteral("/LISTJENIS.dbf"));
    QFile installed(in.table("LISTJENIS") + QStringLiteral(".dbf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), installed.readAll());
    // The version file advanced with the data, to the package's date (the server claimed later).
    QFile version(in.database + QStringLiteral("/Update/updver.txt"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(version.readAll(), QByteArray("Vestara 6.0\r\n20150701"));
    // The reporter heard the run's steps.
    EXPECT_EQ(in.reporter.statuses.value(0).left(25), QStringLiteral("Install Online Update ...").left(25));
    EXPECT_TRUE(in.reporter.statuses.contains(QStringLiteral("Proses Pembuatan Keyword ...")));
    EXPECT_TRUE(in.reporter.statuses.contains(QStringLiteral("Menyimpan Riwayat Online Update ke dalam database ...")));
    EXPECT_EQ(in.reporter.installed, std::vector<int>{0});
}

// The character, number, date and memo fields of every live record, one line per record with
// the fields separated by 0x1F, trailing blanks removed: as our engine reads the table.
QByteArray ourReading(const QString& path)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(path);
    if (!t)
        return "does not open";
    QByteArray out;
    for (int rc = t->top(); rc == 0; rc = t->skip(1)) {
        if (t->isDeleted())
            continue;
        for (int i = 0; i < t->fieldCount(); ++i) {
            const xbase::Field& f = *t->field(i);
            const char type = f.type();
            if (type == 'M') {
                out += f.memo();
            } else if (type == 'C' || type == 'D' || (type == 'N' && f.decimals() == 0)) {
                QByteArray v = f.raw();
                while (v.endsWith(' '))
                    v.chop(1);
                out += type == 'N' ? v.trimmed() : v;
            } else {
                continue;
            }
            out += '\x1f';
        }
        out += '\n';
    }
    return out;
}

const char kPerlReader[] = R"(
use XBase;
binmode STDOUT;
my $t = XBase->new(name => $ARGV[0]) or die XBase->errstr;
my @types = $t->field_types; my @dec = $t->field_decimals;
for my $i (0 .. $t->last_record) {
  my ($deleted, @v) = $t->get_record($i);
  next if $deleted;
  for my $k (0 .. $#v) {
    my $ty = $types[$k];
    next unless $ty eq 'M' or $ty eq 'C' or $ty eq 'D' or ($ty eq 'N' and $dec[$k] == 0);
    my $x = defined $v[$k] ? $v[$k] : '';
    $x =~ s/ +$// unless $ty eq 'M';
    print $x, "\x1f";
  }
  print "\n";
})";

const char kDbfreadReader[] = R"(
import sys, datetime, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
out = sys.stdout.buffer
for r in t:
    for f in t.fields:
        if f.type not in 'MCD' and not (f.type == 'N' and f.decimal_count == 0):
            continue
        v = r[f.name]
        if v is None:
            v = b''
        elif isinstance(v, datetime.date):
            v = v.strftime('%Y%m%d').encode()
        elif isinstance(v, int):
            v = str(v).encode()
        elif isinstance(v, str):
            v = v.encode('cp1252')
        if f.type == 'C':
            v = v.rstrip(b' ')
        out.write(v + b'\x1f')
    out.write(b'\n')
)";

QByteArray readWith(const QString& program, const QStringList& args)
{
    const testsupport::ProgramRun r = testsupport::RunProgram(program, args);
    if (!r.ok())
        return "failed: " + r.err;
    return r.out;
}

TEST(Install, TheInstalledTablesReadTheSameInOtherReaders)
{
    const bool perl = QProcess::execute(QStringLiteral("perl"), {QStringLiteral("-MXBase"), QStringLiteral("-e1")}) == 0;
    const bool python = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral("-c"), QStringLiteral("import dbfread")}) == 0;
    if (!perl && !python)
        GTEST_SKIP() << "neither Perl XBase nor python3-dbfread is installed";
    Install in;
    const auto before = Snapshot(in.database);
    installEveryFamily(in, updatetest::Packages(80));
    if (HasFatalFailure())
        return;
    const QString perlScript = in.dir.filePath(QStringLiteral("read.pl"));
    const QString pyScript = in.dir.filePath(QStringLiteral("read.py"));
    for (const auto& [path, text] : {std::pair{perlScript, QByteArray(kPerlReader)}, std::pair{pyScript, QByteArray(kDbfreadReader)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    }
    int compared = 0;
    for (const QString& changed : Differences(before, Snapshot(in.database))) {
        if (!changed.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            continue;
        SCOPED_TRACE(qPrintable(changed));
        const QString path = QDir(in.database).filePath(changed);
        const QByteArray ours = ourReading(path.chopped(4));
        ASSERT_FALSE(ours.isEmpty());
        if (perl) {
            EXPECT_EQ(readWith(QStringLiteral("perl"), {perlScript, path}), ours) << "Perl XBase";
        }
        if (python) {
            EXPECT_EQ(readWith(QStringLiteral("/usr/bin/python3"), {pyScript, path}), ours) << "dbfread";
        }
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

TEST(Install, TheBodyIndexHoldsTheWordsAReaderSeesAndNoRtfControlWords)
{
    Install in;
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    in.write(writer, spec({QStringLiteral("PERATURANDATA")}, QDate(2015, 7, 1), {80}));
    in.unpack();
    ASSERT_FALSE(in.run().error);
    const QByteArray body = valueOf(writer.sampleFolder() + QStringLiteral("/DFRULE"), 80, "BODYDOKUMEN");
    ASSERT_TRUE(body.startsWith("{\\rtf1")) << body.left(40).constData();
    const QStringList seen = search::IndexWords(richtext::plainTextFromRtf(body));
    ASSERT_GT(seen.size(), 20);
    for (const QString& w : seen)
        EXPECT_TRUE(idsOfWord(in.table("LISTISI"), w).split(',').contains("80")) << qPrintable(w);
    // The control words and font names of the RTF are no words of the regulation.
    QStringList control;
    static const QRegularExpression word(QStringLiteral("\\\\([a-z]+-?[0-9]*)"));
    for (auto it = word.globalMatch(QString::fromLatin1(body)); it.hasNext();)
        control << it.next().captured(1).toUpper().remove(QLatin1Char('-'));
    control << QStringLiteral("TAHOMA") << QStringLiteral("ARIAL") << QStringLiteral("FONTTBL");
    control.removeDuplicates();
    int checked = 0;
    for (const QString& w : control) {
        if (seen.contains(w))
            continue;
        EXPECT_FALSE(idsOfWord(in.table("LISTISI"), w).split(',').contains("80")) << qPrintable(w);
        ++checked;
    }
    EXPECT_GE(checked, 5) << qPrintable(control.join(' '));
}

TEST(Install, TheLaterOfTwoPackagesWinsAndEachWordListsTheRegulationOnce)
{
    Install in;
    sampledata::PackageWriter& first = updatetest::Packages(800, 1);
    sampledata::PackageWriter& second = updatetest::Packages(800, 2);
    const QByteArray firstTitle = valueOf(first.sampleFolder() + QStringLiteral("/DFRULE"), 777, "PERIHALDOKUMEN");
    const QByteArray secondTitle = valueOf(second.sampleFolder() + QStringLiteral("/DFRULE"), 777, "PERIHALDOKUMEN");
    ASSERT_NE(firstTitle, secondTitle);
    in.write(first, spec({QStringLiteral("PERATURANDATA")}, QDate(2015, 7, 1), {777, 500}));
    in.write(second, spec({QStringLiteral("PERATURANDATA")}, QDate(2015, 8, 1), {777}));
    in.unpack();
    ASSERT_EQ(in.unpacked.packages.size(), 2u);
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);

    EXPECT_EQ(valueOf(in.table("DFRULE"), 777, "PERIHALDOKUMEN"), secondTitle);
    EXPECT_EQ(valueOf(in.table("DFRULE"), 500, "PERIHALDOKUMEN"),
              valueOf(first.sampleFolder() + QStringLiteral("/DFRULE"), 500, "PERIHALDOKUMEN"));
    // The words of the later title list 777 once; the earlier title's words were never installed.
    for (const QString& w : search::IndexWords(QString::fromLatin1(secondTitle))) {
        const QList<QByteArray> ids = idsOfWord(in.table("LISTHAL"), w).split(',');
        EXPECT_EQ(ids.count("777"), 1) << qPrintable(w);
    }
    const QStringList later = search::IndexWords(QString::fromLatin1(secondTitle));
    for (const QString& w : search::IndexWords(QString::fromLatin1(firstTitle)))
        if (!later.contains(w)) {
            EXPECT_FALSE(idsOfWord(in.table("LISTHAL"), w).split(',').contains("777")) << qPrintable(w);
        }
    EXPECT_EQ(in.reporter.installed, (std::vector<int>{0, 1}));
}

TEST(Install, ADecreeTableIsReplacedBeforeTheDecreesAreMerged)
{
    Install in;
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    in.write(writer, spec({QStringLiteral("KMKREPLACE"), QStringLiteral("KMKDATA")}, QDate(2015, 7, 1), {2, 3}));
    in.unpack();
    // The package's whole table lacks decree 2; its record table changes decree 2 and 3. Merged
    // after the replacement, decree 2 comes back (appended) with the record table's value.
    const QString folder = in.packageFolder(0);
    {
        xbase::Engine engine;
        xbase::Table* whole = engine.open(folder + QStringLiteral("/DFKMK"));
        ASSERT_NE(whole, nullptr);
        whole->selectTag(whole->tag(QStringLiteral("ID_TG")));
        ASSERT_EQ(whole->seekNumber(2), 0);
        ASSERT_EQ(whole->deleteRecord(), 0);
        ASSERT_EQ(whole->pack(), 0);
        xbase::Table* records = engine.open(folder + QStringLiteral("/KMK"));
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->recordCount(), 2u);
        for (int rc = records->top(); rc == 0; rc = records->skip(1)) {
            records->field(4)->assignMemo(QByteArrayView("X" + records->field(0)->raw().trimmed()));
            ASSERT_EQ(records->flush(), 0);
        }
    }
    std::uint32_t wholeCount = 0;
    {
        xbase::Engine engine;
        wholeCount = engine.open(folder + QStringLiteral("/DFKMK"))->recordCount();
    }
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    xbase::Engine engine;
    xbase::Table* kmk = engine.open(in.table("DFKMK"));
    ASSERT_NE(kmk, nullptr);
    EXPECT_EQ(kmk->recordCount(), wholeCount + 1);
    EXPECT_EQ(valueOf(in.table("DFKMK"), 2, "DAFTARKURS"), QByteArray("X2"));
    EXPECT_EQ(valueOf(in.table("DFKMK"), 3, "DAFTARKURS"), QByteArray("X3"));
}

TEST(Install, FormsAndLearningInstallOnlyWhatThePackageHas)
{
    Install in;
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    // Forms with only the templates' archive; e-learning without its main table.
    sampledata::PackageSpec s = spec({QStringLiteral("FORMULIR"), QStringLiteral("LEARNING")}, QDate(2015, 7, 1));
    s.leaveOut = {QStringLiteral("DFFORMULIR.dbf"), QStringLiteral("DFFORMULIR.cdx"), QStringLiteral("DFLEARNDATA.dbf")};
    if (!sampleHas(writer, "DFLEARNTREE"))
        for (const update::Family& f : update::Families())
            if (f.kind == update::FamilyKind::Learning)
                for (const update::TableFiles& t : f.tables)
                    for (const char* ext : t.extensions)
                        s.leaveOut << QLatin1String(t.package) + QLatin1Char('.') + QLatin1String(ext);
    in.write(writer, s);
    in.unpack();
    // The user's templates folder lost a file and has one of its own.
    const QString forms = common::ResolvePath(in.database + QStringLiteral("/Formulir"));
    ASSERT_FALSE(forms.isEmpty());
    QDirIterator it(forms, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString lost = it.next();
    const QByteArray lostBytes = [&] {
        QFile f(lost);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_TRUE(QFile::remove(lost));
    QFile own(forms + QStringLiteral("/own.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    own.close();
    const auto before = Snapshot(in.database);

    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    QStringList changed = Differences(before, Snapshot(in.database));
    changed.sort();
    // The template is back; the tree table, the e-learning tables and the user's file are as
    // they were; beside them only the history and the version file changed.
    const QString lostName = QDir(in.database).relativeFilePath(lost);
    EXPECT_EQ(changed, (QStringList{lostName, QStringLiteral("Update/UPDHIST.cdx"), QStringLiteral("Update/UPDHIST.dbf"),
                                    QStringLiteral("Update/UPDHIST.fpt"), QStringLiteral("Update/updver.txt")}));
    QFile back(lost);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), lostBytes);
    EXPECT_TRUE(QFileInfo::exists(forms + QStringLiteral("/own.txt")));
}

// The history's records: name -> (date, notes).
std::map<QString, std::pair<QDate, QByteArray>> historyOf(const QString& database, std::vector<QString>* order = nullptr)
{
    std::map<QString, std::pair<QDate, QByteArray>> out;
    xbase::Engine engine;
    xbase::Table* t = engine.open(database + QStringLiteral("/Update/UPDHIST"));
    if (!t)
        return out;
    for (int rc = t->top(); rc == 0; rc = t->skip(1)) {
        const QString name = t->field(1)->string().trimmed();
        out[name] = {xbase::qdateFromJulian(t->field(QStringLiteral("TGL"))->julian()), t->field(26)->memo()};
        if (order)
            order->push_back(name);
    }
    return out;
}

TEST(Install, TheHistoryKeepsOneRecordPerPackageWithItsNotes)
{
    Install in;
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    // Written out of date order: the run lists them by date.
    for (const QDate& d : {QDate(2015, 8, 1), QDate(2015, 7, 1), QDate(2015, 9, 1)}) {
        sampledata::PackageSpec s = spec({QStringLiteral("ARTIKELDATA")}, d, {1, 2});
        s.readme = d != QDate(2015, 8, 1);
        in.write(writer, s);
    }
    in.unpack();
    ASSERT_EQ(in.unpacked.packages.size(), 3u);
    ASSERT_FALSE(in.run().error);
    std::vector<QString> order;
    auto history = historyOf(in.database, &order);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("UPD20150701.zip"), QStringLiteral("UPD20150801.zip"),
                                           QStringLiteral("UPD20150901.zip")}));
    const QByteArray julyNotes = history[QStringLiteral("UPD20150701.zip")].second;
    EXPECT_TRUE(julyNotes.startsWith("{\\rtf1")) << julyNotes.constData();
    EXPECT_TRUE(history[QStringLiteral("UPD20150801.zip")].second.isEmpty());

    // The same names again: July without notes keeps its old ones, August gets notes now.
    Install again;
    for (const QDate& d : {QDate(2015, 7, 1), QDate(2015, 8, 1)}) {
        sampledata::PackageSpec s = spec({QStringLiteral("ARTIKELDATA")}, d, {3});
        s.readme = d == QDate(2015, 8, 1);
        s.readmeRtf = "{\\rtf1 second}";
        again.write(writer, s);
    }
    ASSERT_TRUE(QDir(again.database + QStringLiteral("/Update")).removeRecursively());
    updatetest::CopyFolder(in.database + QStringLiteral("/Update"), again.database + QStringLiteral("/Update"));
    QDir(again.database + QStringLiteral("/Update/Temp")).removeRecursively();
    again.unpack();
    ASSERT_EQ(again.unpacked.packages.size(), 2u);
    ASSERT_FALSE(again.run().error);
    order.clear();
    history = historyOf(again.database, &order);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(history[QStringLiteral("UPD20150701.zip")].second, julyNotes);
    EXPECT_EQ(history[QStringLiteral("UPD20150801.zip")].second, QByteArray("{\\rtf1 second}"));
}

TEST(Install, WithoutAHistoryTableTheDataGoInAndTheRunSaysSo)
{
    Install in;
    in.write(updatetest::Packages(80), spec({QStringLiteral("ARTIKELDATA")}, QDate(2015, 7, 1), {1}));
    for (const char* ext : {"dbf", "fpt", "cdx"})
        QFile::remove(in.database + QStringLiteral("/Update/UPDHIST.") + QLatin1String(ext));
    in.unpack();
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].contains(QLatin1String("UPDHIST")));
    QFile version(in.database + QStringLiteral("/Update/updver.txt"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(version.readAll(), QByteArray("Vestara 6.0\r\n20150701"));
}

void setListName(xbase::Table& list, std::uint32_t record, const QString& name)
{
    ASSERT_EQ(list.go(record), 0);
    ASSERT_EQ(list.field(1)->assign(QStringView(name)), 0);
    ASSERT_EQ(list.flush(), 0);
}

// Two packages, unpacked: regulations and articles, then regulations, document types, attachments,
// articles and templates: every kind of file the final step replaces.
void writeTwoPackages(Install& in)
{
    sampledata::PackageWriter& writer = updatetest::Packages(80);
    in.write(writer, spec({QStringLiteral("PERATURANDATA"), QStringLiteral("ARTIKELDATA")}, QDate(2015, 7, 1),
                          range(61, 70)));
    in.write(writer, spec({QStringLiteral("PERATURANDATA"), QStringLiteral("PERATURANJENIS"), QStringLiteral("LAMPIRAN"),
                           QStringLiteral("ARTIKELDATA"), QStringLiteral("FORMULIR")},
                          QDate(2015, 8, 1), range(71, 80)));
    in.unpack();
    ASSERT_EQ(in.unpacked.packages.size(), 2u);
}

// A new table in place of the package table `base`, of the given fields, with one record and a tag.
void replaceWithTable(const QString& base, const std::vector<xbase::FieldInfo>& fields)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(base + QLatin1String(ext));
    xbase::Engine engine;
    xbase::Table* t = engine.create(base, fields);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    ASSERT_EQ(t->appendStart(), 0);
    t->field(0)->assignLong(1);
    ASSERT_EQ(t->append(), 0);
    ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), QByteArray(fields.front().name), {}, false, false, false}), nullptr);
}

// A new table of two fields in place of the package table `base`: its ID, then `field` holding the
// stored text `value` as it is (right-justified), whatever the field's kind makes of it.
void replaceWithValue(const QString& base, const xbase::FieldInfo& field, const QByteArray& value,
                      int id = 99999)
{
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(base + QLatin1String(ext));
    {
        xbase::Engine engine;
        xbase::Table* t = engine.create(base, {{"IDLAMP", 'N', 10}, field});
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assignLong(id);
        ASSERT_EQ(t->append(), 0);
    }
    EditTable(base, field.name.constData(),
              [&](QByteArray& dbf, int headerLength, int, int offset, int width) {
                  dbf.replace(headerLength + offset, width, value.rightJustified(width, ' '));
              });
}

TEST(Install, AnyFaultLeavesEveryFileAsItWasAndSaysWhy)
{
    // Two packages: the first installs fine on its own; the fault is in the second or around it.
    const struct
    {
        const char* name;
        std::function<void(Install&)> spoil;
        const char* message; // part of the error
    } cases[] = {
        {"a package table that does not open",
         [](Install& in) {
             QFile f(in.packageFolder(1) + QStringLiteral("/LAMPIRAN.dbf"));
             ASSERT_TRUE(f.resize(40));
         },
         "LAMPIRAN"},
        {"a merge table wider than its target",
         [](Install& in) {
             xbase::Engine engine;
             const QString path = in.packageFolder(1) + QStringLiteral("/LAMPIRAN");
             ASSERT_TRUE(QFile::remove(path + QStringLiteral(".dbf")));
             QFile::remove(path + QStringLiteral(".fpt"));
             QFile::remove(path + QStringLiteral(".cdx"));
             ASSERT_NE(engine.create(path, {{"IDLAMP", 'N', 10}, {"A", 'N', 10}, {"B", 'M'}, {"C", 'C', 5}}), nullptr)
                 << qPrintable(engine.errorText());
         },
         "lebih banyak"},
        {"a value the target cannot hold",
         [](Install& in) {
             xbase::Engine engine;
             const QString path = in.packageFolder(1) + QStringLiteral("/LAMPIRAN");
             ASSERT_TRUE(QFile::remove(path + QStringLiteral(".dbf")));
             QFile::remove(path + QStringLiteral(".fpt"));
             QFile::remove(path + QStringLiteral(".cdx"));
             // Fourteen digits for the target's ten.
             xbase::Table* t = engine.create(path, {{"IDLAMP", 'N', 10}, {"IDPERATURA", 'N', 20}});
             ASSERT_NE(t, nullptr);
             ASSERT_EQ(t->appendStart(), 0);
             t->field(0)->assignLong(99999);
             t->field(1)->assignLong(12345678901234);
             ASSERT_EQ(t->append(), 0);
         },
         // The package and its table, the record, and the content table's field: no working copy.
         "Kolom 2 (IDPERATURA) rekaman 1 (ID 99999) tabel LAMPIRAN paket UPD20150801.zip tidak dapat "
         "dipasang ke "
         "kolom IDPERATURA tabel DFLAMP: 12345678901234 does not fit width 10."},
        {"a value the target could hold only rounded",
         [](Install& in) {
             replaceWithValue(in.packageFolder(1) + QStringLiteral("/LAMPIRAN"), {"IDPERATURA", 'N', 12, 2},
                              "5.50");
         },
         "Kolom 2 (IDPERATURA) rekaman 1 (ID 99999) tabel LAMPIRAN paket UPD20150801.zip tidak dapat "
         "dipasang ke "
         "kolom IDPERATURA tabel DFLAMP: 5.50 cannot be held exactly (0 decimals)."},
        {"a new regulation DFRULE could hold only rounded, named by the package that brought it",
         [](Install& in) {
             // The first package's table becomes the staging table: its year gets a decimal.
             const QString base = in.packageFolder(0) + QStringLiteral("/PERATURAN");
             int year = -1;
             {
                 xbase::Engine engine;
                 xbase::Table* t = engine.open(base);
                 ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
                 year = t->fieldIndex("TAHUN");
             }
             ASSERT_GE(year, 0);
             EditTable(base, "TAHUN", [year](QByteArray& dbf, int headerLength, int, int offset, int width) {
                 dbf[32 + 32 * year + 17] = 1; // one decimal
                 dbf.replace(headerLength + offset, width, QByteArray("12.5").rightJustified(width, ' '));
             });
         },
         "tabel PERATURAN paket UPD20150701.zip tidak dapat dipasang ke kolom TAHUN tabel DFRULE: 12.5 "
         "cannot be "
         "held exactly (0 decimals)."},
        // A value that does not read whole as its kind goes nowhere: FoxPro's overflow mark would
        // be installed as 0 over the value the content table has.
        {"a merge number of another width holding the overflow mark",
         [](Install& in) {
             replaceWithValue(in.packageFolder(1) + QStringLiteral("/LAMPIRAN"), {"IDPERATURA", 'N', 5},
                              "***", 1);
         },
         "Tabel LAMPIRAN paket UPD20150801.zip: kolom 2 (IDPERATURA) rekaman 1 (ID 1) tidak terbaca utuh: "
         "\"***\" "
         "bukan angka."},
        {"a new regulation's number of its own width holding the overflow mark",
         [](Install& in) {
             EditTable(in.packageFolder(1) + QStringLiteral("/PERATURAN"), "TAHUN",
                       [](QByteArray& dbf, int headerLength, int, int offset, int width) {
                           dbf.replace(headerLength + offset, width, QByteArray(width, '*'));
                       });
         },
         "Tabel PERATURAN paket UPD20150801.zip: kolom 4 (TAHUN) rekaman 1 (ID 71) tidak terbaca utuh: "
         "\"****\" "
         "bukan angka."},
        {"a new regulation's date that is not a date",
         [](Install& in) {
             EditTable(in.packageFolder(1) + QStringLiteral("/PERATURAN"), "TGL",
                       [](QByteArray& dbf, int headerLength, int recordLength, int offset, int) {
                           dbf.replace(headerLength + recordLength + offset, 8, "2015XX01");
                       });
         },
         "kolom 3 (TGL) rekaman 2 (ID 72) tidak terbaca utuh: \"2015XX01\" bukan tanggal."},
        {"a package without a date", [](Install& in) { in.unpacked.packages[1].date = QDate(); },
         "Paket UPD20150801.zip tidak memiliki tanggal"},
        {"a missing file of a table brought whole",
         [](Install& in) {
             ASSERT_TRUE(QFile::remove(in.packageFolder(1) + QStringLiteral("/JNSPERATURAN.cdx")));
         },
         "JNSPERATURAN.cdx"},
        {"a package folder that is not there",
         [](Install& in) { ASSERT_TRUE(QDir(in.packageFolder(1)).removeRecursively()); }, "tidak ditemukan"},
        {"a package name that climbs out of the work folder",
         [](Install& in) {
             setListName(*in.unpacked.list, in.unpacked.packages[1].record, QStringLiteral("../../DFRULE.dbf"));
             in.unpacked.packages[1].name = QStringLiteral("../../DFRULE.dbf");
         },
         "bukan nama file"},
        {"templates whose archive escapes the folder",
         [](Install& in) {
             updatetest::WriteRawZip(in.packageFolder(1) + QStringLiteral("/Formulir.zip"), {"ok.pdf", "../../x.pdf"});
         },
         "../../x.pdf"},
        {"templates in an archive of more entries than a package may hold",
         [](Install& in) { updatetest::WriteNumberedZip(in.packageFolder(1) + QStringLiteral("/Formulir.zip"), 10001); },
         "holds 10001 entries, more than the 10000 allowed"},
        {"templates in an archive that does not open",
         [](Install& in) {
             QFile f(in.packageFolder(1) + QStringLiteral("/Formulir.zip"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("PK\3\4 not really");
         },
         "Formulir.zip"},
        {"a history table without its tag",
         [](Install& in) { ASSERT_TRUE(QFile::remove(in.database + QStringLiteral("/Update/UPDHIST.cdx"))); },
         "UPDHIST.cdx"}, // a flagged index that is missing refuses the open
        {"a content table that does not open",
         [](Install& in) {
             QFile f(in.table("DFARTIKEL") + QStringLiteral(".dbf"));
             ASSERT_TRUE(f.resize(100));
         },
         "DFARTIKEL"},
        // Damaged package tables: each is checked whole, and the message names table and package.
        {"a package table cut inside a record",
         [](Install& in) {
             EditTable(in.packageFolder(1) + QStringLiteral("/PERATURAN"), nullptr,
                       [](QByteArray& dbf, int, int, int, int) {
                           if (dbf.endsWith('\x1a'))
                               dbf.chop(1);
                           dbf.chop(5);
                       });
         },
         "PERATURAN paket UPD20150801.zip rusak: the header counts 10 records but the file holds 9"},
        {"a package table counting records past its end",
         [](Install& in) {
             EditTable(in.packageFolder(1) + QStringLiteral("/PERATURAN"), nullptr,
                       [](QByteArray& dbf, int, int, int, int) { dbf[4] = char(dbf[4] + 3); });
         },
         "PERATURAN paket UPD20150801.zip rusak: the header counts 13 records but the file holds 10"},
        {"a merge table without an index holding a record past its count",
         [](Install& in) {
             const QString base = in.packageFolder(1) + QStringLiteral("/ARTIKEL");
             ASSERT_TRUE(
                 QFile::remove(xbase::findFileNoCase(in.packageFolder(1), QStringLiteral("ARTIKEL.cdx"))));
             EditTable(base, nullptr, [](QByteArray& dbf, int, int, int, int) {
                 dbf[28] = char(dbf[28] & ~1); // no structural index
                 dbf[4] = char(dbf[4] - 1);
             });
         },
         "more whole one after them"},
        {"a package memo file cut short",
         [](Install& in) {
             QFile f(xbase::findFileNoCase(in.packageFolder(1), QStringLiteral("PERATURAN.fpt")));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "PERATURAN paket UPD20150801.zip rusak: the memo file is cut short"},
        {"a package index that no longer fits its records",
         [](Install& in) {
             EditTable(in.packageFolder(1) + QStringLiteral("/PERATURAN"), "ID",
                       [](QByteArray& dbf, int headerLength, int, int offset, int width) {
                           dbf.replace(headerLength + offset, width, QByteArray("9999").rightJustified(width, ' '));
                       });
         },
         "PERATURAN paket UPD20150801.zip rusak: tag ID_TG"},
        {"a package memo pointer past the memo file",
         [](Install& in) {
             SetMemoPointer(in.packageFolder(1) + QStringLiteral("/PERATURAN"), "BODYDOKUME", 2, "99999999");
         },
         "PERATURAN paket UPD20150801.zip rusak: record 2, field BODYDOKUME"},
        {"a package memo pointer that is not a number",
         [](Install& in) {
             SetMemoPointer(in.packageFolder(1) + QStringLiteral("/PERATURAN"), "BODYDOKUME", 3,
                            "**********");
         },
         "PERATURAN paket UPD20150801.zip rusak: record 3, field BODYDOKUME: memo pointer \"**********\""},
        {"a package field of an unknown type",
         [](Install& in) {
             // The second field's descriptor: its type letter.
             EditTable(in.packageFolder(1) + QStringLiteral("/ARTIKEL"), nullptr,
                       [](QByteArray& dbf, int, int, int, int) { dbf[64 + 11] = 'Z'; });
         },
         "ARTIKEL paket UPD20150801.zip rusak: field"},
        {"a table brought whole with another table's fields",
         [](Install& in) {
             replaceWithTable(in.packageFolder(1) + QStringLiteral("/JNSPERATURAN"), {{"KODE", 'N', 10}, {"NAMA", 'C', 40}});
         },
         "Tabel JNSPERATURAN paket UPD20150801.zip tidak sesuai"},
        // A merge source's fields keep their kind: a memo declared as text would carry its memo
        // pointers over the articles' text.
        {"a merge memo declared as text",
         [](Install& in) {
             const QString base = in.packageFolder(1) + QStringLiteral("/ARTIKEL");
             int memo = -1;
             {
                 xbase::Engine engine;
                 xbase::Table* t = engine.open(base);
                 ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
                 for (int i = 0; i < t->fieldCount() && memo < 0; ++i)
                     if (t->field(i)->type() == 'M')
                         memo = i;
             }
             ASSERT_GE(memo, 0);
             // The field's descriptor: its type letter (its width, 10, stays).
             EditTable(base, nullptr,
                       [memo](QByteArray& dbf, int, int, int, int) { dbf[32 + 32 * memo + 11] = 'C'; });
         },
         "bertipe C di ARTIKEL paket UPD20150801.zip, M di tabel DFARTIKEL: teks tidak dapat dipasang ke "
         "memo"},
        {"a merge table whose fields were renamed",
         [](Install& in) {
             replaceWithTable(in.packageFolder(1) + QStringLiteral("/LAMPIRAN"),
                              {{"IDLAMP", 'N', 10}, {"IDREGULASI", 'N', 10}, {"DATALAMPPE", 'M'}});
         },
         "Tabel LAMPIRAN paket UPD20150801.zip tidak sesuai"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install in;
        writeTwoPackages(in);
        if (testing::Test::HasFatalFailure())
            return;
        c.spoil(in);
        if (testing::Test::HasFatalFailure())
            return;
        const auto before = Snapshot(in.database);
        const update::InstallOutcome out = in.run();
        EXPECT_TRUE(out.error);
        if (!out.error)
            continue;
        EXPECT_TRUE(out.error.text.contains(QLatin1String(c.message))) << qPrintable(out.error.text);
        EXPECT_TRUE(out.error.text.contains(QLatin1String("Tidak ada data yang diubah"))) << qPrintable(out.error.text);
        // Never the name of a hidden working copy (".DFLAMP.<pid>-<tag>").
        EXPECT_FALSE(out.error.text.contains(QRegularExpression(QStringLiteral("\\.[A-Za-z]+\\.[0-9]+-"))))
            << qPrintable(out.error.text);
        EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());
        EXPECT_FALSE(QFileInfo::exists(in.dir.filePath(QStringLiteral("x.pdf"))));
        EXPECT_FALSE(QFileInfo::exists(in.database + QStringLiteral("/x.pdf")));
    }
}

// The data date says no more than the packages that went in: a later date of the server's is
// brought back to the newest package's, an earlier one kept; the other lines stay.
TEST(Install, TheDataDateGoesNoFurtherThanTheNewestPackage)
{
    Install in;
    writeTwoPackages(in);
    if (HasFatalFailure())
        return;
    const update::InstallOutcome out = in.run("Vestara 6.0\r\n20150901\r\ncatatan\r\n");
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    EXPECT_EQ(out.dataDate, QStringLiteral("20150801"));
    EXPECT_EQ(testsupport::ReadFile(in.database + QStringLiteral("/Update/updver.txt")),
              QByteArray("Vestara 6.0\r\n20150801\r\ncatatan\r\n"));

    const struct
    {
        QByteArray text;
        QDate latest;
        QByteArray result;
        const char* date;
    } cases[] = {
        {"Vestara 6.0\r\n20150901", QDate(2015, 8, 1), "Vestara 6.0\r\n20150801", "20150801"},
        {"Vestara 6.0\r\n20150901\r\n", QDate(2015, 8, 1), "Vestara 6.0\r\n20150801\r\n", "20150801"},
        {"Vestara 6.0\r\n20150801\r\n", QDate(2015, 8, 1), "Vestara 6.0\r\n20150801\r\n", "20150801"},
        {"Vestara 6.0\r\n20150715\r\n", QDate(2015, 8, 1), "Vestara 6.0\r\n20150715\r\n", "20150715"},
        {"Vestara 6.0\r\n20150901\r\n", QDate(), "Vestara 6.0\r\n20150901\r\n", "20150901"},
        {"20150901", QDate(2015, 8, 1), "20150901", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        QString date;
        EXPECT_EQ(update::VersionTextUpTo(c.text, c.latest, &date), c.result);
        EXPECT_EQ(date, QLatin1String(c.date));
    }
}

// The name of a template the templates' archive brings (a file of the database's "Formulir").
// A template the packages bring anew: the database's copy is made older than theirs (a new file of
// its old file's bytes would change nothing, and is not put in its place).
QString aTemplate(const Install& in)
{
    QDirIterator it(common::ResolvePath(in.database + QStringLiteral("/Formulir")), QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext())
        return {};
    const QString path = it.next();
    testsupport::WriteFile(path, testsupport::ReadFile(path) + "older");
    return QFileInfo(path).fileName();
}

TEST(InstallCommit, AFileThatCannotBeReplacedLeavesTheWholeDatabaseOldUntilTheFaultIsLifted)
{
    // One target of each kind fails when the new file is renamed over it (as a file another
    // program holds, a read-only or foreign file would); the renames before it are undone.
    const struct
    {
        const char* kind;
        std::function<QString(const Install&)> file;
    } cases[] = {
        {"table", [](const Install&) { return QStringLiteral("DFARTIKEL.dbf"); }},
        {"memo", [](const Install&) { return QStringLiteral("DFARTIKEL.fpt"); }},
        {"index", [](const Install&) { return QStringLiteral("LISTISI.cdx"); }},
        {"history", [](const Install&) { return QStringLiteral("UPDHIST.dbf"); }},
        {"version file", [](const Install&) { return QStringLiteral("updver.txt"); }},
        {"template", aTemplate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Install in;
        writeTwoPackages(in);
        if (testing::Test::HasFatalFailure())
            return;
        const QString file = c.file(in);
        ASSERT_FALSE(file.isEmpty());
        const auto before = Snapshot(in.database);
        update::InstallOutcome out;
        {
            updatetest::FailAt fault("rename:" + file.toUtf8());
            out = in.run();
        }
        ASSERT_TRUE(out.error);
        EXPECT_TRUE(out.error.text.contains(file)) << qPrintable(out.error.text);
        EXPECT_TRUE(out.error.text.contains(QLatin1String("Tidak ada data yang diubah"))) << qPrintable(out.error.text);
        // Every file as it was: no journal, no new file, no second name of an old one.
        EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());

        // The fault lifted, the same run goes in whole, the version file with it.
        out = in.run();
        ASSERT_FALSE(out.error) << qPrintable(out.error.text);
        EXPECT_TRUE(out.notices.isEmpty()) << qPrintable(out.notices.join('\n'));
        EXPECT_EQ(testsupport::ReadFile(in.database + QStringLiteral("/Update/updver.txt")),
                  QByteArray("Vestara 6.0\r\n20150801"));
    }
}

TEST(InstallCommit, ADiskErrorNamesTheFileThePackagesAndTheSystemsCause)
{
    // The disk fails as the new files are flushed before the final step, as a table is written,
    // as the final step's journal is written or its old files are kept under second names: the
    // message names the file as the database has it (never its hidden working copy nor its whole
    // path), the packages and the system's cause, and every file stays as it was.
    const struct
    {
        const char* fault;
        const char* message;
    } cases[] = {
        {"flush:DFRULE.cdx=ENOSPC", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                    "the new DFRULE.cdx cannot be "
                                    "flushed to the disk: the disk is full. Tidak ada data yang diubah."},
        {"flush:DFRULE.cdx=EIO", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: the "
                                 "new DFRULE.cdx cannot be "
                                 "flushed to the disk: Input/output error. Tidak ada data yang diubah."},
        {"flush:updver.txt=ENOSPC", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                    "the new Update/updver.txt cannot "
                                    "be flushed to the disk: the disk is full. Tidak ada data yang diubah."},
        {"flush:updver.txt=EIO", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: the "
                                 "new Update/updver.txt cannot "
                                 "be flushed to the disk: Input/output error. Tidak ada data yang diubah."},
        {"write:UPDHIST.cdx=EIO",
         "Riwayat paket UPD20150701.zip tidak dapat ditulis (write error: UPDHIST: cannot write UPDHIST.cdx: "
         "Input/output error). Tidak ada data yang diubah."},
        {"write:DFARTIKEL.dbf=ENOSPC",
         "ID 63 dari tabel ARTIKEL paket UPD20150701.zip tidak dapat ditulis ke tabel DFARTIKEL (write error: "
         "DFARTIKEL: cannot write DFARTIKEL.dbf: the disk is full). Tidak ada data yang diubah."},
        {"write:UPDHIST.dbf=ENOSPC",
         "Riwayat paket UPD20150701.zip tidak dapat ditulis (write error: UPDHIST: cannot write UPDHIST.dbf: "
         "the disk is full). Tidak ada data yang diubah."},
        {"write:PERATURAN.cdx=ENOSPC",
         "ID 71 dari tabel PERATURAN paket UPD20150801.zip tidak dapat ditulis ke tabel regulasi baru (PERATURAN) "
         "(write error: PERATURAN: cannot write PERATURAN.cdx: the disk is full). Tidak ada data yang diubah."},
        {"write:.vestara-set.swap=ENOSPC", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                           "cannot write the journal .vestara-set.swap: the disk is full. Tidak ada "
                                           "data yang diubah."},
        {"write:.vestara-set.swap=EIO", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                        "cannot write the journal .vestara-set.swap: Input/output error. Tidak ada "
                                        "data yang diubah."},
        {"keep:DFRULE.dbf=EIO", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                "DFRULE.dbf cannot be kept while it is replaced: Input/output error. Tidak ada "
                                "data yang diubah."},
        {"keep:UPDHIST.cdx=EIO", "File baru paket UPD20150701.zip, UPD20150801.zip tidak dapat dipasang: "
                                 "Update/UPDHIST.cdx cannot be kept while it is replaced: Input/output error. "
                                 "Tidak ada data yang diubah."},
    };
    Install in;
    writeTwoPackages(in);
    if (HasFatalFailure())
        return;
    const auto before = Snapshot(in.database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        update::InstallOutcome out;
        {
            updatetest::FailAt fault(c.fault);
            out = in.run();
        }
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error.text.toStdString(), c.message);
        EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());
    }
    // The disk mended, the same run goes in whole.
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    EXPECT_EQ(testsupport::ReadFile(in.database + QStringLiteral("/Update/updver.txt")),
              QByteArray("Vestara 6.0\r\n20150801"));
}

TEST(InstallCommit, ATargetThatIsAFolderIsFoundBeforeAnythingIsRenamed)
{
    Install in;
    writeTwoPackages(in);
    if (HasFatalFailure())
        return;
    const QString version = in.database + QStringLiteral("/Update/updver.txt");
    ASSERT_TRUE(QFile::remove(version));
    ASSERT_TRUE(QDir().mkdir(version));
    const auto before = Snapshot(in.database);
    const update::InstallOutcome out = in.run();
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.error.text.contains(QLatin1String("a folder has that name"))) << qPrintable(out.error.text);
    EXPECT_TRUE(out.error.text.contains(QLatin1String("Tidak ada data yang diubah"))) << qPrintable(out.error.text);
    EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());
    EXPECT_TRUE(QFileInfo(version).isDir());
}

TEST(InstallCommit, OldFilesThatCannotGoBackAtOnceGoBackWhenTheDatabaseIsNextOpened)
{
    Install in;
    writeTwoPackages(in);
    if (HasFatalFailure())
        return;
    {
        // The document types the second package brings whole differ from the database's, so that
        // they replace them.
        xbase::Engine engine;
        xbase::Table* kinds = engine.open(in.packageFolder(1) + QStringLiteral("/JNSPERATURAN"));
        ASSERT_NE(kinds, nullptr) << qPrintable(engine.errorText());
        ASSERT_EQ(kinds->go(1), 0);
        ASSERT_EQ(kinds->field(1)->assign(QStringLiteral("Jenis baru")), 0);
        ASSERT_EQ(kinds->flush(), 0);
    }
    const auto before = Snapshot(in.database);
    update::InstallOutcome out;
    {
        // The last rename fails, and so does putting the new DFARTIKEL.dbf's old file back: the
        // articles' new table stands beside their old memo file.
        updatetest::FailAt fault("rename:updver.txt,restore:DFARTIKEL.dbf");
        out = in.run();
        ASSERT_TRUE(out.error);
        // The message claims no state the files are not in.
        EXPECT_FALSE(out.error.text.contains(QLatin1String("memuat data lama")))
            << qPrintable(out.error.text);
        EXPECT_TRUE(
            out.error.text.contains(QLatin1String("Tabel yang terkena tidak dibuka sampai semua file lamanya "
                                                  "kembali")))
            << qPrintable(out.error.text);
        EXPECT_TRUE(QFileInfo::exists(in.database + QStringLiteral("/.vestara-set.swap")));
        // While the fault lasts, no table the install touched is read: each open tries the undo
        // again and, failing, says why. A table it did not touch opens.
        xbase::Engine engine;
        for (const char* touched : {"DFARTIKEL", "LISTJENIS", "DFRULE", "Update/UPDHIST"}) {
            SCOPED_TRACE(touched);
            EXPECT_EQ(engine.open(in.table(touched)), nullptr);
            EXPECT_TRUE(engine.errorText().contains(QLatin1String("interrupted replacement")))
                << qPrintable(engine.errorText());
            engine.resetErrorCode();
        }
        EXPECT_NE(engine.open(in.table("DFTREATY")), nullptr);
        engine.closeAll();
        EXPECT_TRUE(QFileInfo::exists(in.database + QStringLiteral("/.vestara-set.swap")));
        // And no new installation begins over it.
        const update::InstallOutcome refused = in.run();
        ASSERT_TRUE(refused.error);
        EXPECT_TRUE(refused.error.text.contains(QLatin1String("belum dapat diselesaikan"))) << qPrintable(refused.error.text);
    }
    EXPECT_NE(Differences(before, Snapshot(in.database)), QStringList());
    // The fault lifted, the next open of a touched table puts every old file back first.
    {
        xbase::Engine engine;
        xbase::Table* articles = engine.open(in.table("DFARTIKEL"));
        ASSERT_NE(articles, nullptr) << qPrintable(engine.errorText());
        EXPECT_EQ(xbase::inspect::check(*articles), QStringList());
    }
    EXPECT_FALSE(QFileInfo::exists(in.database + QStringLiteral("/.vestara-set.swap")));
    EXPECT_EQ(common::RecoverInterruptedInstall(in.database), xbase::Recovery::None);
    EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());
    out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    EXPECT_EQ(testsupport::ReadFile(in.database + QStringLiteral("/Update/updver.txt")),
              QByteArray("Vestara 6.0\r\n20150801"));
}

TEST(Install, PackageAndTableFilesAreMatchedWithoutRegardToCase)
{
    Install in;
    in.write(updatetest::Packages(80), spec({QStringLiteral("PERATURANJENIS"), QStringLiteral("ARTIKELDATA")},
                                            QDate(2015, 7, 1), {1, 2}));
    in.unpack();
    const QString folder = in.packageFolder(0);
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(folder + QLatin1Char('/') + f, folder + QLatin1Char('/') + f.toLower()));
    ASSERT_TRUE(QFile::rename(in.table("LISTJENIS") + QStringLiteral(".dbf"), in.database + QStringLiteral("/ListJenis.DBF")));
    ASSERT_TRUE(QFile::rename(in.table("DFARTIKEL") + QStringLiteral(".cdx"), in.database + QStringLiteral("/dfartikel.CDX")));
    const update::InstallOutcome out = in.run();
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    // The files keep the folder's spelling: no second table beside the first.
    QStringList listjenis = QDir(in.database).entryList({QStringLiteral("listjenis.*")}, QDir::Files);
    listjenis.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listjenis, (QStringList{QStringLiteral("LISTJENIS.cdx"), QStringLiteral("ListJenis.DBF")}));
    QFile a(folder + QStringLiteral("/jnsperaturan.dbf"));
    QFile b(in.database + QStringLiteral("/ListJenis.DBF"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    QString problem;
    updatetest::TableContents(in.table("DFARTIKEL"), &problem);
    EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
    EXPECT_EQ(QDir(in.database).entryList({QStringLiteral("dfartikel.*")}, QDir::Files).size(), 3);
}

// The table `base` (path without extension) as a crash in the middle of an append can leave it:
// one more record and its memo written, while the header's count (`keepCount`) and the index
// (`keepIndex`) stay as they were before it. The record's first field holds 987654.
void crashedAppend(const QString& base, bool keepCount, bool keepIndex)
{
    const QFileInfo info(base);
    const QString dbf = xbase::findFileNoCase(info.path(), info.fileName() + QStringLiteral(".dbf"));
    const QString cdx = xbase::findFileNoCase(info.path(), info.fileName() + QStringLiteral(".cdx"));
    ASSERT_FALSE(dbf.isEmpty()) << qPrintable(base);
    const QByteArray count = testsupport::ReadFile(dbf).mid(4, 4);
    const QByteArray index = cdx.isEmpty() ? QByteArray() : testsupport::ReadFile(cdx);
    {
        xbase::Engine engine;
        xbase::Table* t = engine.open(base);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        ASSERT_EQ(t->appendStart(), 0);
        ASSERT_EQ(t->blank(), 0);
        xbase::Field* first = t->field(0);
        ASSERT_EQ(first->type() == 'N' ? first->assignLong(987654) : first->assign(QStringLiteral("987654")), 0);
        for (int i = 0; i < t->fieldCount(); ++i) {
            if (t->field(i)->isMemo()) {
                ASSERT_EQ(t->field(i)->assignMemo(QStringLiteral("sisa penulisan yang terputus")), 0);
            }
        }
        ASSERT_EQ(t->append(), 0) << qPrintable(engine.errorText());
    }
    if (keepCount) {
        QByteArray bytes = testsupport::ReadFile(dbf);
        bytes.replace(4, 4, count);
        testsupport::WriteFile(dbf, bytes);
    }
    if (keepIndex && !cdx.isEmpty())
        testsupport::WriteFile(cdx, index);
}

// The table `base` given a record of its own, which no package brings, with its memos last in the
// memo file, whose header then says what it said before they came: the next memo written where the
// header says would go over them.
void memoHeaderLags(const QString& base)
{
    const QString path = base + QStringLiteral(".fpt");
    const QByteArray before = testsupport::ReadFile(path).left(4);
    crashedAppend(base, false, false);
    QByteArray fpt = testsupport::ReadFile(path);
    ASSERT_NE(fpt.left(4), before);
    testsupport::WriteFile(path, fpt.replace(0, 4, before));
}

// Damage outside every package that is no data to the table's readers never refuses an
// installation: a content table the install writes into that holds a whole record past its
// header's count (what a crash in the middle of an append leaves), a memo file whose header counts
// blocks past its end or fewer blocks than its memos take, or tags that disagree with the records. The new copy leaves it out: it holds
// what the same packages make of the table without that damage, it passes the table check (memo
// and index included), and the other readers read it as ours does. Damage to what a content
// table's records say, and any damage of a package's own table, still refuse, naming the table.
TEST(Install, DamageOutsideThePackagesThatNoReaderSeesDoesNotStopTheInstallation)
{
    const bool perl = QProcess::execute(QStringLiteral("perl"), {QStringLiteral("-MXBase"), QStringLiteral("-e1")}) == 0;
    const bool python = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral("-c"), QStringLiteral("import dbfread")}) == 0;
    const auto tail = [](const QString& base) { crashedAppend(base, true, true); };
    // A record of the table's own, which no package brings, with its memos last in the memo file.
    const auto ownRecord = [](const QString& base) { crashedAppend(base, false, false); };
    const struct
    {
        const char* name;
        const char* family;
        const char* table; // in the database folder
        std::function<void(const QString& base)> damage;
        std::function<void(const QString& base)> sound; // the same table without the damage; none: as shipped
    } cases[] = {
        {"a decree table holding a record past its count", "KMKDATA", "DFKMK", tail, {}},
        {"a decree table holding a record past its count that its index already holds", "KMKDATA", "DFKMK",
         [](const QString& base) { crashedAppend(base, true, false); }, {}},
        {"a decree table whose index lacks its last record", "KMKDATA", "DFKMK",
         [](const QString& base) { crashedAppend(base, false, true); },
         [](const QString& base) { crashedAppend(base, false, false); }},
        {"a decree table whose memo file's header counts blocks past its end", "KMKDATA", "DFKMK",
         [](const QString& base) {
             QByteArray fpt = testsupport::ReadFile(base + QStringLiteral(".fpt"));
             fpt[3] = char(fpt[3] + 3); // the next free block, three blocks further
             testsupport::WriteFile(base + QStringLiteral(".fpt"), fpt);
         },
         {}},
        {"a decree table whose memo file's header counts fewer blocks than its memos take", "KMKDATA", "DFKMK",
         memoHeaderLags, ownRecord},
        {"the regulations holding a record past their count", "PERATURANDATA", "DFRULE", tail, {}},
        {"the regulations' memo file's header counting fewer blocks than their memos take", "PERATURANDATA",
         "DFRULE", memoHeaderLags, ownRecord},
        {"the title words holding a record past their count", "PERATURANDATA", "LISTHAL", tail, {}},
        {"the history holding a record past its count", "KMKDATA", "Update/UPDHIST", tail, {}},
    };
    QTemporaryDir scripts;
    const QString perlScript = scripts.filePath(QStringLiteral("read.pl"));
    const QString pyScript = scripts.filePath(QStringLiteral("read.py"));
    testsupport::WriteFile(perlScript, kPerlReader);
    testsupport::WriteFile(pyScript, kDbfreadReader);
    // The table `table` after installing one package of `family` into the sample database, with
    // `change` made to the table first: its records and tags (TableContents), "" when they are not
    // sound, or the installation's error.
    const auto installed = [&](const char* family, const char* table, const std::function<void(const QString&)>& change,
                               bool readers) -> QByteArray {
        Install in;
        in.write(updatetest::Packages(80), spec({QLatin1String(family)}, QDate(2015, 7, 1)));
        in.unpack();
        const QString base = in.table(table);
        if (change)
            change(base);
        // Perl XBase, as ours, reads the records the header counts (dbfread reads on to the end
        // marker, and so reads an uncounted record too).
        if (readers && perl) {
            EXPECT_EQ(readWith(QStringLiteral("perl"), {perlScript, base + QStringLiteral(".dbf")}), ourReading(base))
                << "Perl XBase before";
        }
        const update::InstallOutcome out = in.run();
        if (out.error)
            return "refused: " + out.error.text.toUtf8();
        EXPECT_TRUE(out.notices.isEmpty()) << qPrintable(out.notices.join('\n'));
        in.engine.closeAll();
        QString problem;
        const QByteArray contents = updatetest::TableContents(base, &problem);
        EXPECT_EQ(problem, QString());
        if (readers) {
            const QByteArray ours = ourReading(base);
            const QString dbf = base + QStringLiteral(".dbf");
            if (perl) {
                EXPECT_EQ(readWith(QStringLiteral("perl"), {perlScript, dbf}), ours) << "Perl XBase";
            }
            if (python) {
                EXPECT_EQ(readWith(QStringLiteral("/usr/bin/python3"), {pyScript, dbf}), ours) << "dbfread";
            }
        }
        return contents;
    };
    std::map<QString, QByteArray> asShipped; // by family and table
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = installed(c.family, c.table, c.damage, true);
        if (HasFatalFailure())
            return;
        QByteArray sound;
        if (c.sound) {
            sound = installed(c.family, c.table, c.sound, false);
        } else {
            QByteArray& shipped = asShipped[QLatin1String(c.family) + QLatin1Char(' ') + QLatin1String(c.table)];
            if (shipped.isEmpty())
                shipped = installed(c.family, c.table, {}, false);
            sound = shipped;
        }
        ASSERT_FALSE(sound.isEmpty());
        EXPECT_TRUE(damaged == sound) << damaged.left(400).constData();
    }

    // What the records say is damaged, or a package's own table is: refused, naming the table.
    const struct
    {
        const char* name;
        std::function<void(Install&)> damage;
        const char* message;
    } refusals[] = {
        {"a decree table whose last record is cut short",
         [](Install& in) {
             QFile f(in.table("DFKMK") + QStringLiteral(".dbf"));
             ASSERT_TRUE(f.resize(f.size() - 10));
         },
         "Tabel DFKMK rusak: the header counts"},
        {"a package's decree table holding a record past its count",
         [](Install& in) { crashedAppend(in.packageFolder(0) + QStringLiteral("/KMK"), true, true); },
         "Tabel KMK paket UPD20150701.zip rusak: the header counts"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        Install in;
        in.write(updatetest::Packages(80), spec({QStringLiteral("KMKDATA")}, QDate(2015, 7, 1)));
        in.unpack();
        c.damage(in);
        if (HasFatalFailure())
            return;
        const auto snapshot = Snapshot(in.database);
        const update::InstallOutcome out = in.run();
        ASSERT_TRUE(out.error);
        EXPECT_TRUE(out.error.text.contains(QLatin1String(c.message))) << qPrintable(out.error.text);
        EXPECT_EQ(Differences(snapshot, Snapshot(in.database)), QStringList());
    }
}

// A content table carries damage the install takes as it reads (no reader sees it; the run's copy
// is made without it), and the last step fails with one old file that cannot go back at once. The
// old files put back are judged as the install judged them: once the fault is lifted, the next open
// ends the undo with every table open and the database as it was, and the next install goes in.
TEST(InstallCommit, OldFilesPutBackWithDamageNoReaderSeesEndTheUndo)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& base)> damage;
    } cases[] = {
        {"a record past the count", [](const QString& base) { crashedAppend(base, true, true); }},
        {"tags lacking the last record", [](const QString& base) { crashedAppend(base, false, true); }},
        {"a memo header counting fewer blocks than the memos take", memoHeaderLags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install in;
        writeTwoPackages(in);
        c.damage(in.table("DFRULE"));
        if (HasFatalFailure())
            return;
        const auto before = Snapshot(in.database);
        {
            updatetest::FailAt fault("rename:updver.txt,restore:DFARTIKEL.dbf");
            const update::InstallOutcome out = in.run();
            ASSERT_TRUE(out.error);
        }
        {
            xbase::Engine engine;
            for (const char* touched : {"DFRULE", "DFARTIKEL", "LISTHAL"}) {
                SCOPED_TRACE(touched);
                EXPECT_NE(engine.open(in.table(touched)), nullptr) << qPrintable(engine.errorText());
                engine.resetErrorCode();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(in.database + QStringLiteral("/.vestara-set.swap")));
        EXPECT_EQ(Differences(before, Snapshot(in.database)), QStringList());
        const update::InstallOutcome out = in.run();
        ASSERT_FALSE(out.error) << qPrintable(out.error.text);
        EXPECT_EQ(testsupport::ReadFile(in.database + QStringLiteral("/Update/updver.txt")),
                  QByteArray("Vestara 6.0\r\n20150801"));
    }
}

} // namespace
