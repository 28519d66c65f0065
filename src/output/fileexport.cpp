/*
 * Exports a text control's document to a file whose name ending chooses the writer.
 * AskExportFileName runs the Save dialog. ExportDocument maps the name through FormatFromFileName
 * and FormatOfCode, and returns to the Save dialog while the ending cannot be written. It then
 * checks the folder, saves under a busy pointer and reports the outcome in a message box. The
 * second overload finds the window's control named "rtf1" and hands it to the first.
 */
#include "output/fileexport.h"

#include "common/files.h"
#include "common/messages.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "textcontrol/textcontrol.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace output {

using common::MessageButtons;
using common::MessageIcon;
using common::ShowMessage;

int FormatFromFileName(const QString& fileName, bool)
{
    // Only the last four characters count, upper-cased: "Letter.docx" gives "DOCX" and "a.Htm"
    // gives ".HTM", so a name ending in "docx" or "html" without a dot matches too.
    const QString ending = fileName.right(4).toUpper();
    if (ending == QLatin1String(".TXT"))
        return formatcode::Text;
    if (ending == QLatin1String(".TXM") || ending == QLatin1String(".TXW"))
        return formatcode::TextControlOwn;
    if (ending == QLatin1String(".RTF"))
        return formatcode::Rtf;
    if (ending == QLatin1String(".DOC"))
        return formatcode::Doc;
    if (ending == QLatin1String("HTML") || ending == QLatin1String(".HTM"))
        return formatcode::Html;
    if (ending == QLatin1String("DOCX"))
        return formatcode::Docx;
    if (ending == QLatin1String(".PDF"))
        return formatcode::Pdf;
    if (ending == QLatin1String(".XML"))
        return formatcode::Xml;
    return formatcode::Unknown;
}

textcontrol::Format FormatOfCode(int code)
{
    switch (code) {
    case formatcode::Text:
        return textcontrol::Format::Text;
    case formatcode::Rtf:
        return textcontrol::Format::Rtf;
    case formatcode::Doc:
        return textcontrol::Format::Doc;
    case formatcode::Html:
        return textcontrol::Format::Html;
    case formatcode::Docx:
        return textcontrol::Format::Docx;
    case formatcode::Pdf:
        return textcontrol::Format::Pdf;
    case formatcode::Xml:
        return textcontrol::Format::Xml;
    default:
        return textcontrol::Format::Unknown;
    }
}

namespace {

QString startFolder()
{
    return common::UserFilesFolder();
}

void explainEnding(QWidget* window, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // Names the text after the last dot, e.g. ".odt" for "notes.odt", or says the name has no
    // ending.
    const QString named = suffix.isEmpty() ? QStringLiteral("tanpa akhiran") : QStringLiteral(".") + suffix;
    ShowMessage(
        QStringLiteral("Dokumen tidak dapat diekspor sebagai file %1.\n"
                       "Gunakan salah satu jenis file berikut: .docx, .doc, .rtf, .htm, .html, .txt, .pdf "
                       "atau .xml.")
            .arg(named),
        QStringLiteral("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, window);
}

} // namespace

QString AskExportFileName(QWidget* window)
{
    shell::FileChoice request;
    request.parent = window;
    request.save = true;
    request.title = QStringLiteral("Ekspor Dokumen");
    request.filters = {
        QStringLiteral("Microsoft Word (*.docx)"),  QStringLiteral("Microsoft Word 97-2003 (*.doc)"),
        QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Hypertext Markup Language (*.htm)"),
        QStringLiteral("Text Documents (*.txt)"),   QStringLiteral("Portable Document Format (*.pdf)")};
    request.suffixes = {QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("rtf"),
                        QStringLiteral("htm"),  QStringLiteral("txt"), QStringLiteral("pdf")};
    // Counting from zero, filter 2 is "Rich Text Format", which matches the default suffix.
    request.selectedFilter = 2;
    request.defaultSuffix = QStringLiteral("rtf");
    request.folder = startFolder();
    request.confirmOverwrite = true;
    QString path = shell::ChooseFile(request);
    if (path.isEmpty())
        return {};
    // A name still without an ending gets ".rtf", so ExportDocument recognises it instead of
    // sending the user back.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rtf");
    return path;
}

void SayNoDocumentToExport(QWidget* parent)
{
    // Uses the "Info" title and information icon, unlike ExportDocument's own no-document message,
    // which uses the default title and no icon.
    ShowMessage(QString::fromLatin1(kNoDocumentToExport), QStringLiteral("Info"), MessageIcon::Information,
                MessageButtons::Ok, parent);
}

bool ExportDocument(QWidget* window, textcontrol::TextControl* document, QString& fileName)
{
    if (!document) {
        ShowMessage(QString::fromLatin1(kNoDocumentToExport), common::DefaultMessageTitle(),
                    MessageIcon::None, MessageButtons::Ok, window);
        return false;
    }
    int code = FormatFromFileName(fileName);
    // Another ending than the ones understood gets an explanation and the Save dialog again,
    // until a usable name is given or the user cancels.
    while (code == formatcode::Unknown || code == formatcode::TextControlOwn) {
        explainEnding(window, fileName);
        fileName = AskExportFileName(window);
        if (fileName.isEmpty())
            return false;
        code = FormatFromFileName(fileName);
    }
    const QFileInfo target(fileName);
    QString error;
    // A missing folder gets its own message instead of the writer's error; both end in the same
    // failure box.
    if (!target.absoluteDir().exists())
        error = QStringLiteral("Folder \"%1\" tidak ditemukan.")
                    .arg(QDir::toNativeSeparators(target.absolutePath()));
    if (error.isEmpty()) {
        // The busy pointer covers only the save and is restored before any message box appears.
        shell::BusyPointer busy;
        // The loop has ruled out codes 0 and 3, so FormatOfCode never returns Unknown here.
        const textcontrol::IoResult result = document->save(fileName, FormatOfCode(code));
        if (!result.ok)
            error = result.error;
    }
    if (!error.isEmpty()) {
        common::ShowFailure(QStringLiteral("Dokumen tidak dapat diekspor ke \"%1\":\n%2")
                                .arg(QDir::toNativeSeparators(fileName), error),
                            common::DefaultMessageTitle(), MessageIcon::None, window);
        return false;
    }
    // After success, fileName holds the name actually written, which may be one the loop asked
    // for, and the caller can reuse it.
    ShowMessage(QString::fromLatin1(kExportDocumentDone), QStringLiteral("Info"), MessageIcon::Information,
                MessageButtons::Ok, window);
    return true;
}

bool ExportDocument(QWidget* window, QString& fileName)
{
    // A null window gives a null control, which the other overload answers with the no-document
    // message and false.
    textcontrol::TextControl* document =
        window ? window->findChild<textcontrol::TextControl*>(QStringLiteral("rtf1")) : nullptr;
    return ExportDocument(window, document, fileName);
}

} // namespace output
