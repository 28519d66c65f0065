// Tables and tags written here, read by independent readers: Perl XBase (libdbd-xbase-perl,
// tables and .cdx tags in key order) and python3-dbfread (tables). And the other way round:
// a .cdx that Perl XBase updated reads back here. Skipped when a reader is absent.
#include "xbase/engine.h"
#include "xbase/inspect.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace xbase;
using namespace xbase::testing;

namespace {

// Prints one JSON object per record: all live records first, then all deleted ones. Each object
// carries a `_deleted` flag. Bytes become `{"raw_hex": ...}`, date and time values become ISO text
// and anything else unknown becomes its `str()`. Because of `load=False`, records are read as they
// are iterated.
const char* kDbfreadScript = R"(
import json, sys, dbfread
def plain(o):
    if isinstance(o, bytes):
        return {"raw_hex": o.hex()}
    if hasattr(o, "isoformat"):
        return o.isoformat()
    return str(o)
t = dbfread.DBF(sys.argv[1], load=False)
for deleted, records in ((False, t), (True, t.deleted)):
    for r in records:
        r = dict(r)
        r["_deleted"] = deleted
        print(json.dumps(r, default=plain))
)";

// Prints one `R|deleted|field...` line per physical record, with undefined values as `<undef>`.
// Backslash, CR, LF and `|` are escaped so that a split on `|` finds field borders only. Then it
// prints one `T tag rec rec ...` line per `tag[:type]` argument, listing record numbers in the
// tag's key order.
const char* kPerlScript = R"(
use strict; use XBase; use XBase::Index;
my ($dbf, $cdx, @tags) = @ARGV;
my $t = XBase->new(name => $dbf) or die XBase->errstr;
for my $i (0 .. $t->last_record) {
    my ($del, @v) = $t->get_record($i);
    print join("|", "R", $del ? 1 : 0, map { my $x = defined $_ ? $_ : '<undef>';
        $x =~ s/\\/\\\\/g; $x =~ s/\r/\\r/g; $x =~ s/\n/\\n/g; $x =~ s/\|/\\p/g; $x } @v), "\n";
}
for my $spec (@tags) {
    my ($tag, $type) = split /:/, $spec;
    my $idx = XBase::Index->new($cdx, dbf => $t, tag => $tag, ($type ? (type => $type) : ())) or die XBase->errstr;
    $idx->prepare_select;
    my @r; while (my ($k, $r) = $idx->fetch) { push @r, $r; }
    print join(" ", "T", $tag, @r), "\n";
}
)";

// Perl XBase appends records to a copy of our table through the index it attached.
const char* kPerlAppendScript = R"(
use strict; use XBase;
my ($dbf, $cdx) = @ARGV;
my $t = XBase->new(name => $dbf) or die XBase->errstr;
$t->attach_index($cdx) or die $t->errstr;
my $n = $t->last_record + 1;
$t->set_record($n, 'Aardvark', 5, 0.5, '20010101', 1, undef) or die $t->errstr;
$t->set_record($n + 1, 'Zebra', 999999, -2, '19991231', 0, undef) or die $t->errstr;
$t->set_record($n + 2, 'Mmm', 50, 1, '20200202', 0, undef) or die $t->errstr;
$t->close;
)";

// The `QFile` is destroyed on return, which closes and flushes it, so the script is complete on
// disk before the caller starts the interpreter on the returned path.
QString writeScript(const QTemporaryDir& dir, const char* name, const char* body)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    return path;
}

// Undoes the escaping of `kPerlScript`: `\r`, `\n` and `\p` become CR, LF and `|`, and any other
// escaped byte, such as a second backslash, stands for itself. For example, `a\pb` gives `a|b`. A
// lone trailing backslash is kept. Latin-1 decoding maps every byte to one character.
QString unescapePerl(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char c = field[++i];
            out.append(c == 'r' ? '\r' : c == 'n' ? '\n' : c == 'p' ? '|' : c);
        } else {
            out.append(field[i]);
        }
    }
    return QString::fromLatin1(out);
}

