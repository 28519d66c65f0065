#include "search/dialogparts.h"

#include "commandbars/iconstore.h"
#include "shell/host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QProgressBar>
#include <QVBoxLayout>

namespace search {

void MakeFixedDialog(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
}

const cmdbars::IconStore* DialogIcons()
{
    shell::MainWindowHost* host = shell::mainWindowHost();
    return host ? &host->iconStore2() : nullptr;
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

QString Emphasis(const QString& text)
{
    return QStringLiteral("<Run Foreground='Red' FontWeight='Bold'TextDecorations='Underline'>") + text +
           QStringLiteral("</Run>");
}

void ThemeChildFrame(QWidget* dialog)
{
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        host->themeChildFrame(dialog);
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

Choosers& choosers()
{
    static Choosers c;
    return c;
}

QString ChooseTableFile(QWidget* parent, const QString& title, const QString& folder, const QString& name,
                        bool save)
{
    if (choosers().tableFile)
        return choosers().tableFile(parent, title, folder, name, save);
    const QString filter = QStringLiteral("Search History Table (*.dbf)");
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dbf"));
    if (!name.isEmpty())
        dialog.selectFile(name);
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
    return ok ? text : QString();
}

QDate PickDate(QWidget* anchor, const QDate& current, const QDate& first, const QDate& last)
{
    if (choosers().date)
        return choosers().date(anchor, current, first, last);
    QDialog popup(anchor, Qt::Popup);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (first.isValid() && last.isValid())
        calendar->setDateRange(first, last);
    calendar->setSelectedDate(current.isValid() ? current : last);
    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    QDate chosen;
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
    return chosen;
}

} // namespace search
