#pragma once
// The printable rate documents, written into the document of the window's hidden text control
// as real tables (column widths, borders and cell shading), so that the preview, the printer, PDF,
// RTF and DOCX all carry them. The document uses the control's font, Arial; only sizes and
// weights change.
//
//   KMK:  "Nilai Kurs" / "Berdasarkan Keputusan Menteri Keuangan" / "Nomor : ..." /
//         "Masa berlaku : a s/d b" (11 pt bold), an empty line, then the rate table (10 pt):
//         No. 600 | Mata Uang 4000 | Per (/) 1000 | Nilai Tukar 1600 twips.
//   BI:   "KURS BANK INDONESIA" (14 pt bold), "Tanggal : d" (11 pt bold), then under
//         "Kurs Transaksi :" and "Kurs Uang Kertas Asing :" (11 pt bold italic) one table each:
//         No. 600 | Mata Uang 2800 | Kode 1000 | Satuan 1000 | Nilai Jual, Beli, Tengah 1500 each.
// Every cell has a thin border; the header row is RGB(192,192,192) and bold, centred; every even
// table row (the 1st, 3rd, ... data row) RGB(224,224,224).
#include "rates/bidata.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <vector>

class QTextDocument;

namespace rates {

// The page footer a document asks for (the text control draws it on every page).
struct FooterSpec
{
    QString text; // "{page}" stands for the page number
    QString fontFamily = QStringLiteral("Verdana");
    double pointSize = 8;
    bool bold = false;
    bool italic = true;
};

inline const QColor kHeaderShade(192, 192, 192);
inline const QColor kRowShade(224, 224, 224);
inline const QString kDocumentFont = QStringLiteral("Arial");

struct KmkDocumentInput
{
    QString number; // the decree's number ("Dasar Hukum")
    QString start;  // its dates as the window writes them
    QString end;
    QString rateMemo; // DAFTARKURSKMK
};

// Replaces `doc`'s content with the decree's rate document; one table row per rate line. A short
// line fills the cells it has and leaves the rest empty, and an empty line (a memo ending in CR
// LF) gives a row with its number only: the table and the footer are always complete. Footer:
// `productTitle` & " Document", without page number.
FooterSpec BuildKmkDocument(QTextDocument& doc, const KmkDocumentInput& input, const QString& productTitle);

// Replaces `doc`'s content with the rate document of one date: its two tables hold the rows of
// the window's two by-date tables, in the order shown. Footer: `productTitle` &
// " Document - Page : " and the page number. Without a date (`dateText` empty: no date selected)
// the document is its title line alone, without footer.
FooterSpec BuildBiDocument(QTextDocument& doc, const QString& dateText,
                           const std::vector<BiRateRow>& transaction, const std::vector<BiRateRow>& banknote,
                           const QLocale& locale, const QString& productTitle);

// Column widths in twips of the two documents' tables.
inline constexpr int kKmkColumns[4] = {600, 4000, 1000, 1600};
inline constexpr int kBiColumns[7] = {600, 2800, 1000, 1000, 1500, 1500, 1500};

} // namespace rates
