#pragma once
// Pieces shared by the export and page-setup dialogs: their notice-panel markup, the panel
// itself, button icons from the main window's icon store and the busy pointer.
#include <QString>

class QAbstractButton;
class QWidget;

namespace markup {
class MarkupLabel;
}

namespace output {

// The hint panel of an export dialog. `object` is what is exported ("dokumen", "katalog") and
// `result` how the export is called at the end of the tips ("Ekspor Dokumen", "Ekspor Katalog").
QString ExportHintMarkup(const QString& object, const QString& result);
// The notice of the page-setup dialog ("Perhatian :" and the printer advice).
QString PageSetupNoticeMarkup();

// A markup label showing `markup` at a fixed height (image 12 is registered when missing).
markup::MarkupLabel* MakeNoticePanel(QWidget* parent, const QString& markup, int height);

// The button shows icon `id` of the main window's icon store at 16 pixels.
void SetButtonIcon(QAbstractButton* button, int id);

// The hourglass over the whole program while an instance lives.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace output
