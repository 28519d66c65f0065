/*
 * Builds the attachments' help file for the sample database. Each regulation with STATUSLAMP 1 and
 * a non-empty LAMP name gets one page: a title made from its upper-cased citation, two fixed
 * sentences naming its subject and its date, and a table of two to five rows. The pages are
 * collected first and handed to the help-file writer in one call.
 */
#include "sampledb/attachments.h"

#include "common/files.h"
#include "regulations/helpfilewriter.h"
#include "sampledb/rng.h"

namespace sampledata {

namespace {

// The pages' table rows: what such attachments list, in the sample's own words.
const char* const kItems[] = {"Formulir permohonan",
                              "Surat pernyataan Wajib Pajak",
                              "Daftar lampiran dokumen pendukung",
                              "Bukti penerimaan surat",
                              "Tata cara pengisian formulir",
                              "Contoh perhitungan",
                              "Daftar nama kantor pelayanan",
                              "Bagan alur proses"};

} // namespace

common::ErrorInfo WriteAttachmentHelpFile(const QString& databaseFolder, const SampleData& data)
{
    QList<regulations::HelpFileEntry> pages;
    for (const Regulation& r : data.regulations) {
        if (r.statusLamp != 1 || r.lamp.isEmpty())
            continue;
        Rng rng = Rng::forItem(data.options.seed, std::uint64_t(r.id), 23);
        const QString citation = data.citation(r);
        QList<QPair<QString, QString>> rows;
        // Row items cycle through the eight names starting at the regulation id: id 7 with three
        // rows takes items 7, 0 and 1, pointing to pages 2, 3 and 4.
        const int count = rng.between(2, 5);
        for (int i = 0; i < count; ++i)
            rows.append(
                {QString::fromLatin1(kItems[(r.id + i) % 8]), QStringLiteral("Lihat halaman %1").arg(i + 2)});
        pages.append(
            {r.lamp, regulations::AttachmentPage(
                         QStringLiteral("LAMPIRAN ") + citation.toUpper(),
                         {QStringLiteral("Lampiran ini merupakan bagian yang tidak terpisahkan dari ") +
                              citation + QStringLiteral(" tentang ") + r.subject + QLatin1Char('.'),
                          QStringLiteral("Ditetapkan di Jakarta pada tanggal ") +
                              r.date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.')},
                         rows)});
    }
    // With no qualifying regulation, no file is written and no error is returned.
    if (pages.isEmpty())
        return {};
    QString error;
    // A write failure becomes a PathFileAccess error carrying the writer's own text.
    if (!regulations::WriteHelpFile(common::JoinPath(databaseFolder, QStringLiteral("AttDAT.chm")), pages,
                                 &error))
        return common::makeError(common::err::PathFileAccess, error);
    return {};
}

} // namespace sampledata