// The six-field layout that `makeTable` creates; BODY is a memo, so the table also gets a memo
// file.
const std::vector<FieldInfo> kFields = {{"NAME", 'C', 20}, {"ID", 'N', 8}, {"AMT", 'N', 10, 2},
                                        {"TGL", 'D'},      {"OK", 'L'},    {"BODY", 'M'}};

// Applies `operations` seeded random changes. About half are appends, three in ten overwrite a
// random record and flush it, one in ten deletes and one in ten recalls. Appends are always chosen
// while fewer than five records exist. A failing `ASSERT` returns only from this function, so
// callers go on with a partly filled table.
void fillRandom(Table& t, std::mt19937& rng, int operations)
{
    // The words include an empty word, a Latin-1 byte and two spellings that differ only in case,
    // so names test trimming, high bytes and case order.
    static const char* words[] = {"pajak", "Bea",   "cukai", "caf\xe9", "PPh",
                                  "",      "tarif", "Z",     "alpha",   "Alpha"};
    auto fill = [&]() {
        // Two words joined by a space; trimming drops the space when either word is empty, e.g.
        // `""` and `"Z"` give `"Z"`.
        QByteArray name = QByteArray(words[rng() % 10]) + ' ' + QByteArray(words[rng() % 10]);
        t.field(0)->assign(QByteArrayView(name.trimmed()));
        // `rng() % 100000` is 0..99999, so ID spans -500..99499.
        t.field(1)->assignLong(long(rng() % 100000) - 500);
        // -100000..99999 divided by 100 gives -1000.00..999.99, two decimals that fit N(10,2).
        t.field(2)->assignDouble(double(int(rng() % 200000) - 100000) / 100);
        // One date in eight is blank (0); others fall in 1980..2024 with days capped at 28, so
        // every month is valid.
        t.field(3)->assignDate(
            rng() % 8 == 0 ? 0
                           : julianFromYmd(1980 + int(rng() % 45), 1 + int(rng() % 12), 1 + int(rng() % 28)));
        t.field(4)->assignLogical(rng() % 2);
        // In one call of three no memo is assigned. An appended record keeps the blank memo from
        // `blank()`, and an overwritten one keeps its old memo.
        if (rng() % 3)
            t.field(5)->assignMemo(QByteArray("memo\r\n") +
                                   QByteArray(int(rng() % 700), char('a' + rng() % 26)));
    };
    for (int op = 0; op < operations; ++op) {
        const int kind = int(rng() % 10);
        if (kind < 5 || t.recordCount() < 5) {
            ASSERT_EQ(t.appendStart(), 0);
            t.blank();
            fill();
            ASSERT_EQ(t.append(), 0);
        } else if (kind < 8) {
            // `1 + rng() % recordCount()` picks a record number in 1..recordCount.
            ASSERT_EQ(t.go(1 + rng() % t.recordCount()), 0);
            fill();
            ASSERT_EQ(t.flush(), 0);
        } else {
            ASSERT_EQ(t.go(1 + rng() % t.recordCount()), 0);
            // Kind 8 deletes and kind 9 recalls. Either may hit a record already in that state,
            // and 0 is still required.
            ASSERT_EQ(kind == 8 ? t.deleteRecord() : t.recall(), 0);
        }
    }
}

