#include "regtestenv.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "regulations/services.h"
#include "sampledb/sampledata.h"
#include "shell/themedicons.h"
#include "shell/themes.h"
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vestara;

FakeHost::FakeHost()
{
    const QString program = testsupport::binDir();
    shell::LoadThemedIconStore(m_icons, JoinPath(program, QStringLiteral("Icons/IM2")),
                               JoinPath(program, QStringLiteral("Icons/IM2-dark")),
                               shell::IconBackground::Panel);
    shell::setMainWindowHost(this);
}

FakeHost::~FakeHost()
{
    shell::setMainWindowHost(nullptr);
}

void FakeHost::setLoadingProgress(int percent)
{
    progress = percent;
    maxProgress = std::max(maxProgress, percent);
    progressSeen.push_back(percent);
}

void FakeHost::showFeatureWindow(QWidget* featureWindow)
{
    shown = featureWindow;
    featureWindow->show();
    progress = 0;
    panelVisible = false;
    m_window.hide();
}

QIcon FakeHost::treeImage(const QString& key) const
{
    const QString path =
        ResolvePath(JoinPath(testsupport::binDir(), QStringLiteral("Icons/Tree/%1.svg").arg(key)));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QByteArray PlainRtf(const QString& text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\pard\\f0\\fs20 ";
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += "\\par\r\n";
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += '\\' + c.toLatin1();
        else
            out += c.toLatin1();
    }
    out += "\\par}";
    return out;
}

RegTestEnv::RegTestEnv()
{
    settings = m_dir.filePath(QStringLiteral("Vestara 6.0")) + QLatin1Char('/');
    database = settings + QStringLiteral("Table/");
    QDir().mkpath(database);
}

RegTestEnv::~RegTestEnv()
{
    ModDefinition& s = md();
    if (s.codeEngine)
        code4initUndo(s.codeEngine);
    resetModDefinition();
    regulations::resetServices();
}

