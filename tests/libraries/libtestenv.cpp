#include "libtestenv.h"

#include "common/tablecalls.h"
#include "xbase/engine.h"

#include <gtest/gtest.h>

using namespace vestara;

LibTestEnv::LibTestEnv()
{
    resetModDefinition();
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.databaseFolder = m_dir.path() + QLatin1Char('/');
    s.settingsFolder = m_dir.path() + QLatin1Char('/');
}

LibTestEnv::~LibTestEnv()
{
    ModDefinition& s = md();
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    code4initUndo(s.codeEngine);
    resetModDefinition();
}

void LibTestEnv::writeCourt(const std::vector<sampledata::CourtCategory>& categories,
                            const std::vector<sampledata::CourtDecision>& decisions)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteCourtTables(engine, folder(), categories, decisions);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void LibTestEnv::writeArticles(const std::vector<sampledata::LibraryArticle>& articles)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteArticleTable(engine, folder(), articles);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void LibTestEnv::writeReferences(const std::vector<sampledata::ReferenceDocument>& documents)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteReferenceTable(engine, folder(), documents);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void LibTestEnv::writeUpdateHistory(const std::vector<sampledata::UpdateHistoryEntry>& entries)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteUpdateHistory(engine, folder(), entries);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void LibTestEnv::writeNews(const std::vector<sampledata::NewsClipping>& clippings)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteNewsTable(engine, folder(), clippings);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

void LibTestEnv::writeLearning(const sampledata::LearningBook& book)
{
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteLearningTables(engine, folder(), book);
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
}

int LibTestEnv::openTables() const
{
    return md().codeEngine ? int(md().codeEngine->tables().size()) : 0;
}

QByteArray OneParagraphRtf(const QString& text)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\pard\\f0\\fs20 " +
           text.toLatin1() + "\\par}";
}

sampledata::CourtDecision Decision(int id, int year, int category, int nomor, const QString& text,
                                   const QString& subject)
{
    sampledata::CourtDecision d;
    d.id = id;
    d.year = year;
    d.category = category;
    d.nomor = nomor;
    d.number = QStringLiteral("PUT-%1/PP/M.I/15/%2").arg(nomor).arg(year + 2);
    d.body = OneParagraphRtf(text);
    d.subject = subject.isEmpty() ? QStringLiteral("Pokok sengketa %1").arg(id) : subject;
    return d;
}