// Every record as dbfread reads it agrees with ours.
void expectDbfreadAgrees(Table& t)
{
    // Without dbfread the check returns quietly and the test passes on the other reader alone.
    const QString python = pythonWithDbfread();
    if (python.isEmpty())
        return;
    QTemporaryDir scratch;
    const auto r = run(python, {writeScript(scratch, "dump.py", kDbfreadScript), t.path()});
    ASSERT_TRUE(r && r->exitCode == 0) << (r ? r->err.constData() : "python did not start");
    // dbfread lists live records before deleted ones. The two queues are consumed in physical
    // order, using our deleted flag to choose the queue, which matches because each list keeps
    // physical order.
    std::vector<QJsonObject> live, gone;
    for (const QByteArray& line : r->out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        (o.value(QStringLiteral("_deleted")).toBool() ? gone : live).push_back(o);
    }
    ASSERT_EQ(live.size() + gone.size(), t.recordCount());
    std::size_t iLive = 0, iGone = 0;
    int mismatches = 0;
    for (std::uint32_t rec = 1; rec <= t.recordCount(); ++rec) {
        ASSERT_EQ(t.go(rec), 0);
        const QJsonObject& o = t.isDeleted() ? gone[iGone++] : live[iLive++];
        for (int i = 0; i < t.fieldCount(); ++i) {
            const QString diff = compareWithDbfread(*t.field(i), o.value(t.field(i)->name()));
            // `++mismatches < 10` reports only the first nine differences.
            if (!diff.isEmpty() && ++mismatches < 10)
                ADD_FAILURE() << "record " << rec << ": " << qPrintable(diff);
        }
    }
}

// Every record and every listed tag as Perl XBase reads them agree with ours.
void expectPerlAgrees(Table& t, const QStringList& tags)
{
    // Without Perl XBase the check returns quietly.
    const QString perl = perlWithXBase();
    if (perl.isEmpty())
        return;
    QTemporaryDir scratch;
    // The index path replaces the table path's last four characters, its extension, with `.cdx`.
    QStringList args = {writeScript(scratch, "dump.pl", kPerlScript), t.path(),
                        t.path().left(t.path().size() - 4) + QStringLiteral(".cdx")};
    args << tags;
    const auto r = run(perl, args);
    ASSERT_TRUE(r && r->exitCode == 0) << (r ? r->err.constData() : "perl did not start");
    std::uint32_t rec = 0;
    int mismatches = 0;
    int tagsSeen = 0;
    for (const QByteArray& line : r->out.split('\n')) {
        // `parts[0]` is `R`, `parts[1]` the deleted flag, and field i sits at `parts[i + 2]`.
        const QList<QByteArray> parts = line.split('|');
        if (line.startsWith("R|")) {
            ASSERT_EQ(t.go(++rec), 0);
            EXPECT_EQ(parts[1] == "1", t.isDeleted()) << rec;
            for (int i = 0; i < t.fieldCount(); ++i) {
                const QString theirs = unescapePerl(parts[i + 2]);
                Field& f = *t.field(i);
                QString ours;
                switch (f.type()) {
                case 'C':
                    // Perl drops trailing blanks; both sides are trimmed so padding never counts
                    // as a difference.
                    ours = QString::fromLatin1(f.raw()).trimmed();
                    break; // Perl chops blanks
                case 'N':
                    // Numbers compare as 15 significant digits, so stored `12.50` and Perl's
                    // `12.5` both become `12.5`.
                    ours = f.isBlank() ? QStringLiteral("<undef>") : QString::number(f.toDouble(), 'g', 15);
                    break;
                case 'D':
                    // A date with Julian day 0 is blank, which Perl returns as undef; otherwise
                    // the raw `YYYYMMDD` text is compared.
                    ours = f.julian() ? QString::fromLatin1(f.raw()) : QStringLiteral("<undef>");
                    break;
                case 'L':
                    ours = f.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                    break;
                default:
                    // The default branch covers the memo field; an empty memo is undef in Perl.
                    ours = f.memo().isEmpty() ? QStringLiteral("<undef>") : QString::fromLatin1(f.memo());
                    break;
                }
                // Perl's value is normalised the same way as ours, so formatting alone never
                // counts as a mismatch.
                const QString theirsNorm = f.type() == 'N' && theirs != QLatin1String("<undef>")
                                               ? QString::number(theirs.toDouble(), 'g', 15)
                                               : (f.type() == 'C' ? theirs.trimmed() : theirs);
                if (ours != theirsNorm && ++mismatches < 10)
                    ADD_FAILURE() << "record " << rec << " " << qPrintable(f.name()) << ": ours '"
                                  << qPrintable(ours) << "' perl '" << qPrintable(theirs) << "'";
            }
        } else if (line.startsWith("T ")) {
            const QList<QByteArray> words = line.split(' ');
            ++tagsSeen;
            // Perl printed the tag name after splitting off `:type`, so it is the bare name.
            Tag* tag = t.tag(QString::fromLatin1(words[1]));
            ASSERT_NE(tag, nullptr);
            std::vector<std::uint32_t> ours, theirs;
            ASSERT_TRUE(tag->records(ours));
            for (int i = 2; i < words.size(); ++i)
                theirs.push_back(words[i].toUInt());
            EXPECT_EQ(theirs, ours) << "tag " << words[1].constData();
        }
    }
    // Both counts catch output that stopped early: every record and every requested tag must have
    // appeared.
    EXPECT_EQ(rec, t.recordCount());
    EXPECT_EQ(tagsSeen, tags.size());
}

