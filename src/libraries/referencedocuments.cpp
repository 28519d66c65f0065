/*
 * Opens DFDOKLAIN through a table session, moves to one record by number and reads its trimmed
 * title and its RTF body; `ReferenceCaption` joins a product title and a document title with " -
 * ".
 */
#include "libraries/referencedocuments.h"

#include "common/tablecalls.h"

namespace libraries {

using namespace common;

namespace {
docview::FeatureTableSet referenceTablesSpec()
{
    // One record read straight by its number: no optimisation.
    docview::FeatureTableSet spec;
    spec.tables = {{docview::TableSlot::Main, docview::TableFolder::Database, "DFDOKLAIN"}};
    return spec;
}
} // namespace

ReferenceDocumentTable::ReferenceDocumentTable() : m_tables(referenceTablesSpec()) {}

bool ReferenceDocumentTable::open(ModDefinition& s, std::int32_t record, ReferenceDocumentText& document,
                                  ErrorInfo* failure)
{
    if (!m_tables.open(s, failure))
        return false;
    s.lastResult = d4top(s.mainTable);
    // A record number of 0 or less counts as missing without a move, and it overwrites the result
    // of going to the top.
    s.lastResult = record > 0 ? GoToRecord(s.mainTable, record) : -1;
    if (s.lastResult != 0) {
        // On failure `lastResult` takes the engine's error code, and the table is closed so the
        // next document opens afresh.
        s.lastResult = code4errorCode(s.codeEngine, 0);
        m_tables.close();
        return false;
    }
    FieldHandle title = d4field(s.mainTable, QStringLiteral("JUDULDOKUMEN"));
    FieldHandle body = d4field(s.mainTable, QStringLiteral("BODYDOKUMEN"));
    CodeBaseErrorPending(s.codeEngine);
    document.title = TrimTrailingBlanks(ReadFieldText(title));
    document.body = ReadMemoBytes(body, document.bodyReadable);
    return true;
}

QString ReferenceCaption(const QString& productTitle, const QString& title)
{
    return productTitle + QStringLiteral(" - ") + title;
}

} // namespace libraries
