#pragma once
// The questions every search dialog asks alike (`ReportNotFound`, `ConfirmStopSearch`), through
// the program's message helper so tests script the answers.
#include <QString>

#include <cstdint>

class QWidget;

namespace search {

// The two questions' texts, for a dialog that asks them its own way.
QString NotFoundQuestion();
QString StopSearchQuestion(std::int64_t hitsSoFar);

// A search found nothing: "Dokumen yang Anda cari tidak ditemukan." and "Apakah Anda ingin
// melanjutkan pencarian ?" (Yes and No, question icon, title "Hasil Pencarian"). True for Yes: the
// dialog stays open for another try; No: the owner's whole list comes back and the dialog closes.
bool ReportNotFound(QWidget* parent);

// The Stop button while a scan runs: "Ada n dokumen yang ditemukan dalam pencarian ini. " and
// "Apakah Anda ingin menghentikan pencarian ini ?" (Yes and No, question icon, title
// "Konfirmasi"). True for Yes: the scan ends, keeping its hits.
bool ConfirmStopSearch(int hitsSoFar, QWidget* parent);

} // namespace search