// Creates the table and five tags: three plain fields, an `UPPER(NAME)` expression, and AMTD, the
// only one made with the first flag set. AMTD is not in `kPerlTags`, so Perl never reads it.
// Returns `nullptr` only if the table cannot be created.
Table* makeTable(Engine& engine, const QString& path)
{
    Table* t = engine.create(path, kFields);
    if (!t)
        return nullptr;
    t->createTag({QStringLiteral("NAME"), "NAME", {}, false, false, false});
    t->createTag({QStringLiteral("ID"), "ID", {}, false, false, false});
    t->createTag({QStringLiteral("TGL"), "TGL", {}, false, false, false});
    t->createTag({QStringLiteral("UNAME"), "UPPER(NAME)", {}, false, false, false});
    t->createTag({QStringLiteral("AMTD"), "AMT", {}, true, false, false});
    return t;
}

// Perl needs the key type of expression tags; dates it reads as plain numbers (its date
// decoding needs a module Debian does not install with it).
const QStringList kPerlTags = {QStringLiteral("NAME"), QStringLiteral("ID"), QStringLiteral("TGL:N"),
                               QStringLiteral("UNAME:char")};

} // namespace

TEST(Oracles, OurTablesReadTheSameElsewhere)
{
    // The test is skipped only when both readers are missing; each check skips itself when its own
    // reader is absent.
    if (pythonWithDbfread().isEmpty() && perlWithXBase().isEmpty())
        GTEST_SKIP() << "neither python3-dbfread nor Perl XBase is installed";
    QTemporaryDir dir;
    Engine engine;
    Table* t = makeTable(engine, dir.filePath(QStringLiteral("fox")));
    ASSERT_NE(t, nullptr);
    // A fixed seed makes the 40 changes the same on every run.
    std::mt19937 rng(1);
    fillRandom(*t, rng, 40);
    // Flushed so that external readers see the last change on disk.
    ASSERT_EQ(t->flush(), 0);
    expectDbfreadAgrees(*t);
    expectPerlAgrees(*t, kPerlTags);

    // Visual FoxPro types and .NULL. (dbfread ignores _NullFlags: NULL reads as blank).
    Table* v = engine.create(dir.filePath(QStringLiteral("vfp")),
                             {{"NAME", 'C', 12, 0, true},
                              {"I", 'I'},
                              {"B", 'B', 8, 3},
                              {"T", 'T'},
                              {"Y", 'Y'},
                              {"D", 'D', 8, 0, true},
                              {"M", 'M'},
                              {"L", 'L'}},
                             TableFormat::VisualFoxPro);
    ASSERT_NE(v, nullptr);
    // NAME is `.NULL.` for i = 0, 4 and 8; the other names carry a Latin-1 character.
    for (int i = 0; i < 12; ++i) {
        v->appendStart();
        v->blank();
        if (i % 4 == 0)
            v->field(0)->assignNull();
        else
            v->field(0)->assign(QStringLiteral("Rp %1 é").arg(i));
        v->field(1)->assignLong(i * 1000 - 5000);
        v->field(2)->assignDouble(i / 3.0);
        // 3661 s is 1 h 1 min 1 s, so record i is at i:i:i on June 1 + i, 2015; e.g. i = 11 gives
        // 40271 s, 11:11:11 on June 12.
        v->field(3)->assignDateTime(julianFromYmd(2015, 6, 1 + i), (i * 3661) * 1000);
        v->field(4)->assignDouble(i * 12.3456);
        // D is blank for i divisible by 3.
        v->field(5)->assignDate(i % 3 ? julianFromYmd(1999, 12, 1 + i) : 0);
        // Only odd records get a memo, its line repeated i times.
        if (i % 2)
            v->field(6)->assignMemo(QStringLiteral("catatan %1\r\n").arg(i).repeated(i));
        v->field(7)->assignLogical(i % 3 == 1);
        ASSERT_EQ(v->append(), 0);
    }
    // Deleting record 3 gives dbfread one deleted record, which it lists last.
    ASSERT_EQ(v->go(3), 0);
    ASSERT_EQ(v->deleteRecord(), 0);
    expectDbfreadAgrees(*v);
}

