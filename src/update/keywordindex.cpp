/*
 * Opens the staging table of new regulations and a word index, checks that both carry the fields
 * the word builder needs, then reads the memo of each undeleted staging record into a
 * search::WordIndexBuilder and has that builder write the gathered words into the index. Progress
 * is reported once per record while gathering and once per written word while writing. Once both
 * tables are open, every exit closes both, and a failure comes back as an ErrorInfo carrying the
 * engine's text.
 */
#include "update/keywordindex.h"

#include "common/tablecalls.h"
#include "search/wordindexbuilder.h"
#include "update/reporter.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QFileInfo>

namespace update {

using common::ErrorInfo;
using common::makeError;

namespace {

// Leading blanks, CR, LF and tabs are skipped first, so a memo beginning " \r\n{\rtf1" counts as
// RTF; an empty or all-blank memo leaves an empty slice and is treated as plain text.
bool isRtf(const QByteArray& memo)
{
    qsizetype i = 0;
    while (i < memo.size() && (memo[i] == ' ' || memo[i] == '\r' || memo[i] == '\n' || memo[i] == '\t'))
        ++i;
    return memo.mid(i, 5) == "{\\rtf";
}

} // namespace

ErrorInfo BuildKeywordIndex(xbase::Engine& engine, const QString& stagingPath, const QString& indexTablePath,
                            const QString& sourceFieldName, const QString& idFieldName, Reporter& reporter,
                            const QString& indexName)
{
    // With no indexName the message name is the path's base name: a path ending in LISTHAL.dbf
    // gives LISTHAL.
    const QString name = indexName.isEmpty() ? QFileInfo(indexTablePath).completeBaseName() : indexName;
    // The index may be a hidden working copy: the engine's texts name it as the user knows it.
    const auto engineText = [&] {
        // The whole file name, extension included, is swapped case-insensitively, so an engine
        // text naming a working copy's file names `name` instead.
        return engine.errorText().replace(QFileInfo(indexTablePath).fileName(), name, Qt::CaseInsensitive);
    };
    engine.resetErrorCode();
    xbase::Table* staging = engine.open(stagingPath);
    if (!staging)
        return makeError(common::err::TableOpen, QStringLiteral("Tabel regulasi baru tidak dapat dibuka (%1).")
                                                      .arg(engine.errorText()));
    xbase::Table* index = engine.open(indexTablePath);
    if (!index) {
        const QString why = engineText();
        // The index did not open and closeBoth does not exist yet, so the staging table is closed
        // on its own here.
        engine.close(staging);
        return makeError(common::err::TableOpen, QStringLiteral("Tabel %1 tidak dapat dibuka (%2).").arg(name, why));
    }
    // Both closes always run, even when the first fails; the staging table's negative code wins
    // over the index's.
    const auto closeBoth = [&] {
        const int a = engine.close(staging);
        const int b = engine.close(index);
        return a < 0 ? a : b;
    };
    // Field-name errors are silenced so a missing field simply yields null; the old setting is
    // restored before any return below.
    const int oldFieldErrors = engine.setReportFieldNameErrors(false);
    xbase::Field* id = common::d4field(staging, QStringLiteral("ID"));
    xbase::Field* source = common::d4field(staging, sourceFieldName);
    const bool indexFields = common::d4field(index, idFieldName) && common::d4field(index, QStringLiteral("WORD")) &&
                             common::d4field(index, QStringLiteral("LIST")) &&
                             common::d4field(index, QStringLiteral("COUNTJUMLAHKATA"));
    engine.setReportFieldNameErrors(oldFieldErrors);
    // When both tables are wrong, the message about the index fields is the one given.
    if (!id || !source || !source->isMemo() || !indexFields) {
        closeBoth();
        return makeError(common::err::TableLayout,
                         !indexFields ? QStringLiteral("Tabel %1 tidak memuat kolom %2, COUNTJUMLAHKATA, WORD dan LIST.")
                                            .arg(name, idFieldName)
                                      : QStringLiteral("Tabel regulasi baru tidak memuat kolom ID dan memo %1.")
                                            .arg(sourceFieldName));
    }

    // Gathering: the words of every record, each word once per record.
    reporter.status(QStringLiteral("Proses Pembuatan Keyword ..."));
    // The range counts deleted records too, because the loop counts every record it passes, so the
    // bar reaches its end.
    reporter.progressRange(int(staging->recordCount()));
    search::WordIndexBuilder words;
    int records = 0;
    int rc = staging->top();
    for (; rc == 0; rc = staging->skip(1)) {
        reporter.yield();
        if (!staging->isDeleted()) {
            const QByteArray memo = source->memo();
            // The ID is cut to 32 bits to serve as the builder's record number.
            const auto n = std::int32_t(id->toLong());
            if (isRtf(memo))
                words.addRtfRecord(n, memo);
            else
                words.addRecord(n, memo);
        }
        ++records;
        reporter.counter(QStringLiteral("%1 record(s) filtered").arg(records));
        reporter.progressValue(records);
    }
    // Zero keeps the walk going and a positive code ends it normally; only a negative code is a
    // read failure.
    if (rc < 0) {
        const QString why = engine.errorText();
        closeBoth();
        return makeError(common::err::TableOpen, QStringLiteral("Tabel regulasi baru tidak dapat dibaca (%1).").arg(why));
    }

    // Writing: one seek per distinct word.
    reporter.status(QStringLiteral("Memasukan Keyword ke dalam database ..."));
    // At least 1, so the range is never zero when no words were gathered.
    reporter.progressRange(std::max(1, words.wordCount()));
    const int written = words.write(*index, idFieldName, [&](int done) {
        reporter.yield();
        reporter.counter(QStringLiteral("%1 record(s) inserted to database").arg(done));
        reporter.progressValue(done);
    });
    // Taken before the closes, so the message carries the text as the write left it.
    const QString why = engineText();
    const int closed = closeBoth();
    reporter.counter(QString());
    // An ErrorWrite from either the write or a close becomes DeviceIo; any other failure becomes
    // TableWrite.
    if (written < 0 || closed < 0)
        return makeError(written == xbase::rc::ErrorWrite || closed == xbase::rc::ErrorWrite ? common::err::DeviceIo
                                                                                             : common::err::TableWrite,
                         QStringLiteral("Kata kunci tidak dapat ditulis ke tabel %1 (%2).").arg(name, why));
    reporter.returnFocus();
    return {};
}

} // namespace update
