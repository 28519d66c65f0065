/*
 * Helpers that the search dialogs call to build and size their frames, fetch icons from the main
 * window, show a busy cursor, and ask for a file, a line of text or a date. Each chooser first
 * looks in the process-wide Choosers returned by choosers(); a non-empty function answers in place
 * of the real dialog, and both paths return an empty or invalid value on cancel. The hinted-dialog
 * pair is used in order: LayOutHintedDialog builds the layout once, then FitHintedDialog runs each
 * time the hint panel is shown or hidden, to fix the size again.
 */
#include "search/dialogparts.h"

#include "commandbars/iconstore.h"
#include "search/criteria.h"
#include "shell/hintpanel.h"
#include "shell/host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace search {

void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    // CustomizeWindowHint, combined with only the title and close hints, leaves out the minimize
    // and maximize boxes; the fixed-size hint stops resizing on Windows.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
}

const cmdbars::IconStore* DialogIcons()
{
    // Null when there is no main window host; SetButtonIcon then sets an empty icon.
    shell::MainWindowHost* host = shell::mainWindowHost();
    return host ? &host->dialogIconStore() : nullptr;
}

void SetButtonIcon(QAbstractButton* button, const cmdbars::IconStore* store, int id)
{
    button->setIcon(store ? store->icon(id) : QIcon());
    button->setIconSize(QSize(16, 16));
}

QProgressBar* MakePercentBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("Flood"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(10);
    return bar;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& objectName,
                        const cmdbars::IconStore* icons, int iconId)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    SetButtonIcon(button, icons, iconId);
    return button;
}

shell::HintPanel* MakeHintPanel(QWidget* parent, int width, const cmdbars::IconStore* icons)
{
    auto* hints = new shell::HintPanel(parent);
    hints->setObjectName(QStringLiteral("LabelMarkup"));
    hints->setFixedWidth(width);
    hints->setIconStore(icons);
    return hints;
}

shell::HintToggleButton* MakeHintToggle(QWidget* parent, const cmdbars::IconStore* icons)
{
    auto* toggle = new shell::HintToggleButton(shell::HintToggleButton::Side::Left, parent);
    toggle->setObjectName(QStringLiteral("cmdshow"));
    toggle->setIconStore(icons);
    toggle->setAutoDefault(false);
    return toggle;
}

