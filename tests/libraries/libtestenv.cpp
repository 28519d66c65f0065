/*
 * Points the program-wide state at a temporary folder and writes sample library tables into it,
 * then undoes all of it when the environment goes. The constructor resets the mod definition,
 * starts the code engine and makes the database and settings folders the same temporary directory.
 * The destructor frees any main relation, undoes the engine and resets the state again. Each write
 * helper makes its own engine and fails the current test with the writer's error text. The free
 * helpers build sample rows whose bodies are one-paragraph RTF documents.
 */
#include "libtestenv.h"

#include "common/tablecalls.h"
#include "xbase/engine.h"

#include <gtest/gtest.h>

using namespace common;

LibTestEnv::LibTestEnv()
{
    // Reset first, so no relation, list or setting from an earlier test reaches this one.
    resetModDefinition();
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.productTitle = QStringLiteral("Vestara 6.0");
    // Both folders are one directory with a trailing separator, so the settings table and the
    // library tables lie side by side.
    s.databaseFolder = m_dir.path() + QLatin1Char('/');
    s.settingsFolder = m_dir.path() + QLatin1Char('/');
}

LibTestEnv::~LibTestEnv()
{
    ModDefinition& s = md();
    // The relation is freed before the engine is undone; a test that never opened tables leaves it
    // null and skips this.
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    code4initUndo(s.codeEngine);
    resetModDefinition();
}

void LibTestEnv::writeCourt(const std::vector<sampledata::CourtCategory>& categories,
                            const std::vector<sampledata::CourtDecision>& decisions)
{
    // Each writer gets its own engine, separate from md().codeEngine.
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteCourtTables(engine, folder(), categories, decisions);
    // ASSERT_FALSE in a void helper returns from the helper only; the calling test records the
    // failure and goes on.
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
    // Zero while the state holds no engine.
    return md().codeEngine ? int(md().codeEngine->tables().size()) : 0;
}

QByteArray OneParagraphRtf(const QString& text)
{
    // One Verdana font at 10 points (fs20 counts half-points). The text goes in unescaped after
    // toLatin1, and the markup is stored with it, which the news search tests rely on.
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
    // For example, nomor 7 and year 2010 give "PUT-7/PP/M.I/15/2012".
    d.number = QStringLiteral("PUT-%1/PP/M.I/15/%2").arg(nomor).arg(year + 2);
    d.body = OneParagraphRtf(text);
    // An empty subject becomes "Pokok sengketa <id>", so default subjects differ from decision to
    // decision.
    d.subject = subject.isEmpty() ? QStringLiteral("Pokok sengketa %1").arg(id) : subject;
    return d;
}

std::vector<sampledata::NewsClipping> SmallNewsArchive()
{
    // The lambda takes the source before the title, but NewsClipping takes the title before the
    // source.
    const auto clipping = [](int id, QDate date, const char* source, const char* title, const char* text) {
        return sampledata::NewsClipping{id, date, QString::fromLatin1(title), QString::fromLatin1(source),
                                        OneParagraphRtf(QString::fromLatin1(text))};
    };
    return {
        clipping(101, QDate(2010, 3, 5), "Kompas", "Tarif PPh turun   ", "Tarif pajak penghasilan turun"),
        clipping(102, QDate(2012, 1, 10), "Bisnis Indonesia", "PPN naik", "Pajak Pertambahan Nilai naik"),
        clipping(103, QDate(2009, 7, 1), "Kontan", "Restitusi", "restitusi PAJAK dipercepat"),
        clipping(104, QDate(2012, 1, 10), "Antara", "Amnesti", "tax amnesty"),
        clipping(105, QDate(2011, 5, 20), "Kompas", "e-Faktur", "e-Faktur wajib bagi pengusaha kena pajak"),
        clipping(106, QDate(2008, 2, 29), "Zaman", "Bea Meterai", "bea meterai")};
}

sampledata::LearningDocumentData SampleLearningDocument(int id, int category, int topic, const char* title,
                                                  const char* text)
{
    // Fields go in the order id, category, topic, title, body.
    return {id, category, topic, QString::fromLatin1(title), OneParagraphRtf(QString::fromLatin1(text))};
}

sampledata::LearningTreeRecord SampleTreeNode(int number, const char* key, const char* name, const char* folder,
                                            int level, int position, const char* parent, int document)
{
    return {number,
            QString::fromLatin1(key),
            QString::fromLatin1(name),
            QString::fromLatin1(folder),
            level,
            position,
            QString::fromLatin1(parent),
            document};
}
