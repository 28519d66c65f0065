#pragma once
// One regulation as the document views show it: what is read from the current DFRULE record and
// its joined LISTJENIS record, copied so that later moves of the table change nothing shown.
#include "common/state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace regulations {

struct RegulationSnapshot
{
    bool found = false; // a record was current (false: nothing to show)
    std::int32_t id = 0;
    QString number;              // NOMORDOKUMEN, right-trimmed (`shownNumber`)
    QString typeName;            // LISTJENIS DESC, right-trimmed (`shownTypeName`)
    QByteArray body;             // BODYDOKUMEN, RTF
    bool bodyUnreadable = false; // the memo file could not give the body (damaged)
    int statusCode = 0;          // REGSTATUS
    QString attachmentName;      // LAMP, right-trimmed
    int attachmentKind = 0;      // STATUSLAMP
    QString history;             // the memos as stored
    QString statusList;
    QString linkList;
    QString hyperlink;

    bool attachmentAvailable() const { return attachmentKind != 0; }
    bool statusNoticeShown() const { return statusCode != 0; }
    bool historyAvailable() const { return !history.trimmed().isEmpty(); }
    bool linksAvailable() const { return !hyperlink.trimmed().isEmpty(); }
    // "Daftar Peraturan Terkait" lists LINKLIST, so it is offered when LINKLIST names something.
    bool relatedAvailable() const { return !linkList.trimmed().isEmpty(); }
    // `shownTypeName` & " Nomor " & `shownNumber`: captions, the comparison title.
    QString title() const { return typeName + QStringLiteral(" Nomor ") + number; }
};

// What the document area says in place of a body the memo file could not give.
QString UnreadableBodyText();

// The field handles of DFRULE and LISTJENIS, taken once per window.
class RegulationFields
{
public:
    RegulationFields() = default;
    RegulationFields(common::TableHandle rules, common::TableHandle types);

    // The current records as they stand (the caller positioned both tables).
    RegulationSnapshot read() const;
    bool valid() const { return m_id != nullptr; }

private:
    common::FieldHandle m_id = nullptr;
    common::FieldHandle m_number = nullptr;
    common::FieldHandle m_body = nullptr;
    common::FieldHandle m_status = nullptr;
    common::FieldHandle m_lamp = nullptr;
    common::FieldHandle m_statusLamp = nullptr;
    common::FieldHandle m_history = nullptr;
    common::FieldHandle m_statusList = nullptr;
    common::FieldHandle m_linkList = nullptr;
    common::FieldHandle m_hyperlink = nullptr;
    common::FieldHandle m_desc = nullptr;
};

// Makes the regulation with this ID current in `mainTable` and positions `mainRelation`'s slaves
// (through the tag "ID_TG" when the table has it, else through a relation query). False when no
// regulation carries the ID; the tables then stand where they stood.
bool GoToRegulation(common::ModDefinition& state, std::int32_t id);

// Reads the regulation with this ID; `found` is false when none carries it.
RegulationSnapshot ReadRegulation(common::ModDefinition& state, const RegulationFields& fields,
                                  std::int32_t id);

} // namespace regulations
