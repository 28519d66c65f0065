/*
 * Builds the fixed list of sample update packages and writes them as rows of the database folder's
 * update-history table. SampleUpdateHistory fills each entry in the member order of
 * UpdateHistoryEntry and renders its notes as RTF through notesRtf. WriteUpdateHistory first has
 * WriteUpdateHistoryTable prepare the table, then opens it and appends one blanked, fully assigned
 * record per entry, stopping at the first failing engine call. The table is closed on every path
 * once it has been opened.
 */
#include "sampledb/updatehistory.h"

#include "common/tablecalls.h"
#include "sampledb/packages.h"
#include "update/families.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/value.h"

#include <QDir>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// A package's notes: a bold heading, the release line and the items, one paragraph each.
QByteArray notesRtf(const QString& heading, const QDate& date, const QStringList& items, const QString& closing = {})
{
    // One font and one extra colour are declared; \cf1 in the heading selects that colour, and
    // \fs20 and \fs26 are half-point sizes. Text is converted with toLatin1, so any character
    // outside Latin-1 becomes '?'.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}"
                     "{\\colortbl;\\red31\\green73\\blue125;}\\f0\\fs20 "
                     "\\pard\\sa120{\\b\\fs26\\cf1 " +
                     heading.toLatin1() + "}\\par "
                     "\\pard\\sa120 Tanggal rilis: " +
                     date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() +
                     "\\par "
                     "\\pard\\sa60{\\b Isi paket:}\\par ";
    // Each item is a bullet paragraph with a hanging indent: \li440 indents the text and \fi-220
    // pulls the bullet back out, both in twips.
    for (const QString& item : items)
        rtf += "\\pard\\fi-220\\li440\\sa60\\bullet   " + item.toLatin1() + "\\par ";
    // The closing paragraph is omitted when it is empty, which is the case for the correction
    // package.
    if (!closing.isEmpty())
        rtf += "\\pard\\sb120\\sa60 " + closing.toLatin1() + "\\par ";
    // This brace closes the group opened at the very start of the document.
    rtf += "}";
    return rtf;
}

} // namespace

// The entries are positional aggregates in the field order id, name, date, size, realSize,
// families, title, notes. The MB sizes agree with realSize: 2.4 × 1,048,576 = 2,516,582.4, which
// rounds to 2,516,582.
std::vector<UpdateHistoryEntry> SampleUpdateHistory()
{
    const QString closing = QStringLiteral(
        "Paket ini dipasang melalui Online Update. Katalog setiap fitur menampilkan data baru setelah "
        "fitur dibuka kembali.");
    std::vector<UpdateHistoryEntry> h;
    h.push_back({1, QStringLiteral("UPD20150302.zip"), QDate(2015, 3, 2), QStringLiteral("2,4 MB"), 2'516'582,
                 {QStringLiteral("PERATURANDATA"), QStringLiteral("LAMPIRAN"), QStringLiteral("KMKDATA")},
                 QStringLiteral("Update data Vestara 02/03/2015"),
                 notesRtf(QStringLiteral("Update Database Vestara 6.0 - Maret 2015"), QDate(2015, 3, 2),
                          {QStringLiteral("46 peraturan baru: Peraturan Menteri Keuangan, Peraturan Direktur "
                                          "Jenderal Pajak dan Surat Edaran Direktur Jenderal Pajak"),
                           QStringLiteral("Lampiran peraturan dalam format PDF untuk 12 peraturan"),
                           QStringLiteral("Kurs pajak (KMK) untuk periode 4 Februari s.d. 3 Maret 2015")},
                          closing)});
    h.push_back({2, QStringLiteral("UPD20150401.zip"), QDate(2015, 4, 1), QStringLiteral("1,8 MB"), 1'887'437,
                 {QStringLiteral("PERATURANDATA"), QStringLiteral("KMKDATA"), QStringLiteral("BIDATA"),
                  QStringLiteral("ARTIKELDATA")},
                 QStringLiteral("Update data Vestara 01/04/2015"),
                 notesRtf(QStringLiteral("Update Database Vestara 6.0 - April 2015"), QDate(2015, 4, 1),
                          {QStringLiteral("31 peraturan baru, antara lain ketentuan pelaporan SPT Tahunan PPh "
                                          "Orang Pribadi"),
                           QStringLiteral("Kurs pajak (KMK) untuk periode 4 Maret s.d. 31 Maret 2015"),
                           QStringLiteral("Kurs transaksi Bank Indonesia bulan Maret 2015"),
                           QStringLiteral("8 artikel perpajakan baru")},
                          closing)});
    h.push_back({3, QStringLiteral("UPD20150504.zip"), QDate(2015, 5, 4), QStringLiteral("3,1 MB"), 3'250'586,
                 {QStringLiteral("PERATURANDATA"), QStringLiteral("COURTDATA"), QStringLiteral("TREATYDATA")},
                 QStringLiteral("Update data Vestara 04/05/2015"),
                 notesRtf(QStringLiteral("Update Database Vestara 6.0 - Mei 2015"), QDate(2015, 5, 4),
                          {QStringLiteral("27 peraturan baru dan 5 peraturan yang statusnya diperbarui"),
                           QStringLiteral("120 putusan Pengadilan Pajak tahun 2014"),
                           QStringLiteral("Protokol perubahan dua Persetujuan Penghindaran Pajak Berganda "
                                          "(P3B)")},
                          closing)});
    h.push_back({4, QStringLiteral("UPD20150601.zip"), QDate(2015, 6, 1), QStringLiteral("940 KB"), 962'150,
                 {QStringLiteral("PERATURANDATA"), QStringLiteral("KMKDATA"), QStringLiteral("FORMULIR")},
                 QStringLiteral("Update data Vestara 01/06/2015"),
                 notesRtf(QStringLiteral("Update Database Vestara 6.0 - Juni 2015"), QDate(2015, 6, 1),
                          {QStringLiteral("22 peraturan baru"),
                           QStringLiteral("Kurs pajak (KMK) untuk periode 1 April s.d. 2 Juni 2015"),
                           QStringLiteral("Formulir perpajakan terbaru, termasuk formulir SPT Masa PPN")},
                          closing)});
    // The correction package has the same date as package 4 but a larger id, so the two stay
    // ordered. It sets only one family flag and passes no closing paragraph.
    h.push_back({5, QStringLiteral("UPD20150601P.zip"), QDate(2015, 6, 1), QStringLiteral("48 KB"), 48'733,
                 {QStringLiteral("PERATURANDATA")}, QStringLiteral("Perbaikan data Vestara 01/06/2015"),
                 notesRtf(QStringLiteral("Perbaikan Update Juni 2015"), QDate(2015, 6, 1),
                          {QStringLiteral("Perbaikan judul dan tanggal penetapan 3 peraturan dari paket "
                                          "UPD20150601.zip"),
                           QStringLiteral("Perbaikan tautan ke peraturan yang dicabut")})});
    return h;
}

