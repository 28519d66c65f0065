/*
 * Holds the tax-form browser dialog. load() builds the toolbar, message bar and status bar, opens
 * DFFORMULIR into the shared md() state, builds a FormTree and mirrors its nodes into the tree
 * widget. Each item keeps its node index under kNodeRole, and m_items maps a node index back to
 * its item, so icons, selection and opening all read m_formTree. The table and relation stay in
 * md() until release(), which done() and the destructor both call and which acts only once.
 * Opening a form resolves its address through ResolveFormDocument and hands the file to the
 * desktop, whose failure is reported later.
 */
#include "calculators/frmformulir.h"

#include "calculators/formfiles.h"
#include "commandbars/commandbars.h"
#include "commandbars/iconstore.h"
#include "commandbars/messagebar.h"
#include "commandbars/statusbar.h"
#include "commandbars/toolbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "markup/imagestore.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

#include <QHeaderView>
#include <QPointer>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace calculators {

using common::md;

namespace {

// The main window host supplies the picture when there is one. Otherwise the key's SVG is loaded
// from the program's Icons/Tree folder, and an empty icon is returned when that path does not
// resolve.
QIcon treeImage(const QString& key)
{
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        return host->treeImage(key);
    const QString path = common::ResolvePath(
        common::JoinPath(common::ProgramFolder(), QStringLiteral("Icons/Tree/%1.svg").arg(key)));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

// This is the role under which each item stores its node index, read back by setNodeImage,
// selectionChanged and openSelectedForm.
constexpr int kNodeRole = Qt::UserRole + 1;

} // namespace

// The constructor only sets up the empty tree widget. The layout, bars and contents come from
// load(), so the window is usable only after load() succeeds.
FrmFormulir::FrmFormulir(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFormulir"));
    setWindowTitle(QStringLiteral("Formulir Perpajakan"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(612, 538);
    m_bars = new commandbars::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("BarsDokumen"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeFav"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setIndentation(20);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0px; }"));
    m_tree->setExpandsOnDoubleClick(true);
}

// This covers a window destroyed without done(). A window whose tables were never held, or were
// already released, does nothing here.
FrmFormulir::~FrmFormulir()
{
    release();
}

void FrmFormulir::buildBars()
{
    // 1. and 2. The icons and the toolbar "Formulir" (no menu bar).
    m_bars->setIconStore(&shell::BarIcons());
    using commandbars::ButtonStyle;
    using commandbars::Item;
    const QList<Item> items = {
        Item::button(OpenForm, QStringLiteral("Buka Formulir")).withStyle(ButtonStyle::IconAndCaption),
        Item::button(ExploreFolder, QStringLiteral("Eksplor Folder")).withStyle(ButtonStyle::IconAndCaption).separated(),
        Item::button(ExpandAll, QStringLiteral("Tampilkan Semua")).withStyle(ButtonStyle::IconAndCaption).separated(),
        Item::button(CollapseAll, QStringLiteral("Sembunyikan Semua")).withStyle(ButtonStyle::IconAndCaption),
        Item::button(Close, QStringLiteral("Tutup")).withStyle(ButtonStyle::IconAndCaption).separated(),
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = m_bars->addToolbar(QStringLiteral("Formulir"), items, this);
    m_toolbar->setObjectName(QStringLiteral("Formulir"));
    layout->addWidget(m_toolbar);
    // The update handler enables "Buka Formulir" only while m_documentSelected is true. Code that
    // changes that flag must call updateStates() afterwards for the button to follow.
    m_bars->setExecuteHandler([this](int id) { executeCommand(id); });
    m_bars->setUpdateHandler([this](commandbars::Control& c) {
        if (c.id() == OpenForm)
            c.setEnabled(m_documentSelected);
    });

    // 4. The message bar with the bell and its note.
    markup::ImageStore::shared().addFile(kBellImage,
                                         common::JoinPath(common::ProgramFolder(), QStringLiteral("Face/bell.png")));
    // The message bar is reparented into the dialog so that the layout places it under the
    // toolbar.
    m_messageBar = m_bars->messageBar();
    m_messageBar->setParent(this);
    m_messageBar->setCloseButton(QStringLiteral("Close Message Bar"));
    m_messageBar->setMessage(
        QStringLiteral("<StackPanel Orientation='Horizontal'>") + QStringLiteral("        <Image Source='32988'/>") +
        QStringLiteral("        <TextBlock Padding='3, 0, 0, 0' VerticalAlignment='Center'><Bold>Catatan :</Bold>"
                       "</TextBlock>") +
        QStringLiteral("        <TextBlock Padding='10, 0, 0, 0' VerticalAlignment='Center'>") +
        QStringLiteral("Formulir ini hanya template, Save As (pada MS Word/ Excel) terlebih dahulu untuk "
                       "menggunakannya") +
        QStringLiteral("</TextBlock>") + QStringLiteral("</StackPanel>"));
    layout->addWidget(m_messageBar);
    m_messageBar->show();

    // The tree fills what the bars leave.
    layout->addWidget(m_tree, 1);

    // 3. The status bar: pane 1502 over its whole width.
    m_statusBar = m_bars->statusBar();
    m_statusBar->setParent(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    commandbars::StatusPane* pane = m_statusBar->addPane(kCaptionPane, QStringLiteral("Formulir Perpajakan"));
    pane->setStretch(true);
    // Added last, so the status bar sits under the tree, which takes all the stretch.
    layout->addWidget(m_statusBar);
    m_statusBar->show();
}

// This fails, and sets formLoadFailed, when the table cannot be opened, the relation cannot be
// made, or the tree cannot be built. Only the last failure is reported here. The first two close
// what they opened themselves, because release() acts only after m_holdsTables is set.
bool FrmFormulir::load()
{
    common::ModDefinition& s = md();
    buildBars();

    // 5. to 7. The table and its relation, held by the window until it closes.
    s.mainTable = common::OpenTable(s.codeEngine, s.databaseFolder + QStringLiteral("DFFORMULIR"));
    if (!s.mainTable) {
        s.formLoadFailed = true;
        return false;
    }
    s.mainRelation = common::relate4init(s.mainTable);
    if (!s.mainRelation) {
        common::d4close(s.mainTable);
        s.mainTable = nullptr;
        s.formLoadFailed = true;
        return false;
    }
    // From here on, release() frees the relation and closes the engine's tables.
    m_holdsTables = true;

    // 8. Every record, by level and position.
    common::Result<FormTree> built = BuildFormTree(*s.mainRelation);
    if (!built.ok()) {
        common::ReportError(built.error, this);
        // Release happens at once on a build error, so a window that load() rejects does not keep
        // the table open until it is destroyed.
        release();
        s.formLoadFailed = true;
        return false;
    }
    m_formTree = std::move(built.value);
    fillTree();
    // 9.
    m_documentSelected = false;
    // No node is current yet, so this disables "Buka Formulir" until a form node is selected.
    m_bars->updateStates();
    return true;
}

// Nodes come in level order, so a parent's item is already in m_items when its child is made.
// m_items therefore ends up indexed exactly like m_formTree.
void FrmFormulir::fillTree()
{
    m_tree->clear();
    m_items.clear();
    for (int i = 0; i < m_formTree.size(); ++i) {
        const FormNode& node = m_formTree.node(i);
        auto* item = node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(m_items[std::size_t(node.parent)]);
        item->setText(0, node.text);
        item->setData(0, kNodeRole, i);
        item->setIcon(0, treeImage(node.image));
        // A node with an address shows that address as its tooltip.
        if (!node.address.isEmpty())
            item->setToolTip(0, node.address);
        m_items.push_back(item);
    }
    // 10. The root and the first node under it.
    for (int i : m_formTree.initiallyExpanded())
        m_items[std::size_t(i)]->setExpanded(true);
    // The signals are connected only below, so the initial expansions trigger no handler. Their
    // pictures are set here by hand, and every item gets the picture for its current state.
    for (QTreeWidgetItem* item : m_items)
        setNodeImage(item, item->isExpanded());

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { setNodeImage(item, true); });
    // The loop climbs from the current item and moves the selection only when the collapsed item
    // is one of its ancestors. For a form two levels below the folder, the second step finds the
    // folder and the selection moves to it. When the current item is the folder itself, nothing
    // moves.
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        setNodeImage(item, false);
        // A selection inside the collapsed folder moves up to the folder.
        for (QTreeWidgetItem* up = m_tree->currentItem(); up; up = up->parent()) {
            if (up->parent() == item) {
                m_tree->setCurrentItem(item);
                break;
            }
        }
    });
    // Every change of the current item recomputes m_documentSelected and the toolbar state.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
    // Double-clicking a folder only expands or collapses it. Only a form node opens.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_documentSelected)
            openSelectedForm();
    });
}

