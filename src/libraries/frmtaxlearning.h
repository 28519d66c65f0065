#pragma once
// `frmTaxLearning`: the e-learning book on the library frame. Two panes share one tabbed group on
// the left: "Katalog e-Learning", the topic tree from DFLEARNTREE (in front), and "Pencarian
// Dokumen", the search by category and keyword with its result list. The document half shows the
// start page "Temp.rtf" at first, then the chosen node's or result's document; the status bar names
// its category and topic. Neither pane has a caption bar: they hide, show and dock together.
// A click on the result grid's header sorts the results by that column, with its arrow.
//
// The search runs in the window (no dialog): "Cari" is disabled while it runs, a second search
// cannot start, and closing the window during a scan stops the scan first.
#include "libraries/learning.h"
#include "libraries/librarywindow.h"

#include <vector>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace libraries {

class FrmTaxLearning : public LibraryWindow
{
    Q_OBJECT
public:
    explicit FrmTaxLearning(shell::MainWindowHost* host);

    // `ShowTreeDocument`: the start page for the "Main" node, the node's document otherwise
    // (nothing for a folder without one).
    void showTreeNode(QTreeWidgetItem* item);
    // `RunLearningSearch` ("Cari").
    void runSearch();
    // A click on the result grid's header over `column`: the rows by that column, descending at
    // the first click and the other way at each next one, the arrow over the column.
    void sortResults(int column);
    bool searching() const { return m_searching; }

    // The start page from the program folder.
    static QByteArray StartPage();

    // The controls, for the tests.
    QTreeWidget* tree() const { return m_tree; }
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* keywordBox() const { return m_keyword; }
    QPushButton* searchButton() const { return m_search; }
    QProgressBar* percentBar() const { return m_flood; }
    QTableWidget* results() const { return m_results; }
    const std::vector<LearningNode>& nodes() const { return m_nodes; }

protected:
    bool loadContent() override;
    void showSelectedRecord(int /*row*/) override {}
    // 1029 and 1035-1038 act on both panes, which stay one tabbed group with the tree in front.
    bool ownCommand(int id) override;

private:
    QWidget* buildSearchPane();
    QWidget* buildTreePane();
    void fillTree();
    void showResult(int row);
    void showDocument(const LearningDocument& document, bool markKeyword);
    void clearResults();
    void fillResults();
    void setCaption(const QString& caption);

    std::vector<LearningNode> m_nodes;
    // The result grid's columns and the tags their header clicks leave.
    const QList<docview::RowColumn<LearningRow>> m_columns;
    docview::HeaderToggle m_sorts;
    std::vector<LearningRow> m_rows;
    std::vector<std::int32_t> m_categoryIds;
    QTreeWidget* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_keyword = nullptr;
    QPushButton* m_search = nullptr;
    QProgressBar* m_flood = nullptr;
    QTableWidget* m_results = nullptr;
    bool m_searching = false;
};

} // namespace libraries