TEST(Oracles, AfterAThousandChangesAndAPackEveryReaderAgrees)
{
    if (pythonWithDbfread().isEmpty() && perlWithXBase().isEmpty())
        GTEST_SKIP() << "neither python3-dbfread nor Perl XBase is installed";
    QTemporaryDir dir;
    Engine engine;
    Table* t = makeTable(engine, dir.filePath(QStringLiteral("churn")));
    ASSERT_NE(t, nullptr);
    std::mt19937 rng(20150630);
    fillRandom(*t, rng, 1000);
    // Pack removes deleted records and compressMemo rewrites the memo file; `inspect::check` must
    // find no problems before the readers run.
    ASSERT_EQ(t->pack(), 0);
    ASSERT_EQ(t->compressMemo(), 0);
    const QStringList problems = inspect::check(*t);
    ASSERT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    expectDbfreadAgrees(*t);
    expectPerlAgrees(*t, kPerlTags);
}

TEST(Oracles, AnIndexPerlUpdatedReadsBackHere)
{
    if (perlWithXBase().isEmpty())
        GTEST_SKIP() << "Perl XBase is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attach"));
    {
        Engine engine;
        Table* t = engine.create(path, {{"NAME", 'C', 20},
                                        {"ID", 'N', 8},
                                        {"AMT", 'N', 10, 2},
                                        {"TGL", 'D'},
                                        {"OK", 'L'},
                                        {"NOTE", 'C', 5}});
        ASSERT_NE(t, nullptr);
        const char* names[] = {"Kappa", "beta", "Delta", "alpha", "Omega", "Gamma"};
        for (int i = 0; i < 6; ++i) {
            // No `blank()` is called, so AMT, OK and NOTE keep whatever `appendStart` leaves.
            t->appendStart();
            t->field(0)->assign(QByteArrayView(names[i]));
            t->field(1)->assignLong(100 * (i + 1));
            t->field(3)->assignDate(julianFromYmd(2010 + i, 1, 1));
            ASSERT_EQ(t->append(), 0);
        }
        // The tags are built over six existing records, not added to as records arrive.
        ASSERT_NE(t->createTag({QStringLiteral("NAME"), "NAME", {}, false, false, false}), nullptr);
        ASSERT_NE(t->createTag({QStringLiteral("ID"), "ID", {}, false, false, false}), nullptr);
    }
    QTemporaryDir scratch;
    // Perl appends records 7 (Aardvark), 8 (Zebra) and 9 (Mmm), updating the .cdx through
    // `attach_index`.
    const auto r = run(perlWithXBase(), {writeScript(scratch, "append.pl", kPerlAppendScript),
                                         path + QStringLiteral(".dbf"), path + QStringLiteral(".cdx")});
    ASSERT_TRUE(r && r->exitCode == 0) << (r ? r->err.constData() : "perl did not start");

    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    // Six records of ours plus three of Perl's.
    ASSERT_EQ(t->recordCount(), 9u);
    const QStringList problems = inspect::check(*t);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    t->selectTag(t->tag(QStringLiteral("NAME")));
    EXPECT_EQ(t->seek(QByteArrayView("Aardvark")), 0);
    EXPECT_EQ(t->recordNumber(), 7u);
    EXPECT_EQ(t->seek(QByteArrayView("Mmm")), 0);
    EXPECT_EQ(t->recordNumber(), 9u);
    std::vector<QByteArray> names;
    // `top` and `skip` return 0 while positioned, so the loop ends at the first nonzero code. The
    // expected list puts capitals before lower case, plain byte order, since NAME is not
    // case-folded.
    for (int c = t->top(); c == 0; c = t->skip(1))
        names.push_back(t->field(0)->raw().trimmed());
    EXPECT_EQ(names, (std::vector<QByteArray>{"Aardvark", "Delta", "Gamma", "Kappa", "Mmm", "Omega", "Zebra",
                                              "alpha", "beta"}));
    t->selectTag(t->tag(QStringLiteral("ID")));
    // 999999 is Zebra, Perl's second append, hence record 8.
    EXPECT_EQ(t->seekNumber(999999), 0);
    EXPECT_EQ(t->recordNumber(), 8u);
    // And we can go on writing to it.
    t->appendStart();
    t->field(0)->assign(QByteArrayView("Beta2"));
    t->field(1)->assignLong(1);
    ASSERT_EQ(t->append(), 0);
    EXPECT_TRUE(inspect::check(*t).isEmpty());
}

