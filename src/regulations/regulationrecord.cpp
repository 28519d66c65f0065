/*
 * Reads one regulation into a snapshot. RegulationFields takes the field handles once.
 * GoToRegulation moves the main table to an ID, through the ID_TG tag or a relation query, and
 * realigns mainRelation's slaves. ReadRegulation combines the two and refuses a record whose ID is
 * not the one asked for.
 */
#include "regulations/regulationrecord.h"

#include "common/tablecalls.h"
#include "regulations/catalogue.h"
#include "xbase/table.h"
#include "xbase/tag.h"

namespace regulations {

using namespace common;

RegulationFields::RegulationFields(TableHandle rules, TableHandle types)
{
    // A null table leaves its handles null. With m_id null, read() returns a snapshot whose found
    // is false.
    if (rules) {
        auto f = [rules](const char* name) { return d4field(rules, QLatin1String(name)); };
        m_id = f("ID");
        m_number = f("NOMORDOKUMEN");
        m_body = f("BODYDOKUMEN");
        m_status = f("REGSTATUS");
        m_lamp = f("LAMP");
        m_statusLamp = f("STATUSLAMP");
        m_history = f("HISTORY");
        m_statusList = f("STATUSLIST");
        m_linkList = f("LINKLIST");
        m_hyperlink = f("HYPERLINK");
    }
    if (types)
        m_desc = d4field(types, QStringLiteral("DESC"));
}

QString UnreadableBodyText()
{
    return QStringLiteral("Isi dokumen ini tidak dapat dibaca karena berkas memo DFRULE (DFRULE.fpt) rusak.\n"
                          "Pasang ulang database Vestara untuk memperbaikinya.");
}

RegulationSnapshot RegulationFields::read() const
{
    RegulationSnapshot s;
    if (!m_id)
        return s;
    s.found = true;
    s.id = f4long(m_id);
    s.number = TrimRight(ReadFieldText(m_number));
    s.typeName = TrimRight(ReadFieldText(m_desc));
    // ReadMemoBytes reports through `readable`. When it is false, the views show
    // UnreadableBodyText in place of the body.
    bool readable = true;
    s.body = ReadMemoBytes(m_body, readable);
    s.bodyUnreadable = !readable;
    // Both codes are narrowed to 16 bits before being stored in the int fields.
    s.statusCode = std::int16_t(f4int(m_status));
    s.attachmentName = TrimRight(ReadFieldText(m_lamp));
    s.attachmentKind = std::int16_t(f4int(m_statusLamp));
    s.history = ReadMemoText(m_history);
    s.statusList = ReadMemoText(m_statusList);
    s.linkList = ReadMemoText(m_linkList);
    s.hyperlink = ReadMemoText(m_hyperlink);
    return s;
}

bool GoToRegulation(ModDefinition& s, std::int32_t id)
{
    if (!s.mainTable)
        return false;
    // Zero stands for "not found" in both lookups below.
    std::uint32_t record = 0;
    if (xbase::Tag* tag = s.mainTable->tag(u"ID_TG")) {
        // The tag's own cursor: the table moves only to the record found.
        if (tag->seekNumber(double(id)) == 0)
            record = tag->recordNumber();
    }
    // Without the tag (or with a tag on another key form) a query finds it.
    if (record == 0) {
        RelationHandle r = relate4init(s.mainTable);
        if (!r) {
            CodeBaseErrorPending(s.codeEngine);
            return false;
        }
        // The query is built from an integer literal, not from any stored text.
        relate4querySet(r, QStringLiteral("ID=") + IntegerLiteral(id));
        if (relate4top(r) == 0)
            record = d4recNoLow(s.mainTable);
        relate4freeVB(r, 0);
    }
    CodeBaseErrorPending(s.codeEngine);
    // A nonzero return from GoToRecord counts as failure, the same as no record found.
    if (record == 0 || GoToRecord(s.mainTable, std::int32_t(record)) != 0) {
        CodeBaseErrorPending(s.codeEngine);
        return false;
    }
    // Realigns the slaves, so the joined LISTJENIS fields match the new record.
    if (s.mainRelation)
        relate4doAll(s.mainRelation);
    return true;
}

RegulationSnapshot ReadRegulation(ModDefinition& s, const RegulationFields& fields, std::int32_t id)
{
    if (!GoToRegulation(s, id))
        return {};
    RegulationSnapshot snap = fields.read();
    // A tag may be stale or hold a twin key; what is shown must carry the asked ID.
    if (snap.id != id)
        return {};
    return snap;
}

} // namespace regulations
