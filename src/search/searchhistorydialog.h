#pragma once
// `frmSearchHistory` ("Riwayat Pencarian"): the saved search results of the open family, one row at
// a time; reopening one as the catalogue, deleting one or all listed rows, backup and restore.
#include "search/criteriadetails.h"
#include "search/savedresults.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace search {

class SearchHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SearchHistoryDialog(QWidget* owner);
    ~SearchHistoryDialog() override;

    // Opens SAVELIST; false (with `formLoadFailed` set, after saying why) when it cannot.
    bool load();
    bool listChanged() const { return m_listChanged; }
    bool busy() const { return m_busy; }

    void showFirst();
    void showPrevious();
    void showNext();
    void showLast();
    void openSaved();      // Buka
    void deleteSaved();    // Hapus
    void clearHistory();   // Hapus Semua
    void backupHistory();  // Backup
    void restoreHistory(); // Restore

    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* categoriesBox() const { return m_details.categories; }
    QLineEdit* typesBox() const { return m_details.types; }
    QLabel* datesLabel() const { return m_details.dates; }
    QLabel* yearLabel() const { return m_details.year; }
    QLabel* numberLabel() const { return m_details.number; }
    QLineEdit* keywordBox() const { return m_details.keyword; }
    QLabel* methodLabel() const { return m_details.method; }
    QLabel* createdLabel() const { return m_details.created; }
    QLineEdit* positionBox() const { return m_info; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* backupButton() const { return m_backup; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* closeButton() const { return m_close; }
    QToolButton* lastButton() const { return m_last; }
    QTabWidget* tabs() const { return m_tabs; }
    shell::HintPanel* hintPanel() const { return m_hints; }
    shell::HintToggleButton* hintToggle() const { return m_toggle; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The backup table to write or the table to restore from; empty when cancelled.
    QString chooseTable(const QString& title, const QString& name, bool save);
    void showRecord();
    void clearView();
    void setBusy(bool busy);
    void hintToggled(bool shown);
    bool progress(int percent);

    std::unique_ptr<SearchHistory> m_history;
    shell::HintPanel* m_hints;
    shell::HintToggleButton* m_toggle;
    QTabWidget* m_tabs;
    QLineEdit* m_name;
    CriteriaDetails m_details;
    QToolButton* m_first;
    QToolButton* m_previous;
    QLineEdit* m_info;
    QToolButton* m_next;
    QToolButton* m_last;
    QPushButton* m_delete;
    QPushButton* m_clear;
    QPushButton* m_backup;
    QPushButton* m_restore;
    QPushButton* m_open;
    QPushButton* m_close;
    QProgressBar* m_flood;
    bool m_busy = false;
    bool m_listChanged = false;
    QString m_lastRestore;
};

} // namespace search