// Wide keys in every order of arrival: the trees that the splits and the handing-on of entries
// build read the same in Perl XBase, key by key, and the table in dbfread.
TEST(Oracles, WideKeyTagsReadTheSameElsewhere)
{
    if (pythonWithDbfread().isEmpty() && perlWithXBase().isEmpty())
        GTEST_SKIP() << "neither python3-dbfread nor Perl XBase is installed";
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("wide")),
                             {{"NODEKEY", 'C', 180}, {"NAME", 'C', 240}, {"ID", 'N', 8}});
    ASSERT_NE(t, nullptr);
    // Keys of 180 and 240 bytes make few entries fit a node, forcing many splits.
    ASSERT_NE(t->createTag({QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", {}, false, false, false}), nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("NAME_TG"), "NAME", {}, false, false, false}), nullptr);
    std::mt19937 rng(13);
    for (int i = 0; i < 3000; ++i) {
        // Runs of ascending, equal and random keys, as favourites and saved searches make them.
        const int v = i < 1000 ? i : i < 1500 ? 777 : int(rng() % 100000);
        // For v = 42 the key starts `000042Child` (11 bytes), and the first pad byte is 'a' + (42
        // + 11) % 26 = 'b'.
        QByteArray key = QByteArray::number(v).rightJustified(6, '0') + "Child";
        // For v = 42 the name starts `99958 `, and the first pad byte is 'A' + (294 + 6) % 26 =
        // 'O'.
        QByteArray name = QByteArray::number(100000 - v) + ' ';
        while (key.size() < 180)
            key.append(char('a' + (v + key.size()) % 26));
        while (name.size() < 240)
            name.append(char('A' + (v * 7 + name.size()) % 26));
        ASSERT_EQ(t->appendStart(), 0);
        t->field(0)->assign(QByteArrayView(key));
        t->field(1)->assign(QByteArrayView(name));
        t->field(2)->assignLong(i);
        ASSERT_EQ(t->append(), 0) << i;
    }
    const QStringList problems = inspect::check(*t);
    ASSERT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    expectDbfreadAgrees(*t);
    // NKEY_TG is an expression tag, so Perl needs its `char` key type; NAME_TG is a plain field
    // and needs none.
    expectPerlAgrees(*t, {QStringLiteral("NKEY_TG:char"), QStringLiteral("NAME_TG")});
}
