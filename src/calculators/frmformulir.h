#pragma once
// frmFormulir, "Formulir Perpajakan": the tax-form templates of the database as a tree of folders
// and forms (DFFORMULIR), a chosen template opened with the program the desktop associates with
// it. The tree and the template lookup are FormTree and ResolveFormDocument; this window shows
// them and holds `mainTable` / `mainRelation` from its load until it closes.
#include "calculators/formtree.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace commandbars {
class CommandBars;
class MessageBar;
class StatusBar;
class Toolbar;
} // namespace commandbars

namespace calculators {

class FrmFormulir : public QDialog
{
    Q_OBJECT
public:
    // Command ids of the toolbar (their pictures are the main window's second icon store's).
    enum Command
    {
        OpenForm = 1608,
        ExploreFolder = 1606,
        ExpandAll = 1637,
        CollapseAll = 1638,
        Close = 1602,
    };
    static constexpr int kBellImage = 32988;
    static constexpr int kCaptionPane = 1502;

    explicit FrmFormulir(QWidget* owner = nullptr);
    ~FrmFormulir() override;

    // Builds the bars, reads DFFORMULIR of `databaseFolder` into the tree. False when it failed:
    // `formLoadFailed` is set and what it opened is closed again; a missing table is silent, a
    // broken tree is reported with its number as the title.
    bool load();

    QTreeWidget* tree() const { return m_tree; }
    commandbars::CommandBars& bars() const { return *m_bars; }
    commandbars::MessageBar* messageBar() const { return m_messageBar; }
    commandbars::StatusBar* statusBar() const { return m_statusBar; }
    const FormTree& formTree() const { return m_formTree; }
    // The tree item of a node (by the index FormTree gives it).
    QTreeWidgetItem* item(int node) const;
    // True while the selected node is a form: only then can it be opened.
    bool documentSelected() const { return m_documentSelected; }

    void openSelectedForm();
    void exploreFormFolder();
    void expandAllNodes();
    void collapseAllNodes();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildBars();
    void fillTree();
    void executeCommand(int id);
    void selectionChanged();
    void setNodeImage(QTreeWidgetItem* item, bool expanded);
    void release();

    commandbars::CommandBars* m_bars;
    commandbars::Toolbar* m_toolbar = nullptr;
    commandbars::MessageBar* m_messageBar = nullptr;
    commandbars::StatusBar* m_statusBar = nullptr;
    QTreeWidget* m_tree;
    FormTree m_formTree;
    std::vector<QTreeWidgetItem*> m_items;
    bool m_documentSelected = false;
    bool m_holdsTables = false;
    bool m_sized = false; // the opening width was fitted to the toolbar
};

// The opener's loader: the window loaded and not yet shown, or null when its load failed.
std::unique_ptr<QDialog> LoadFrmFormulir(QWidget* owner);

} // namespace calculators
