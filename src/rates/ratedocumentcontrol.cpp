/*
 * Creates the rate windows' hidden text control with an A4 page and writes the decree or Bank
 * Indonesia rate document into it. `KeepPage` takes the first page's setup when it is built and
 * puts it back on every page when it is destroyed, so the page the user chose survives the
 * rebuild. The footer is set only after that scope closes.
 */
#include "rates/ratedocumentcontrol.h"

#include "textcontrol/textcontrol.h"

namespace rates {

namespace {

// The page the document had before it was rebuilt, kept for the new one.
class KeepPage
{
public:
    explicit KeepPage(textcontrol::TextControl& control)
        : m_control(control), m_page(control.pagedDocument()->pageSetup(0))
    {
    }
    // Applies the saved setup to every page, so the whole document takes the first page's setup.
    ~KeepPage() { m_control.pagedDocument()->setPageSetupAll(m_page); }
    KeepPage(const KeepPage&) = delete;
    KeepPage& operator=(const KeepPage&) = delete;

private:
    textcontrol::TextControl& m_control;
    textcontrol::PageSetup m_page;
};

} // namespace

textcontrol::TextControl* MakeRateDocumentControl(QWidget* window)
{
    auto* rtf1 = new textcontrol::TextControl(window);
    rtf1->setObjectName(QStringLiteral("rtf1"));
    rtf1->hide();
    textcontrol::PageSetup a4;
    a4.paperWidth = 11906;
    a4.paperHeight = 16837;
    // Set as both the default and the current setup, so existing pages and any later ones get A4.
    rtf1->pagedDocument()->setDefaultPageSetup(a4);
    rtf1->pagedDocument()->setPageSetupAll(a4);
    return rtf1;
}

textcontrol::Footer FooterOf(const FooterSpec& spec)
{
    textcontrol::Footer footer;
    footer.text = spec.text;
    footer.fontFamily = spec.fontFamily;
    footer.pointSize = spec.pointSize;
    footer.bold = spec.bold;
    footer.italic = spec.italic;
    return footer;
}

void PutKmkDocument(textcontrol::TextControl& rtf1, const KmkDocumentInput& input, const QString& productTitle)
{
    FooterSpec footer;
    {
        // `keep` dies at the closing brace: the page is restored after the builder rewrote the
        // document and before the footer is set from the builder's spec.
        KeepPage keep(rtf1);
        footer = BuildKmkDocument(*rtf1.document(), input, productTitle);
    }
    rtf1.setFooter(FooterOf(footer));
}

void PutBiDocument(textcontrol::TextControl& rtf1, const QString& dateText, const std::vector<BiRateRow>& transaction,
                   const std::vector<BiRateRow>& banknote, const QLocale& locale, const QString& productTitle)
{
    FooterSpec footer;
    {
        KeepPage keep(rtf1);
        footer = BuildBiDocument(*rtf1.document(), dateText, transaction, banknote, locale, productTitle);
    }
    rtf1.setFooter(FooterOf(footer));
}

} // namespace rates
