#pragma once
// The reference documents (consolidated laws, treaty and tax resumes, address and code lists, the
// disclaimer): one record of DFDOKLAIN each, addressed by its record number, which the main
// window's commands choose (`otherDocumentRecord`).
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace libraries {

struct ReferenceDocumentText
{
    QString title;            // JUDULDOKUMEN without trailing blanks (leading blanks stay)
    QByteArray body;          // BODYDOKUMEN as stored (RTF)
    bool bodyReadable = true; // false: the memo file could not give the body
};

// Holds DFDOKLAIN open as `mainTable` while its window shows a document.
class ReferenceDocumentTable
{
public:
    ReferenceDocumentTable();

    // Opens DFDOKLAIN and goes to `record`. False when the table cannot be opened (`failure` then
    // names it) or holds no such record (`failure` stays empty: nothing is said); the table is
    // closed again then, so a later document opens as usual.
    bool open(common::ModDefinition& state, std::int32_t record, ReferenceDocumentText& document,
              common::ErrorInfo* failure = nullptr);
    // Closes every table (nothing when nothing is open).
    void close() { m_tables.close(); }
    bool isOpen() const { return m_tables.isOpen(); }

private:
    docview::TableSession m_tables;
};

// The window's caption: productTitle & " - " & the title.
QString ReferenceCaption(const QString& productTitle, const QString& title);

} // namespace libraries