// This returns null for an index outside m_items.
QTreeWidgetItem* FrmFormulir::item(int node) const
{
    return node >= 0 && node < int(m_items.size()) ? m_items[std::size_t(node)] : nullptr;
}

void FrmFormulir::setNodeImage(QTreeWidgetItem* item, bool expanded)
{
    // The node index comes from the item itself, so the picture follows m_formTree and not the
    // item's position.
    const int node = item->data(0, kNodeRole).toInt();
    item->setIcon(0, treeImage(m_formTree.imageFor(node, expanded)));
}

void FrmFormulir::selectionChanged()
{
    const QTreeWidgetItem* current = m_tree->currentItem();
    // Only a non-blank address counts, whatever the node's kind, so a folder with an address can
    // be opened too.
    m_documentSelected = current && m_formTree.node(current->data(0, kNodeRole).toInt()).isFormNode();
    m_bars->updateStates();
}

// Unknown ids are ignored.
void FrmFormulir::executeCommand(int id)
{
    switch (id) {
    case Close:
        reject();
        break;
    case ExploreFolder:
        exploreFormFolder();
        break;
    case OpenForm:
        openSelectedForm();
        break;
    case ExpandAll:
        expandAllNodes();
        break;
    case CollapseAll:
        collapseAllNodes();
        break;
    default:
        break;
    }
}

