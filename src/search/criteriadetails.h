#pragma once
// The "Keterangan" box of a saved search (the save and history dialogs): its criteria, a row each.
#include "search/criteria.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace search {

struct CriteriaDetails
{
    QGroupBox* box = nullptr;
    QLineEdit* categories = nullptr;
    QLineEdit* types = nullptr;
    QLabel* dates = nullptr;
    QLabel* year = nullptr;
    QLabel* number = nullptr;
    QLineEdit* keyword = nullptr;
    QLabel* method = nullptr;
    QLabel* created = nullptr;

    // Shows `summary` and `createdText`; long texts read from their start and in full as tips.
    void show(const SearchSummary& summary, const QString& createdText);
    // Every row "-".
    void clear();
};
// The box and its rows. With `nameBox`, a read-only "Nama Berkas" row leads the box and its box is
// stored there.
CriteriaDetails MakeCriteriaDetails(QWidget* parent, QLineEdit** nameBox = nullptr);

} // namespace search
