#pragma once
// A sample database of a few hundred regulations, opened the way the regulation window opens a
// family (DFRULE with LISTJENIS joined on IDJENIS, FAVORITE with its relation, the family's list
// newest first), with the expected answers computed from the generator's own catalogue.
#include "common/state.h"
#include "sampledb/sampledata.h"
#include "support/standinhost.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace searchtest {

// The generated catalogue and folders of one sample database.
struct SampleDb
{
    QTemporaryDir dir;
    QString settings; // with "/"
    QString database; // with "/"
    sampledata::SampleData data;
};

// Built once per test process (each test runs in a process of its own under ctest).
SampleDb& sample();

// Opens the family's tables into md() (engine, relations, list newest first) and closes them.
class OpenFamily
{
public:
    explicit OpenFamily(const QString& family);
    ~OpenFamily();
    OpenFamily(const OpenFamily&) = delete;
    OpenFamily& operator=(const OpenFamily&) = delete;
};

// The regulation IDs of the listed records, in list order.
std::vector<std::int32_t> IdsOfRecords(const std::vector<std::int32_t>& records);
// The record number of a regulation ID (0 when it is not in DFRULE).
std::int32_t RecordOfId(std::int32_t id);

// The expected answer: the family's regulations passing `keep`, newest first (equal dates in
// record order, which is ID order in the sample).
std::vector<std::int32_t> Expected(const QString& family,
                                   const std::function<bool(const sampledata::Regulation&)>& keep);
bool InFamily(const sampledata::Regulation& r, const QString& family);

// The text a reader sees of a regulation's body or title, and its words as the index forms them
// (upper case, split at blanks and punctuation).
QString BodyText(const sampledata::Regulation& r);
QString TitleText(const sampledata::Regulation& r);
bool HasWord(const QString& text, const QString& word);

// Removes the sample's word-position stores and forgets them, so that a phrase search reads
// the bodies (tests of the scan's progress and Stop).
void WithoutPhraseStores();

// A fresh settings folder (copies of the sample's settings tables) for tests that write them.
QString FreshSettingsFolder(QTemporaryDir& into);

} // namespace searchtest