// The selection is checked again here, because the toolbar button and a double-click both reach
// this method.
void FrmFormulir::openSelectedForm()
{
    const QTreeWidgetItem* current = m_tree->currentItem();
    if (!current)
        return;
    const FormNode& node = m_formTree.node(current->data(0, kNodeRole).toInt());
    if (!node.isFormNode())
        return;
    // The address is resolved again on each open against the current database folder. An address
    // leading outside the templates folder, or to a program, gives the same "not found" message as
    // a missing file.
    const QString file = ResolveFormDocument(md().databaseFolder, node.address);
    if (file.isEmpty()) {
        common::ShowMessage(QStringLiteral("Formulir tidak ditemukan"), QStringLiteral("Info"),
                             common::MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    // The desktop answers later; the window may be gone by then.
    common::ShellOpen(file, [guard = QPointer<QWidget>(this)] {
        // The desktop reports its failure later, so the window may be gone by then. guard.data()
        // is then null and the message gets no owner.
        common::ShowMessage(QStringLiteral("Formulir tidak dapat dibuka.\r\n"
                                            "Pastikan program untuk membuka berkas ini telah terpasang di "
                                            "komputer Anda."),
                             QStringLiteral("Info"), common::MessageIcon::Warning, common::MessageButtons::Ok,
                             guard.data());
    });
}

void FrmFormulir::exploreFormFolder()
{
    // Only the folder lookup runs here. The folder itself is handed to the desktop without the
    // document checks.
    const QString folder = FormFolder(md().databaseFolder);
    if (folder.isEmpty()) {
        common::ShowMessage(QStringLiteral("Folder Formulir tidak ditemukan"), QStringLiteral("Info"),
                             common::MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    common::ShellOpen(folder, [guard = QPointer<QWidget>(this)] {
        common::ShowMessage(QStringLiteral("Folder Formulir tidak dapat dibuka."), QStringLiteral("Info"),
                             common::MessageIcon::Warning, common::MessageButtons::Ok, guard.data());
    });
}

void FrmFormulir::expandAllNodes()
{
    for (QTreeWidgetItem* item : m_items)
        item->setExpanded(true);
    // Expanding or collapsing everything can move the current item, so the selection state is read
    // again afterwards.
    selectionChanged();
}

void FrmFormulir::collapseAllNodes()
{
    for (QTreeWidgetItem* item : m_items)
        item->setExpanded(false);
    selectionChanged();
}

void FrmFormulir::showEvent(QShowEvent* event)
{
    // At its opening size the window shows every toolbar button with its caption, "Tutup"
    // included, whatever the font makes of the captions; the centring that follows takes the
    // fitted size.
    if (!m_sized && m_toolbar) {
        // Only the first show fits the width; later shows keep whatever size the user left.
        m_sized = true;
        const int needed = m_toolbar->sizeHint().width();
        if (width() < needed)
            resize(needed, height());
    }
    QDialog::showEvent(event);
}

// Accept, reject and the "Tutup" command all pass through done(), so the tables are released
// however the dialog closes.
void FrmFormulir::done(int result)
{
    release();
    QDialog::done(result);
}

void FrmFormulir::release()
{
    // Clearing m_holdsTables first makes every later call, such as the destructor's after done(),
    // return at once.
    if (!m_holdsTables)
        return;
    m_holdsTables = false;
    common::ModDefinition& s = md();
    if (s.mainRelation)
        common::relate4freeVB(s.mainRelation, 0);
    s.mainRelation = nullptr;
    // The whole code engine is closed here and its result stored in lastResult. mainTable is only
    // cleared, with no close call of its own.
    s.lastResult = common::code4close(s.codeEngine);
    s.mainTable = nullptr;
}

std::unique_ptr<QDialog> LoadFrmFormulir(QWidget* owner)
{
    auto window = std::make_unique<FrmFormulir>(owner);
    // When load() fails, the window is destroyed here and the caller gets null. Its tables are
    // already released by then.
    if (!window->load())
        return nullptr;
    return window;
}

} // namespace calculators
