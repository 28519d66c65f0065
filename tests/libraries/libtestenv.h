#pragma once
// A database folder with the library tables laid down by the sample writers (exactly the rows a
// test gives), a running engine, and the program-wide state pointed at them. Everything is
// closed and the state reset when the environment goes.
#include "common/state.h"
#include "common/yield.h"
#include "sampledb/libraries.h"
#include "sampledb/newslearning.h"
#include "sampledb/updatehistory.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>

class LibTestEnv
{
public:
    LibTestEnv();
    ~LibTestEnv();
    LibTestEnv(const LibTestEnv&) = delete;
    LibTestEnv& operator=(const LibTestEnv&) = delete;

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    void writeCourt(const std::vector<sampledata::CourtCategory>& categories,
                    const std::vector<sampledata::CourtDecision>& decisions);
    void writeArticles(const std::vector<sampledata::LibraryArticle>& articles);
    void writeReferences(const std::vector<sampledata::ReferenceDocument>& documents);
    // "Update/UPDHIST" holding `entries` in this record order.
    void writeUpdateHistory(const std::vector<sampledata::UpdateHistoryEntry>& entries);
    void writeNews(const std::vector<sampledata::NewsClipping>& clippings);
    void writeLearning(const sampledata::LearningBook& book);

    // Tables the engine has open now.
    int openTables() const;

private:
    QTemporaryDir m_dir;
};

// While it lives every yield of a walk runs the events, and `meanwhile` just before them: what a
// repaint or a click does while a scan yields.
class AtEveryYield
{
public:
    explicit AtEveryYield(std::function<void()> meanwhile)
        : m_interval(common::SetYieldInterval(0)), m_previous(common::SetYieldHook(std::move(meanwhile)))
    {
    }
    ~AtEveryYield()
    {
        common::SetYieldHook(std::move(m_previous));
        common::SetYieldInterval(m_interval);
    }
    AtEveryYield(const AtEveryYield&) = delete;
    AtEveryYield& operator=(const AtEveryYield&) = delete;

private:
    int m_interval;
    std::function<void()> m_previous;
};

// A decision whose body is a one-paragraph RTF document holding `text`.
sampledata::CourtDecision Decision(int id, int year, int category, int nomor, const QString& text,
                                   const QString& subject = {});
// A tiny RTF document of one paragraph.
QByteArray OneParagraphRtf(const QString& text);
// Six news clippings. Record order; newest first they are 2, 4 (same day, record order), 5, 1, 3,
// 6; the first and last dates are 29/02/2008 and 10/01/2012. "pajak" (any case) is in the bodies of
// 1, 2, 3 and 5; the first title ends in blanks ("Tarif PPh turun   ").
std::vector<sampledata::NewsClipping> SmallNewsArchive();

// An e-learning document whose body is a one-paragraph RTF document holding `text`.
sampledata::LearningDocumentData SampleLearningDocument(int id, int category, int topic, const char* title,
                                                  const char* text);
// A node of the e-learning tree (`document` 0: a folder).
sampledata::LearningTreeRecord SampleTreeNode(int number, const char* key, const char* name, const char* folder,
                                            int level, int position, const char* parent, int document);
