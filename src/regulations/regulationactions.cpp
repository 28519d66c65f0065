/*
 * Regulation actions shared by the windows. OpenAttachment plans an attachment from the shown
 * snapshot with PlanAttachment, then acts on the plan's action: a message, a service hook or the
 * PDF opener. ShowLinkList builds a list and puts its record numbers into the module state while
 * the modal FrmLinks dialog runs. It then clears them and hands on any chosen ID. When a service
 * hook is not set, the not-available message is shown in its place.
 */
#include "regulations/regulationactions.h"

#include "common/messages.h"
#include "common/state.h"
#include "regulations/attachments.h"
#include "regulations/frmlinks.h"
#include "regulations/services.h"
#include "shell/choices.h"
#include "shell/features.h"
#include "shell/host.h"

#include <QDialog>
#include <QPointer>

namespace regulations {

using namespace common;

void ShowServiceNotAvailable(QWidget* owner)
{
    shell::ShowNotAvailable(owner);
}

void OpenAttachment(QWidget* owner, const RegulationSnapshot& shown)
{
    // A snapshot with found false has nothing to open.
    if (!shown.found)
        return;
    const AttachmentPlan plan = PlanAttachment(md(), shown.attachmentKind, shown.attachmentName, shown.id);
    // The PDF notice comes before every action, including Nothing and MissingFile.
    if (plan.pdfNoticeFirst)
        ShowMessage(PdfNoticeText(), QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok,
                    owner);
    // The caption is built before the switch but used only by the page and text actions.
    const QString caption = AttachmentCaption(shown.typeName, shown.number);
    switch (plan.action) {
    case AttachmentAction::Nothing:
        return;
    case AttachmentAction::MissingFile:
        ShowMessage(AttachmentMissingText(), AttachmentMissingTitle(), MessageIcon::Warning,
                    MessageButtons::Ok, owner);
        return;
    case AttachmentAction::NotAvailable:
        ShowMessage(AttachmentNotAvailableText(), QStringLiteral("Info"), MessageIcon::Information,
                    MessageButtons::Ok, owner);
        return;
    case AttachmentAction::ShowPage:
        if (services().showAttachmentPage)
            services().showAttachmentPage(owner, caption, plan.file, plan.page);
        else
            ShowServiceNotAvailable(owner);
        return;
    case AttachmentAction::ShowText:
        if (services().showAttachmentText)
            services().showAttachmentText(owner, caption, plan.text);
        else
            ShowServiceNotAvailable(owner);
        return;
    case AttachmentAction::OpenPdf:
        // The system has no program for PDF files, or it could not open this one: said, not silent.
        // The desktop answers later; the window may be gone by then.
        if (services().openPdf)
            services().openPdf(plan.file, [guard = QPointer<QWidget>(owner)] {
                // The guard is null once the owner is destroyed, so the late message gets a null
                // owner instead of a dangling pointer.
                ShowMessage(QStringLiteral("Berkas lampiran PDF tidak dapat dibuka.\r\n"
                                           "Pastikan program pembaca PDF telah terpasang di komputer Anda."),
                            QStringLiteral("Lampiran"), MessageIcon::Warning, MessageButtons::Ok, guard.data());
            });
        return;
    }
}

bool ShowLinkList(QWidget* owner, const commandbars::IconStore* icons, LinkListKind kind,
                  std::int32_t regulationId, const std::function<void(std::int32_t)>& openLinked)
{
    ModDefinition& s = md();
    const LinkListResult list = BuildLinkList(s, kind, regulationId);
    if (!list.listed)
        return false;
    // The record numbers stay in module state only while the dialog runs and are cleared right
    // after it.
    s.linkRecordList = list.records;
    std::int32_t chosen = 0;
    {
        FrmLinks dialog(LinkListCaption(kind), icons, owner);
        if (shell::MainWindowHost* host = shell::mainWindowHost())
            host->themeChildFrame(&dialog);
        // Each request overwrites `chosen`, so the last one before the dialog closes wins. An ID
        // of 0 or below opens nothing.
        QObject::connect(&dialog, &FrmLinks::openRequested, &dialog,
                         [&chosen](std::int32_t id) { chosen = id; });
        shell::RunModal(dialog);
    }
    s.linkRecordList.clear();
    if (chosen > 0 && openLinked)
        openLinked(chosen);
    return true;
}

void ShowRegulationMissing(QWidget* owner, const QString& regulationId)
{
    // The ID is trimmed before it goes into the message.
    ShowMessage(QStringLiteral("Peraturan yang dituju (ID %1) tidak ditemukan pada database.")
                    .arg(regulationId.trimmed()),
                QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, owner);
}

} // namespace regulations