ErrorInfo WriteUpdateHistory(xbase::Engine& engine, const QString& databaseFolder,
                             const std::vector<UpdateHistoryEntry>& entries)
{
    // The table is prepared before the entries are checked, so an empty list still leaves an empty
    // table behind. Any error from this step is returned unchanged.
    if (ErrorInfo e = WriteUpdateHistoryTable(engine, databaseFolder))
        return e;
    if (entries.empty())
        return {};
    // The path is relative to the database folder and carries no extension; the engine resolves
    // it.
    const QString path = QDir(databaseFolder).filePath(QStringLiteral("Update/UPDHIST"));
    xbase::Table* t = engine.open(path);
    if (!t)
        return makeError(common::err::TableOpen,
                         QStringLiteral("%1 cannot be opened: %2").arg(path, engine.errorText()));
    // Each use looks the field up by name on t again.
    const auto field = [&](const char* n) { return common::d4field(t, QLatin1String(n)); };
    int rc = 0;
    for (const UpdateHistoryEntry& e : entries) {
        // blank() clears the new record buffer. EDISI, TGLRILIS and KETERANGAN are assigned only
        // conditionally, so without it they could keep values from an earlier record.
        rc = t->appendStart();
        if (rc == 0)
            rc = t->blank();
        if (rc != 0)
            break;
        field("IDHISTORY")->assignLong(e.id);
        field("NAMAFILE")->assign(QStringView(e.name));
        field("SIZE")->assign(QStringView(e.size));
        // An invalid date is stored as 0, the empty date.
        field("TGL")->assignDate(e.date.isValid() ? xbase::julianFromQDate(e.date) : 0);
        field("REALSIZE")->assignLong(e.realSize);
        // Every known family flag is written on every row: true when the entry lists it (compared
        // without case), false otherwise. Entry 5, for example, sets only PERATURANDATA and leaves
        // the other flags false.
        for (const update::Family& f : update::Families())
            field(f.flag)->assignLogical(e.families.contains(QLatin1String(f.flag), Qt::CaseInsensitive));
        field("JUDUL")->assign(QStringView(e.title));
        if (e.date.isValid()) {
            // The edition is the month and four-digit year of the date, for example "06/" followed
            // by the year.
            field("EDISI")->assign(QStringView(e.date.toString(QStringLiteral("MM/yyyy"))));
            field("TGLRILIS")->assignDate(xbase::julianFromQDate(e.date));
        }
        // The version and sender are the same constants on every row.
        field("VERSI")->assign(QByteArrayView("6.0"));
        field("PENGIRIM")->assign(QByteArrayView("Vestara"));
        if (!e.notes.isEmpty())
            field("KETERANGAN")->assignMemo(QByteArrayView(e.notes));
        // A failed append ends the loop. Records appended before it remain in the table.
        rc = t->append();
        if (rc != 0)
            break;
    }
    // The message is read before closing, so the error text reflects the call that failed.
    const QString errorText = engine.errorText();
    engine.close(t);
    if (rc != 0)
        return makeError(common::err::TableWrite, QStringLiteral("%1 cannot be written: %2").arg(path, errorText));
    return {};
}

} // namespace sampledata