void RegTestEnv::buildSample(int regulations, std::uint64_t seed)
{
    sampledata::Options o;
    o.regulations = regulations;
    o.seed = seed;
    const ErrorInfo e = sampledata::BuildSampleDatabase(settings, database, o);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

namespace {
xbase::FieldInfo fd(const char* name, char type, int width = 0)
{
    xbase::FieldInfo f;
    f.name = name;
    f.type = type;
    f.width = width;
    return f;
}
} // namespace

void RegTestEnv::writeFavorites(const QString& folder, const std::vector<TinyFavorite>& rows,
                                const QString& name, bool candidateKey)
{
    xbase::Engine engine;
    xbase::Table* t =
        engine.create(JoinPath(folder, name + QStringLiteral(".dbf")),
                      {fd("NOURUT", 'N', 10), fd("NODEKEY", 'C', 180), fd("NODENAME", 'C', 165),
                       fd("ASFOLDER", 'L'), fd("NODELEVEL", 'N', 5), fd("POSITION", 'N', 5),
                       fd("PARENTKEY", 'C', 180), fd("DOCUMENT", 'N', 10), fd("WAKTUPEMBU", 'T')},
                      xbase::TableFormat::VisualFoxPro);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    for (const TinyFavorite& r : rows) {
        ASSERT_EQ(t->appendStart(), 0);
        t->blank();
        t->field(u"NOURUT")->assignLong(r.nourut);
        t->field(u"NODEKEY")->assign(QStringView(r.key));
        t->field(u"NODENAME")->assign(QStringView(r.name));
        t->field(u"ASFOLDER")->assign(QStringView(r.asFolder));
        t->field(u"NODELEVEL")->assignLong(r.level);
        t->field(u"POSITION")->assignLong(r.position);
        t->field(u"PARENTKEY")->assign(QStringView(r.parentKey));
        t->field(u"DOCUMENT")->assignLong(r.document);
        t->field(u"WAKTUPEMBU")->assignDateTime(QByteArrayView("2015060109:00:00"));
        ASSERT_EQ(t->append(), 0);
    }
    xbase::TagInfo tag;
    tag.name = QStringLiteral("NKEY_TG");
    tag.key = "UPPER(NODEKEY)";
    tag.candidate = candidateKey;
    ASSERT_NE(t->createTag(tag), nullptr) << qPrintable(engine.errorText());
    engine.close(t);
}

void RegTestEnv::buildTiny(const std::vector<TinyRegulation>& rules,
                           const std::vector<std::tuple<int, int, QByteArray>>& attachments,
                           const std::vector<TinyFavorite>& favorites, bool candidateFavoriteKey)
{
    xbase::Engine engine;
    {
        xbase::Table* t = engine.create(JoinPath(database, QStringLiteral("LISTJENIS.dbf")),
                                        {fd("IDJENIS", 'N', 5), fd("DESC", 'C', 100), fd("DOKPAJAK", 'N', 1),
                                         fd("DOKBC", 'N', 1), fd("DOKTAMBAH", 'N', 1)});
        ASSERT_NE(t, nullptr);
        const char* names[] = {"Undang-Undang", "Peraturan Menteri Keuangan", "Surat Edaran"};
        // The families a type belongs to: laws everywhere, finance-minister regulations in tax and
        // customs, circulars in tax only.
        const int families[3][3] = {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            t->appendStart();
            t->blank();
            t->field(u"IDJENIS")->assignLong(i + 1);
            t->field(u"DESC")->assign(QByteArrayView(names[i]));
            t->field(u"DOKPAJAK")->assignLong(families[i][0]);
            t->field(u"DOKBC")->assignLong(families[i][1]);
            t->field(u"DOKTAMBAH")->assignLong(families[i][2]);
            t->append();
        }
        xbase::TagInfo tag;
        tag.name = QStringLiteral("IDJNS_TG");
        tag.key = "IDJENIS";
        ASSERT_NE(t->createTag(tag), nullptr);
        engine.close(t);
    }
    {
        xbase::Table* t = engine.create(
            JoinPath(database, QStringLiteral("DFRULE.dbf")),
            {fd("ID", 'N', 10), fd("NOMORDOKUM", 'C', 60), fd("TGL", 'D'), fd("TAHUN", 'N', 4),
             fd("NOMOR", 'N', 10), fd("IDJENIS", 'N', 5), fd("PERIHALSHO", 'C', 254), fd("BODYDOKUME", 'M'),
             fd("REGSTATUS", 'N', 2), fd("LAMP", 'C', 100), fd("STATUSLAMP", 'N', 2), fd("HISTORY", 'M'),
             fd("STATUSLIST", 'M'), fd("LINKLIST", 'M'), fd("HYPERLINK", 'M'), fd("DOKPAJAK", 'N', 1),
             fd("DOKBC", 'N', 1), fd("DOKTAMBAH", 'N', 1)});
        ASSERT_NE(t, nullptr);
        for (const TinyRegulation& r : rules) {
            t->appendStart();
            t->blank();
            t->field(u"ID")->assignLong(r.id);
            t->field(u"NOMORDOKUM")->assign(QStringView(r.number));
            t->field(u"TGL")->assignDateText(r.date.toString(QStringLiteral("yyyyMMdd")).toLatin1());
            t->field(u"TAHUN")->assignLong(r.date.year());
            t->field(u"NOMOR")->assignLong(r.nomor);
            t->field(u"IDJENIS")->assignLong(r.type);
            t->field(u"PERIHALSHO")->assign(QStringView(r.subject));
            t->field(u"BODYDOKUME")
                ->assignMemo(r.body.isEmpty() ? QByteArrayView(PlainRtf(r.number)) : QByteArrayView(r.body));
            t->field(u"REGSTATUS")->assignLong(r.regStatus);
            t->field(u"LAMP")->assign(QStringView(r.lamp));
            t->field(u"STATUSLAMP")->assignLong(r.statusLamp);
            t->field(u"HISTORY")->assignMemo(QStringView(r.history));
            t->field(u"STATUSLIST")->assignMemo(QStringView(r.statusList));
            t->field(u"LINKLIST")->assignMemo(QStringView(r.linkList));
            t->field(u"HYPERLINK")->assignMemo(QStringView(r.hyperlink));
            t->field(u"DOKPAJAK")->assignLong(r.pajak ? 1 : 0);
            t->field(u"DOKBC")->assignLong(r.bc ? 1 : 0);
            t->field(u"DOKTAMBAH")->assignLong(r.tambah ? 1 : 0);
            ASSERT_EQ(t->append(), 0);
        }
        xbase::TagInfo tag;
        tag.name = QStringLiteral("ID_TG");
        tag.key = "ID";
        ASSERT_NE(t->createTag(tag), nullptr);
        engine.close(t);
    }
    {
        xbase::Table* t =
            engine.create(JoinPath(database, QStringLiteral("DFLAMP.dbf")),
                          {fd("IDLAMP", 'N', 10), fd("IDPERATURA", 'N', 10), fd("DATALAMPPE", 'M')});
        ASSERT_NE(t, nullptr);
        for (const auto& [id, regulation, text] : attachments) {
            t->appendStart();
            t->blank();
            t->field(u"IDLAMP")->assignLong(id);
            t->field(u"IDPERATURA")->assignLong(regulation);
            t->field(u"DATALAMPPE")->assignMemo(QByteArrayView(text));
            t->append();
        }
        engine.close(t);
    }
    std::vector<TinyFavorite> fav = favorites;
    if (fav.empty())
        fav.push_back({1, QStringLiteral("Main"), QStringLiteral("Favorites"), QStringLiteral("T"), 0, 0,
                       QString(), 0});
    writeFavorites(settings, fav, QStringLiteral("FAVORITE"), candidateFavoriteKey);
    const ErrorInfo e = shell::CreateSettingTable(&engine, settings);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void RegTestEnv::start(const QString& family)
{
    resetModDefinition();
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.settingsFolder = settings;
    s.databaseFolder = database;
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.userName = QStringLiteral("Budi Santoso");
    s.documentFamily = family;
}
