/*
 * Builds the markup for the dialogs' notice panels, plus small widget helpers. frameStart and
 * frameEnd wrap a heading and body in a bordered, shaded frame whose heading shows image 12. That
 * icon appears only once MakeNoticePanel has registered the image in the shared store.
 * ExportHintMarkup and PageSetupNoticeMarkup fill the frame, and BusyPointer pairs an override
 * cursor with its restore.
 */
#include "output/dialogparts.h"

#include "commandbars/iconstore.h"
#include "common/files.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "output/hooks.h"

#include <QAbstractButton>
#include <QApplication>

namespace output {

namespace {

// Opens the outer Border, the font StackPanel and the body StackPanel, which frameEnd closes; the
// heading row and its two one-pixel rules are complete here. The heading goes in as markup,
// unescaped.
QString frameStart(const QString& heading)
{
    return QStringLiteral(
               "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
               "<StackPanel TextBlock.FontFamily='Tahoma'>"
               "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>"
               "   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
               "FontWeight='Bold'>") +
           heading +
           QStringLiteral("</TextBlock>"
                          "   </StackPanel>"
                          "   <Border Height='1' Background='#9ebbdd' />"
                          "   <Border Height='1' Background='White' />"
                          "   <StackPanel Margin='10'>");
}

QString frameEnd()
{
    // Closes the body panel, the font panel and the Border in that order, so it must follow
    // exactly one frameStart.
    return QStringLiteral("   </StackPanel> "
                          "</StackPanel>"
                          "</Border>");
}

QString emphasised(const QString& text)
{
    return QStringLiteral("<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>") + text +
           QStringLiteral("</Run>");
}

} // namespace

QString ExportHintMarkup(const QString& object, const QString& result)
{
    // Shared tail of both tips: it closes the TextBlock that each tip opens.
    const QString ending =
        QStringLiteral(", klik Tombol Ekspor kemudian tentukan lokasi untuk menyimpan hasil ") + result +
        QStringLiteral(".</TextBlock>");
    // Three paragraphs: what the export is for, then the RTF tip and the PDF tip, each naming its
    // option in red; the later two get a top margin of 9.
    return frameStart(QStringLiteral("Petunjuk :")) +
           QStringLiteral("   <TextBlock TextWrapping='Wrap'>Digunakan untuk mengekspor ") + object +
           QStringLiteral(" ke dalam format pdf maupun rtf yang kemudian dapat disimpan di lokasi yang "
                          "diinginkan.</TextBlock>") +
           QStringLiteral("   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Untuk mengekspor ") +
           object + QStringLiteral(" ke dalam format RTF, pilih opsi ") +
           emphasised(QStringLiteral("Rich Text Format (RTF)")) + ending +
           QStringLiteral("   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Untuk mengekspor ") +
           object + QStringLiteral(" ke dalam format PDF, pilih opsi ") +
           emphasised(QStringLiteral("Adobe PDF Files (PDF)")) + ending + frameEnd();
}

QString PageSetupNoticeMarkup()
{
    return frameStart(QStringLiteral("Perhatian :")) +
           QStringLiteral(
               "   <TextBlock TextWrapping='Wrap'>Seluruh dokumen pada Vestara 6.0 dapat ditampilkan dan "
               "dicetak dengan baik menggunakan default printer ") +
           emphasised(QStringLiteral("Epson Stylus tipe apa saja")) + QStringLiteral(".</TextBlock>") +
           QStringLiteral(
               "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Informasi mengenai Setting Printer "
               "dapat Anda baca di : <Run FontWeight='Bold' TextDecorations='Underline'>User' Guide &gt;&gt; "
               "Pendahuluan &gt;&gt; Konfigurasi yang diperlukan</Run>.</TextBlock>") +
           frameEnd();
}

markup::MarkupLabel* MakeNoticePanel(QWidget* parent, const QString& markupText, int height)
{
    markup::ImageStore& images = markup::ImageStore::shared();
    // Only the first panel registers the image; later panels find id 12 already in the store and
    // skip the file.
    if (!images.contains(12))
        images.addFile(12, vestara::JoinPath(vestara::ProgramFolder(), QStringLiteral("Face/light.png")));
    auto* label = new markup::MarkupLabel(parent);
    label->setObjectName(QStringLiteral("LabelMarkup"));
    label->setFrameShape(QFrame::NoFrame);
    label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    // The height is fixed and both scroll bars are off, so markup taller than `height` cannot be
    // scrolled into view.
    label->setFixedHeight(height);
    label->setMarkup(markupText);
    return label;
}

void SetButtonIcon(QAbstractButton* button, int id)
{
    const QIcon icon = IconStore2().icon(id);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
}

BusyPointer::BusyPointer()
{
    // Override cursors stack in Qt, so nested instances each push one cursor and the normal
    // pointer returns only when the last instance is gone.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

} // namespace output
