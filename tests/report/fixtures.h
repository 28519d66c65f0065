#pragma once
// Rows and recordsets for the report tests: plausible regulations, treaties and rates.
#include "report/layout.h"
#include "report/recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace reporttest {

// The program folder's layouts (the source copy).
QString faceDir();

std::vector<QStringList> catalogueRows(int count);
std::vector<QStringList> treatyRows(int count);
std::vector<QStringList> rateRows(int count);

inline const QStringList kCatalogueFields{"NomorDokumen", "Tanggal", "Perihal"};
inline const QStringList kTreatyFields{"NamaNegara", "Status", "Signed", "Effective", "Perihal"};
inline const QStringList kRateFields{"Tanggal", "Jual", "Beli", "Tengah"};

// A layout from XML text; fails the test (and returns an empty layout) when it does not load.
report::ReportLayout layoutFrom(const QString& xml, const QString& name = QStringLiteral("Vestara"));

// The text of each page of a PDF file (pdftotext -layout); empty when pdftotext is missing.
QStringList pdfPages(const QString& pdfPath, bool* available = nullptr);

} // namespace reporttest
