/*
 * Builds the status notice for REGSTATUS codes 1-9 from a single table of nine entries. Each code
 * maps to an opening fragment and, for some codes, a tail and a short status. StatusSentence joins
 * these with the type, number and link markup. StatusNoticeMarkup wraps that sentence in a fixed
 * layout, and StatusText gives the short form for the status pane. Outside 1-9 the table yields
 * nothing, so the sentence is empty, the short status is "-" and the markup keeps its frame with
 * no sentence.
 */
#include "regulations/statusnotice.h"

namespace regulations {

namespace {

const QString kLink = QStringLiteral("<Hyperlink Click='HyperClick'>Klik di sini</Hyperlink>");
const QString kReplaced = QStringLiteral("Sudah tidak berlaku lagi karena diganti atau dicabut");

struct Notice
{
    // True: the sentence ends with the link, then `h`, then the type and number again, and
    // `status` is its short form. False: a fixed continuation follows instead, and the short form
    // is kReplaced.
    bool shapeA;
    const char* s;
    const char* h; // shape A only: the text after the link
    const char* status;
};

const Notice* noticeFor(int code)
{
    static const Notice notices[] = {
        {true, " Sudah tidak berlaku lagi karena diganti atau dicabut. ",
         " atau Klik Status Peraturan untuk melihat peraturan yang mengganti atau mencabut ",
         "Sudah tidak berlaku lagi karena diganti atau dicabut"},
        {true, " Telah mengalami perubahan atau penyempurnaan. ",
         " atau Klik Status Peraturan untuk melihat peraturan yang merubah atau menyempurnakan ",
         "Telah mengalami perubahan atau penyempurnaan"},
        {true, " Diralat. ", " atau Klik Status Peraturan untuk melihat peraturan yang meralat ", "Diralat"},
        {false, " Telah mengalami perubahan atau penyempurnaan ", nullptr, nullptr},
        {false, " Diralat ", nullptr, nullptr},
        {true, " Telah beberapa kali mengalami perubahan atau penyempurnaan. ",
         " atau Klik Status Peraturan untuk melihat peraturan-peraturan yang merubah atau menyempurnakan ",
         "Telah beberapa kali mengalami perubahan atau penyempurnaan"},
        {true, " Telah beberapa kali Diralat. ",
         " atau Klik Status Peraturan untuk melihat peraturan-peraturan yang meralat ",
         "Telah beberapa kali Diralat"},
        {false, " Telah beberapa kali mengalami perubahan atau penyempurnaan ", nullptr, nullptr},
        {false, " Telah beberapa kali Diralat ", nullptr, nullptr},
    };
    // Codes are 1-based: code 1 is notices[0]. Zero, negatives and anything above 9 give null.
    if (code < 1 || code > 9)
        return nullptr;
    return &notices[code - 1];
}

} // namespace

QString StatusSentence(int code, const QString& type, const QString& number)
{
    const Notice* n = noticeFor(code);
    if (!n)
        return {};
    // Example for code 3, type "PP", number "12": head is "PP Nomor 12 Diralat. ", then the link,
    // the code's tail, and "PP Nomor 12.".
    const QString head = type + QStringLiteral(" Nomor ") + number + QString::fromUtf8(n->s);
    if (n->shapeA)
        return head + kLink + QString::fromUtf8(n->h) + type + QStringLiteral(" Nomor ") + number +
               QLatin1Char('.');
    // The shape B fragments end without a period, so the fixed text starting "dan" continues the
    // same sentence.
    return head + QStringLiteral("dan kondisi terakhir peraturan tersebut sudah tidak berlaku lagi ") +
           QStringLiteral("karena diganti atau dicabut. ") + kLink +
           QStringLiteral(" atau Klik Status Peraturan untuk melihat detail peraturan terkait.");
}

QString StatusText(int code)
{
    const Notice* n = noticeFor(code);
    if (!n)
        return QStringLiteral("-");
    // Shape B codes get the revoked text because their sentence goes on to say the regulation's
    // latest state is no longer in force.
    return n->shapeA ? QString::fromUtf8(n->status) : kReplaced;
}

QString StatusNoticeMarkup(int code, const QString& type, const QString& number)
{
    QString m;
    m += QStringLiteral("<Grid x:Name='LayoutRoot' TextBlock.FontQuality='ClearType'>");
    m += QStringLiteral("<Grid Grid.Row='1'>");
    m += QStringLiteral("<ScrollViewer Grid.Column='1' VerticalScrollBarVisibility='Auto'>");
    m += QStringLiteral("<StackPanel TextBlock.FontFamily='Tahoma'>");
    m += QStringLiteral("<Border BorderThickness='1' BorderBrush='#bdcaea'>");
    m += QStringLiteral("<Border.Background>");
    m += QStringLiteral("<LinearGradientBrush EndPoint='1, 0.5' StartPoint='0, 0.5'>");
    m += QStringLiteral("<GradientStop Color='#f1c714' Offset='0'/>");
    m += QStringLiteral("<GradientStop Color='#fff4df' Offset='1'/>");
    m += QStringLiteral("</LinearGradientBrush>");
    m += QStringLiteral("</Border.Background>");
    m += QStringLiteral("<Grid>");
    m += QStringLiteral(
        "<TextBlock Foreground='#30486e' FontSize='12' Margin='12,4,2,2'><Bold>PERHATIAN :</Bold>"
        "</TextBlock>");
    m += QStringLiteral("</Grid>");
    m += QStringLiteral("</Border>");
    m += QStringLiteral("<Border BorderThickness='1, 0, 1, 1' BorderBrush='#e7c597' Background='#fff5e3'>");
    m += QStringLiteral("<TextBlock TextWrapping='Wrap' Margin='12, 4, 12, 12'><Bold>");
    // Only type and number are escaped, before StatusSentence sees them. The link markup it adds
    // must stay live, so the finished sentence is not escaped again.
    m += StatusSentence(code, type.toHtmlEscaped(), number.toHtmlEscaped());
    m += QStringLiteral("</Bold>");
    m += QStringLiteral("</TextBlock>");
    m += QStringLiteral("</Border>");
    m += QStringLiteral("</StackPanel>");
    m += QStringLiteral("</ScrollViewer>");
    m += QStringLiteral("</Grid>");
    m += QStringLiteral("</Grid>");
    return m;
}

} // namespace regulations