void LayOutHintedDialog(QDialog* dialog, QWidget* hints, QWidget* tabs, QAbstractButton* toggle,
                        std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addWidget(toggle);
    row->addStretch(1);
    // Only the first button in the list becomes the default and takes Enter; the others have
    // autoDefault turned off, so giving one of them focus does not move Enter to it.
    bool first = true;
    for (QPushButton* b : buttons) {
        b->setMinimumWidth(81);
        if (first)
            b->setDefault(true);
        else
            b->setAutoDefault(false);
        first = false;
        row->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(tabs, 1);
    right->addLayout(row);
    auto* layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // The hint panel gets no stretch; the right column takes all extra width.
    layout->addWidget(hints);
    layout->addLayout(right, 1);
}

void FitHintedDialog(QDialog* dialog, QWidget* hints, bool shown, QSize minimum, QWidget* focus)
{
    hints->setVisible(shown);
    // The minimum and maximum sizes are reset first because an earlier setFixedSize pinned both;
    // without the reset the layout could not report a new natural size after the hint panel is
    // toggled.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->setMinimumSize(minimum);
    dialog->layout()->activate();
    // expandedTo keeps each dimension at least at the minimum: a size hint of 500×300 with a
    // minimum of 600×250 gives a fixed size of 600×300.
    dialog->setFixedSize(dialog->sizeHint().expandedTo(minimum));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

namespace {

// A line edit that shows text but cannot be typed into, named for lookup by object name.
QLineEdit* readOnlyBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The cursor is set to 0 so a long text shows from its start, and the tooltip holds the whole
// text.
void showBoxText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
    box->setToolTip(text);
}

} // namespace

CriteriaDetails MakeCriteriaDetails(QWidget* parent, QLineEdit** nameBox)
{
    CriteriaDetails d;
    d.box = new QGroupBox(QStringLiteral("Keterangan"), parent);
    d.box->setObjectName(QStringLiteral("GBDetails"));
    d.categories = readOnlyBox("txtKategori", d.box);
    d.types = readOnlyBox("txtJenis", d.box);
    d.dates = valueLabel("lbltanggal", d.box);
    // The dialogs fix their size before a row is shown: room for the longest date range.
    d.dates->setMinimumWidth(
        d.dates->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 s/d 00/00/0000")));
    d.year = valueLabel("lbltahun", d.box);
    d.number = valueLabel("lblnomor", d.box);
    d.keyword = readOnlyBox("txtKeyword", d.box);
    d.method = valueLabel("lblMethod", d.box);
    d.created = valueLabel("lblCreated", d.box);
    auto* grid = new QGridLayout(d.box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls below is the order of the rows.
    auto add = [&](const QString& caption, QWidget* value) {
        grid->addWidget(new QLabel(caption, d.box), row, 0);
        grid->addWidget(value, row++, 1);
    };
    if (nameBox) {
        *nameBox = readOnlyBox("txtName", d.box);
        add(QStringLiteral("Nama Berkas :"), *nameBox);
    }
    add(QStringLiteral("Kategori :"), d.categories);
    add(QStringLiteral("Jenis Dok. :"), d.types);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(d.dates, 1);
    dateRow->addSpacing(12);
    dateRow->addWidget(new QLabel(QStringLiteral("Tahun :"), d.box));
    d.year->setMinimumWidth(36);
    dateRow->addWidget(d.year);
    grid->addWidget(new QLabel(QStringLiteral("Tanggal :"), d.box), row, 0);
    grid->addLayout(dateRow, row++, 1);
    add(QStringLiteral("Nomor :"), d.number);
    add(QStringLiteral("Kata Kunci :"), d.keyword);
    add(QStringLiteral("Metode :"), d.method);
    add(QStringLiteral("Dibuat tgl. :"), d.created);
    grid->setColumnStretch(1, 1);
    return d;
}

void CriteriaDetails::show(const SearchSummary& summary, const QString& createdText)
{
    showBoxText(categories, summary.topic);
    showBoxText(types, summary.kind);
    showBoxText(keyword, summary.keyword);
    dates->setText(summary.dates);
    year->setText(summary.year);
    number->setText(summary.number);
    method->setText(summary.method);
    created->setText(createdText);
}

void CriteriaDetails::clear()
{
    // The line edits also lose their tooltips, so no earlier text remains reachable.
    for (QLineEdit* e : {categories, types, keyword}) {
        e->setText(QStringLiteral("-"));
        e->setToolTip(QString());
    }
    for (QLabel* l : {dates, year, number, method, created})
        l->setText(QStringLiteral("-"));
}

QString Emphasis(const QString& text)
{
    // Wraps the text in a Run element with red foreground, bold weight and underline attributes,
    // for the hint panel's markup.
    return QStringLiteral("<Run Foreground='Red' FontWeight='Bold'TextDecorations='Underline'>") + text +
           QStringLiteral("</Run>");
}

void ThemeChildFrame(QWidget* dialog)
{
    // Does nothing when there is no main window host.
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        host->themeChildFrame(dialog);
}

BusyPointer::BusyPointer()
{
    // Pushes a wait cursor onto Qt's override-cursor stack; the destructor pops one, so nested
    // instances restore in order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

Choosers& choosers()
{
    // A function-local static, so the whole program shares one Choosers, built on the first call.
    static Choosers c;
    return c;
}

QString ChooseTableFile(QWidget* parent, const QString& title, const QString& folder, const QString& name,
                        bool save)
{
    // A test hook, when set, gives the answer and no dialog opens.
    if (choosers().tableFile)
        return choosers().tableFile(parent, title, folder, name, save);
    const QString filter = QStringLiteral("Search History Table (*.dbf)");
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new file name, while opening requires a file that exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets ".dbf" appended.
    dialog.setDefaultSuffix(QStringLiteral("dbf"));
    if (!name.isEmpty())
        dialog.selectFile(name);
    // Cancelling, or accepting with no file, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString AskText(QWidget* parent, const QString& title, const QString& prompt)
{
    if (choosers().text)
        return choosers().text(parent, title, prompt);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // Cancel returns an empty string even if text was typed, so the caller sees the same result
    // for a cancel and a blank entry.
    return ok ? text : QString();
}

QDate PickDate(QWidget* anchor, const QDate& current, const QDate& first, const QDate& last)
{
    if (choosers().date)
        return choosers().date(anchor, current, first, last);
    // A Qt::Popup window closes when the user clicks outside it; exec then returns with chosen
    // still invalid.
    QDialog popup(anchor, Qt::Popup);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The date range is applied only when both bounds are valid.
    if (first.isValid() && last.isValid())
        calendar->setDateRange(first, last);
    // With no valid current date, the calendar opens on last.
    calendar->setSelectedDate(current.isValid() ? current : last);
    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    QDate chosen;
    // Both activation (double-click or Enter) and a single click take the date and close the
    // popup.
    QObject::connect(calendar, &QCalendarWidget::activated, &popup, [&](const QDate& d) {
        chosen = d;
        popup.accept();
    });
    QObject::connect(calendar, &QCalendarWidget::clicked, &popup, [&](const QDate& d) {
        chosen = d;
        popup.accept();
    });
    // Under the field: its left edge, a little below its bottom edge.
    popup.move(anchor->mapToGlobal(QPoint(0, anchor->height() + 1)));
    popup.exec();
    // An invalid QDate when the popup closed without a pick.
    return chosen;
}

} // namespace search
