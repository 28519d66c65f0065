/*
 * Builds and runs the part every library search dialog shares. A derived dialog calls
 * criteriaPage(), keywordGroup() and finishBuild() in that order, because finishBuild() fills the
 * page, page layout and tab widget that criteriaPage() made. A search runs startSearch(), then the
 * dialog's own run, and ends in endWithoutHits(), endWithError() or closeSelf(). While
 * `m_searching` is set, the page and buttons are disabled and reject() and closeEvent() refuse to
 * close. `m_restoreOnClose` is set after a miss the reader chose to go on from, and makes the next
 * close bring the whole list back.
 */
#include "libraries/librarysearchdialog.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "search/searchquestions.h"
#include "shell/dialoghelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace libraries {

using namespace common;

LibrarySearchDialog::LibrarySearchDialog(QWidget* parent, const QString& objectName, const QString& caption)
    : QDialog(parent)
{
    shell::MakeFixedDialog(this, objectName, caption);
}

LibrarySearchDialog::~LibrarySearchDialog() = default;

QVBoxLayout* LibrarySearchDialog::criteriaPage()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_page = new QWidget(m_tabs);
    m_page->setObjectName(QStringLiteral("TabControlPage1"));
    m_tabs->addTab(m_page, QStringLiteral("Kriteria Pencarian"));
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(8, 10, 8, 8);
    m_pageLayout->setSpacing(8);
    return m_pageLayout;
}

QGroupBox* LibrarySearchDialog::keywordGroup(const QString& onlyCaption, int keywordWidth, int labelWidth)
{
    auto* words = new QGroupBox(m_page);
    words->setObjectName(QStringLiteral("GBKeyword"));
    m_keyword = new QComboBox(words);
    m_keyword->setObjectName(QStringLiteral("CBKeyword"));
    m_keyword->setEditable(true);
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keyword->setMinimumWidth(keywordWidth);
    m_only = new QCheckBox(onlyCaption, words);
    m_only->setObjectName(QStringLiteral("CBJudulOnly"));
    auto* grid = new QGridLayout(words);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->addWidget(new QLabel(QStringLiteral("Kata Kunci"), words), 0, 0);
    grid->addWidget(m_keyword, 0, 1);
    grid->addWidget(m_only, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return words;
}

void LibrarySearchDialog::finishBuild(QGroupBox* keywords, bool withStop)
{
    m_flood = shell::MakePercentBar(m_page);
    m_pageLayout->addWidget(keywords);
    m_pageLayout->addWidget(m_flood);

    m_ok = shell::MakeButton(this, QStringLiteral("Cari"), QStringLiteral("cmdOK"), 1003);
    if (withStop)
        m_stop = shell::MakeButton(this, QStringLiteral("Stop"), QStringLiteral("cmdStop"), 1601);
    m_close = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdClose"), 1602);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // `m_stop` stays null when finishBuild() was called without `withStop`, so the loop skips it;
    // only "Cari" keeps auto-default, so Enter always runs the search.
    for (QPushButton* b : {m_ok, m_stop, m_close}) {
        if (!b)
            continue;
        b->setMinimumWidth(81);
        if (b != m_ok)
            b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // "Stop" is only enabled while a search runs (see setSearching()).
    if (m_stop)
        m_stop->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &LibrarySearchDialog::runSearch);
    connect(m_close, &QPushButton::clicked, this, &LibrarySearchDialog::reject);
}

bool LibrarySearchDialog::loadForShow()
{
    if (!load()) {
        // The dialog is then never shown, so the flag is cleared here rather than left for
        // mayClose(), which would otherwise wave any close through.
        md().formLoadFailed = false;
        return false;
    }
    shell::ThemeChildFrame(this);
    return true;
}

void LibrarySearchDialog::fillKeywords()
{
    m_keyword->addItems(md().keywordHistory.keys());
    m_keyword->setEditText(QString());
    // A freshly loaded dialog has no earlier miss whose whole list must come back.
    m_restoreOnClose = false;
}

void LibrarySearchDialog::startSearch()
{
    m_restoreOnClose = false;
    m_flood->setValue(0);
    setSearching(true);
}

void LibrarySearchDialog::setSearching(bool on)
{
    m_searching = on;
    m_tabs->setEnabled(!on);
    m_ok->setEnabled(!on);
    m_close->setEnabled(!on);
    if (m_stop) {
        m_stop->setEnabled(on);
        // Focus moves to "Stop" because the page, "Cari" and "Batal" have just been disabled.
        if (on)
            m_stop->setFocus(Qt::OtherFocusReason);
    }
}

void LibrarySearchDialog::endWithoutHits()
{
    setSearching(false);
    m_flood->setValue(0);
    // True means the reader chose to go on: the dialog stays open with the keyword focused, and
    // the whole list comes back only at a later close through mayClose().
    if (search::ReportNotFound(this)) {
        m_keyword->setFocus(Qt::OtherFocusReason);
        m_restoreOnClose = true;
        return;
    }
    restoreWholeList();
    closeSelf();
}

void LibrarySearchDialog::endWithError(const ErrorInfo& error)
{
    // The bar is reset and the error reported before the searching state ends, so the dialog can
    // be neither used nor closed while the report is up.
    m_flood->setValue(0);
    ReportError(error, this);
    setSearching(false);
    restoreWholeList();
    closeSelf();
}

void LibrarySearchDialog::closeSelf()
{
    // done() closes without passing through reject() and mayClose(), so the flag is cleared here
    // directly.
    m_restoreOnClose = false;
    QDialog::done(QDialog::Accepted);
}

void LibrarySearchDialog::warn(const QString& text)
{
    ShowMessage(text, QStringLiteral("Info"), MessageIcon::Warning, MessageButtons::Ok, this);
}

bool LibrarySearchDialog::mayClose()
{
    // A dialog whose load failed may always close, without the search or restore checks.
    if (md().formLoadFailed)
        return true;
    if (RefuseCloseDuringWork(m_searching))
        return false;
    // The restore happens once; the flag is cleared first so a second close does not repeat it.
    if (m_restoreOnClose) {
        m_restoreOnClose = false;
        restoreWholeList();
    }
    return true;
}

void LibrarySearchDialog::reject()
{
    // "Batal" and Escape both arrive here, and the close goes ahead only when mayClose() allows
    // it.
    if (mayClose())
        QDialog::reject();
}

void LibrarySearchDialog::closeEvent(QCloseEvent* event)
{
    // The close box during a search is refused; otherwise the close goes through reject().
    if (RefuseCloseDuringWork(m_searching)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace libraries
