#pragma once
// `frmLinks`: the modal list of a regulation's history, related or status regulations (number,
// date, type), with its navigation bar, the "i dari n" counter, "Buka Dokumen" and "Tutup". The
// list is `linkRecordList` (record numbers of DFRULE); the counter's total is the number of rows
// found. Opening a row (the button or a double click) closes the dialog and reports the row's ID.
#include "docview/cataloguegrid.h"

#include <QDialog>
#include <cstdint>

namespace commandbars {
class IconStore;
}

namespace regulations {

class FrmLinks : public QDialog
{
    Q_OBJECT
public:
    FrmLinks(const QString& caption, const commandbars::IconStore* icons, QWidget* owner);
    ~FrmLinks() override;

    docview::CatalogueGrid* grid() const { return m_grid; }
    // `OpenSelectedLink`: reports the selected row's ID and closes.
    void openSelected();

signals:
    void openRequested(std::int32_t regulationId);

private:
    void onRowChanged(int row);

    docview::CatalogueGrid* m_grid;
    std::int32_t m_selectedId = 0;
};

} // namespace regulations
