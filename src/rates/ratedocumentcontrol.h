#pragma once
// The rate windows' hidden text control `rtf1`: an A4 portrait page (11906 x 16837 twips) that
// print, page setup and export work on, and the rate documents written into it. A new document
// keeps the page the user set up; its footer replaces the last one.
#include "rates/ratedocuments.h"
#include "textcontrol/pageddocument.h"

class QWidget;

namespace textcontrol {
class TextControl;
}

namespace rates {

// The hidden control, named "rtf1" (the export finds it by that name), with its A4 page.
textcontrol::TextControl* MakeRateDocumentControl(QWidget* window);

textcontrol::Footer FooterOf(const FooterSpec& spec);

void PutKmkDocument(textcontrol::TextControl& rtf1, const KmkDocumentInput& input, const QString& productTitle);
void PutBiDocument(textcontrol::TextControl& rtf1, const QString& dateText, const std::vector<BiRateRow>& transaction,
                   const std::vector<BiRateRow>& banknote, const QLocale& locale, const QString& productTitle);

} // namespace rates
