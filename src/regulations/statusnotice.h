#pragma once
// The status notice shown above a regulation that was revoked, replaced, amended or corrected
// (REGSTATUS 1-9): its markup for the markup label, with the link "Klik di sini" that opens the
// status list, and the short status of status pane 1501.
#include <QString>

namespace regulations {

// The notice's sentence for a status code; empty for 0 and for codes outside 1-9.
QString StatusSentence(int statusCode, const QString& typeName, const QString& number);
// The whole markup: the "PERHATIAN :" strip over the cream box with the bold sentence.
QString StatusNoticeMarkup(int statusCode, const QString& typeName, const QString& number);
// "-" for 0 (and codes outside 1-9), otherwise the short form of the notice.
QString StatusText(int statusCode);
// The Click handler the notice's link names.
inline constexpr char kHyperClick[] = "HyperClick";

} // namespace regulations
