/*
 * Builds the large benchmark document once per process: the HTML is assembled in a function-local
 * static on its first call. The RTF form parses that HTML into a QTextDocument and writes it
 * through the program's RTF writer, so a first call to bigRtf also builds the HTML.
 */
#include "bigdocument.h"

#include "richtext/rtf.h"

#include <QTextDocument>

namespace benchdoc {

const QString& bigHtml()
{
    static const QString html = [] {
        QString h = QStringLiteral("<html><body style=\"font-family:Verdana; font-size:10pt\">");
        for (int i = 1; i <= 4300; ++i) {
            h += QStringLiteral(
                     "<p align=\"justify\"><b>Pasal %1</b> Penghasilan yang dipotong Pajak Penghasilan "
                     "Pasal 21 adalah penghasilan yang diterima atau diperoleh secara teratur, termasuk "
                     "<span style=\"background-color:#dcebff\">tunjangan dan imbalan</span> yang diberikan "
                     "oleh pemberi kerja kepada pegawai tetap dalam tahun pajak berjalan.</p>")
                     .arg(i);
            // Every 40th article is followed by a six-row table, which makes 107 tables over 4300
            // articles. Row r shows 5*r, so the rates run from 0 to 25.
            if (i % 40 == 0) {
                h +=
                    QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
                for (int r = 0; r < 6; ++r)
                    h += QStringLiteral("<tr><td>Lapisan %1</td><td>%2%</td><td>keterangan</td></tr>")
                             .arg(r)
                             .arg(5 * r);
                h += QStringLiteral("</table>");
            }
        }
        return h + QStringLiteral("</body></html>");
    }();
    return html;
}

const QByteArray& bigRtf()
{
    static const QByteArray rtf = [] {
        QTextDocument doc;
        doc.setHtml(bigHtml());
        return richtext::writeRtf(doc);
    }();
    return rtf;
}

} // namespace benchdoc
