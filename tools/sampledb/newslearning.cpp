// The sample news clippings and the e-learning book.
#include "sampledb/newslearning.h"

#include "common/files.h"
#include "sampledb/rng.h"
#include "sampledb/rtfbuilder.h"
#include "sampledb/sampledata.h"
#include "sampledb/tablewriter.h"
#include "sampledb/textbank.h"

#include <algorithm>

namespace sampledata {

using common::ErrorInfo;

namespace {

// Builds the sample news clippings and the e-learning book from the seed alone, and writes them
// into FoxPro 2 tables: DFBERITA for news, and DFLEARNJENIS, DFLEARNTOPIK, DFLEARNDATA and
// DFLEARNTREE for the book. Each clipping comes from its own Rng keyed by seed, index and stream
// 711, so the news writer can pull clippings one at a time through a callback without holding them
// all. The book is built whole: categories, then topics, then documents (stream 712), then a tree
// that refers to document IDs and titles. WriteNewsAndLearningTables joins both paths using
// Options. Clipping dates fall between these two days inclusive.
const QDate kFirstNewsDay(2001, 1, 1);
const QDate kLastNewsDay(2015, 12, 31);

// Body as RTF: the title as heading, an italic line with source and dd/MM/yyyy date, one lead
// sentence, then middle paragraphs. The Rng continues from the caller's draws, so moving any draw
// here or in the caller changes every body made from a given seed.
QByteArray newsBody(const NewsClipping& c, Rng& rng)
{
    static const QStringList leads = words(
        {"Direktorat Jenderal Pajak (DJP) menegaskan bahwa ketentuan baru ini berlaku bagi seluruh Wajib "
         "Pajak tanpa kecuali.",
         "Kementerian Keuangan menyatakan kebijakan tersebut diambil untuk memperluas basis pajak dan "
         "meningkatkan kepatuhan sukarela.",
         "Kalangan pengusaha menyambut baik langkah pemerintah, meskipun sejumlah ketentuan teknis masih "
         "perlu diperjelas.",
         "Pengamat perpajakan menilai perubahan ini akan berdampak langsung pada arus kas perusahaan.",
         "Dalam keterangan persnya, pejabat DJP menyebut penerimaan pajak hingga akhir bulan lalu telah "
         "mencapai target yang ditetapkan."});
    static const QStringList middles = words(
        {"Wajib Pajak diminta menyampaikan Surat Pemberitahuan tepat waktu agar terhindar dari sanksi "
         "administrasi berupa denda.",
         "Restitusi Pajak Pertambahan Nilai akan diproses lebih cepat bagi Pengusaha Kena Pajak yang "
         "memenuhi kriteria tertentu.",
         "Pemeriksaan pajak akan difokuskan pada sektor usaha yang tingkat kepatuhannya masih rendah.",
         "Fasilitas pengurangan Pajak Penghasilan diberikan kepada industri pionir yang menanamkan modal "
         "baru.",
         "Penggunaan Faktur Pajak elektronik diwajibkan secara bertahap mulai tahun depan.",
         "Sosialisasi ketentuan ini dilakukan di seluruh Kantor Pelayanan Pajak."});
    RtfBuilder b;
    b.heading(c.title, 1);
    b.paragraph(Align::Left);
    b.italic(c.source + QStringLiteral(", ") + c.date.toString(QStringLiteral("dd/MM/yyyy")));
    b.paragraph();
    b.text(pickOne(leads, rng));
    // The bound is drawn again before each pass, so the loop ends at the first draw not above i.
    // The first test needs only a draw of at least 1, so there is at least one middle paragraph,
    // and never more than three.
    for (int i = 0; i < rng.between(1, 3); ++i) {
        b.paragraph();
        b.text(pickOne(middles, rng));
    }
    return b.finish();
}

} // namespace

// Twelve fixed names in a function-local static, built once and handed out by reference.
const std::vector<QString>& NewsSources()
{
    static const std::vector<QString> sources{QStringLiteral("Bisnis Indonesia"),
                                              QStringLiteral("Kompas"),
                                              QStringLiteral("Kontan"),
                                              QStringLiteral("Investor Daily"),
                                              QStringLiteral("Republika"),
                                              QStringLiteral("Media Indonesia"),
                                              QStringLiteral("Koran Tempo"),
                                              QStringLiteral("Suara Pembaruan"),
                                              QStringLiteral("The Jakarta Post"),
                                              QStringLiteral("Jawa Pos"),
                                              QStringLiteral("Seputar Indonesia"),
                                              QStringLiteral("Neraca")};
    return sources;
}

NewsClipping GenerateNewsClipping(std::uint64_t seed, int index, int count)
{
    // Stream 711 keeps clipping i independent of the clippings before it, so any index can be made
    // alone.
    Rng rng = Rng::forItem(seed, std::uint64_t(index), 711);
    static const QStringList subjects =
        words({"PPh Pasal 21", "PPN", "Tax Amnesty", "Restitusi", "Pemeriksaan Pajak", "e-Faktur", "PBB",
               "Bea Meterai", "Transfer Pricing", "Penerimaan Pajak", "NPWP", "SPT Tahunan", "Insentif Pajak",
               "Pajak UMKM", "Cukai Rokok"});
    static const QStringList forms =
        words({"DJP Perketat Pengawasan %1", "Pemerintah Revisi Aturan %1", "Pengusaha Keluhkan %1",
               "Batas Waktu %1 Diperpanjang", "Target %1 Tahun Ini Naik", "Menkeu: %1 Harus Dibenahi",
               "Sosialisasi %1 Digencarkan", "DPR Minta Evaluasi %1"});
    NewsClipping c;
    c.id = index + 1;
    // From 2001-01-01 to 2015-12-31 is 5477 days, since 2004, 2008 and 2012 are leap years.
    const int days = int(kFirstNewsDay.daysTo(kLastNewsDay));
    // Batches: the date rises with the record number, give or take a few weeks.
    const int base = count > 1 ? int(std::int64_t(index) * days / (count - 1)) : 0;
    // A jitter of ±30 days is clamped back into 0..days, so the first and last records stay inside
    // 2001–2015.
    c.date = kFirstNewsDay.addDays(std::clamp(base + rng.between(-30, 30), 0, days));
    const std::vector<QString>& sources = NewsSources();
    // The first twelve clippings take the sources in list order, so each source appears once count
    // reaches 12. Later clippings pick at random.
    c.source = index < int(sources.size()) ? sources[std::size_t(index)] : rng.pick(sources);
    // The form is drawn before the subject, and its %1 receives the subject, e.g. "PPN
    // Diperpanjang" style titles such as "Batas Waktu PPN Diperpanjang".
    c.title = pickOne(forms, rng).arg(pickOne(subjects, rng));
    c.body = newsBody(c, rng);
    return c;
}

LearningBook GenerateLearningBook(std::uint64_t seed, int documents)
{
    LearningBook book;
    static const char* categoryNames[] = {"PPh", "PPN", "KUP", "PBB", "Bea Meterai", "Transfer Pricing"};
    static const std::vector<std::vector<const char*>> topicNames{
        {"Subjek dan Objek PPh", "PPh Pasal 21", "PPh Pasal 23/26", "PPh Badan"},
        {"Pengusaha Kena Pajak", "Faktur Pajak", "Pajak Masukan dan Keluaran"},
        {"NPWP dan Pendaftaran", "SPT dan Pembayaran", "Pemeriksaan dan Keberatan"},
        {"Objek PBB", "NJOP dan Tarif"},
        {"Dokumen Bermeterai"},
        {"Prinsip Kewajaran", "Dokumentasi TP"}};
    // Category IDs run 1 to 6 in array order.
    for (int c = 0; c < 6; ++c)
        book.categories.push_back({c + 1, QString::fromUtf8(categoryNames[c])});
    int topicId = 0;
    // Topic IDs run 1 to 15 across the categories in order (4+3+3+2+1+2), and each topic records
    // its category's ID.
    for (int c = 0; c < 6; ++c)
        for (const char* t : topicNames[std::size_t(c)])
            book.topics.push_back({++topicId, QString::fromUtf8(t), c + 1});

    static const QStringList lessons =
        words({"Pengantar %1", "Ketentuan Umum %1", "Studi Kasus %1", "Latihan Soal %1", "Tanya Jawab %1",
               "Ringkasan %1", "Contoh Penghitungan %1", "Kesalahan Umum dalam %1"});
    // At least one document per topic (15), even when documents is 0.
    const int n = std::max(documents, int(book.topics.size()));
    for (int i = 0; i < n; ++i) {
        // Stream 712 gives each document its own generator, so document i does not depend on
        // earlier ones.
        Rng rng = Rng::forItem(seed, std::uint64_t(i), 712);
        // Every topic first, then topics at random.
        const LearningTopic& topic =
            i < int(book.topics.size()) ? book.topics[std::size_t(i)] : rng.pick(book.topics);
        LearningDocumentData d;
        // Each index owns the pair 1000+2i and 1001+2i, so IDs rise with i, skip values and never
        // repeat. For example, i=3 gives 1006 or 1007.
        d.id = 1000 + i * 2 + rng.below(2);
        d.category = topic.category;
        d.topic = topic.id;
        // The "(i+1)" suffix keeps titles apart when a lesson form and topic repeat.
        d.title = pickOne(lessons, rng).arg(topic.name) + QStringLiteral(" (%1)").arg(i + 1);
        RtfBuilder b;
        b.heading(d.title, 1);
        b.paragraph();
        b.text(QStringLiteral("Modul ini membahas ") + topic.name +
               QStringLiteral(" dalam kerangka peraturan perpajakan yang berlaku."));
        b.heading(QStringLiteral("Tujuan Pembelajaran"), 2);
        b.listItem(QStringLiteral("Memahami dasar hukum ") + topic.name + QLatin1Char('.'),
                   ListKind::Numbered);
        b.listItem(QStringLiteral("Mampu menerapkan ketentuan pada kasus sehari-hari."), ListKind::Numbered);
        b.heading(QStringLiteral("Uraian"), 2);
        // As in newsBody, the bound is redrawn on every pass.
        for (int p = 0; p < rng.between(2, 4); ++p) {
            b.paragraph();
            b.text(QStringLiteral("Wajib Pajak perlu memperhatikan saat terutang, tarif dan tata cara "
                                  "pelaporan. Bagian %1 menguraikan langkah-langkahnya.")
                       .arg(p + 1));
        }
        d.body = b.finish();
        book.documents.push_back(std::move(d));
    }

    // The tree: Main, category folders, topic folders, documents. Keys name their place.
    std::vector<LearningTreeRecord> tree;
    // Fields in LearningTreeRecord order: number, key, name, folder flag, level, position, parent
    // key, document ID. The root has no parent and no document.
    tree.push_back({1, QStringLiteral("Main"), QStringLiteral("e-Learning Perpajakan"), QStringLiteral("F"),
                    0, 1, QString(), 0});
    int number = 1;
    for (const LearningCategory& c : book.categories) {
        const QString ckey = QStringLiteral("K%1").arg(c.id);
        tree.push_back({++number, ckey, c.name, QStringLiteral("T"), 1, c.id, QStringLiteral("Main"), 0});
        int position = 0;
        for (const LearningTopic& t : book.topics) {
            if (t.category != c.id)
                continue;
            const QString tkey = QStringLiteral("T%1").arg(t.id);
            // Topic positions count from 1 within their category; number keeps rising over the
            // whole tree.
            tree.push_back({++number, tkey, t.name, QStringLiteral("T"), 2, ++position, ckey, 0});
            int docPosition = 0;
            // All documents are scanned for each topic, so document positions follow generation
            // order.
            for (const LearningDocumentData& d : book.documents)
                if (d.topic == t.id)
                    tree.push_back({++number, QStringLiteral("D%1").arg(d.id), d.title, QStringLiteral("F"),
                                    3, ++docPosition, tkey, d.id});
        }
    }
    // Records arrive in another order than the tree's: reverse each level's block.
    std::stable_sort(tree.begin(), tree.end(), [](const LearningTreeRecord& a, const LearningTreeRecord& b) {
        // The stable sort groups levels 0 to 3 while keeping each level's records in the order
        // they were built.
        return a.level < b.level;
    });
    // find_if stops at the first record of the next level. Reversing each block makes, for
    // example, categories arrive K6 to K1 with falling NOURUT.
    for (auto first = tree.begin(); first != tree.end();) {
        auto last = std::find_if(first, tree.end(),
                                 [&](const LearningTreeRecord& r) { return r.level != first->level; });
        std::reverse(first, last);
        first = last;
    }
    book.tree = std::move(tree);
    return book;
}

// --- writers ------------------------------------------------------------------------------------

ErrorInfo WriteNewsTable(xbase::Engine& engine, const QString& folder, int count,
                         const std::function<NewsClipping(int)>& clipping)
{
    // One record per clipping, in callback order. The ID_TG tag is added only after all records
    // are written.
    Writer w(engine, common::JoinPath(folder, QStringLiteral("DFBERITA")),
             {fieldDef("ID", 'N', 10), fieldDef("TGL", 'D', 8), fieldDef("JUDULBERIT", 'C', 200),
              fieldDef("SUMBERBERI", 'C', 60), fieldDef("BODYDOKUME", 'M')},
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* date = w.field("TGL");
    auto* title = w.field("JUDULBERITA");
    auto* source = w.field("SUMBERBERITA");
    auto* body = w.field("BODYDOKUMEN");
    for (int i = 0; i < count; ++i) {
        // The loop stops at the first record start() refuses; the result then comes from close().
        if (!w.start())
            break;
        const NewsClipping c = clipping(i);
        w.set(id, c.id);
        // An invalid date leaves TGL empty.
        if (c.date.isValid())
            w.date(date, c.date);
        w.set(title, c.title);
        w.set(source, c.source);
        w.memo(body, c.body);
        w.finishRecord();
    }
    w.tag("ID_TG", "ID");
    return w.close();
}

ErrorInfo WriteNewsTable(xbase::Engine& engine, const QString& folder,
                         const std::vector<NewsClipping>& clippings)
{
    // The lambda holds the vector by reference, so the vector must outlive this call.
    return WriteNewsTable(engine, folder, int(clippings.size()),
                          [&](int i) { return clippings[std::size_t(i)]; });
}

ErrorInfo WriteLearningTables(xbase::Engine& engine, const QString& folder, const LearningBook& book)
{
    {
        // Each table is written in its own block, so its Writer is gone before the next table
        // opens. The first close() that fails returns, and the tables after it are not written.
        Writer w(engine, common::JoinPath(folder, QStringLiteral("DFLEARNJENIS")),
                 {fieldDef("IDJENISPAJ", 'N', 5), fieldDef("NAMAJENISP", 'C', 60)},
                 xbase::TableFormat::FoxPro2);
        auto* id = w.field("IDJENISPAJAK");
        auto* name = w.field("NAMAJENISPAJAK");
        for (const LearningCategory& c : book.categories) {
            if (!w.start())
                break;
            w.set(id, c.id);
            w.set(name, c.name);
            w.finishRecord();
        }
        w.tag("IDJPAJAK_T", "IDJENISPAJ"); // IDJPAJAK_TG: a compound index keeps 10 characters
        if (ErrorInfo e = w.close())
            return e;
    }
    {
        Writer w(engine, common::JoinPath(folder, QStringLiteral("DFLEARNTOPIK")),
                 {fieldDef("IDTOPIK", 'N', 5), fieldDef("NAMAJENIST", 'C', 80)}, xbase::TableFormat::FoxPro2);
        auto* id = w.field("IDTOPIK");
        auto* name = w.field("NAMAJENISTOPIK");
        for (const LearningTopic& t : book.topics) {
            if (!w.start())
                break;
            w.set(id, t.id);
            w.set(name, t.name);
            w.finishRecord();
        }
        w.tag("IDTOPIK_TG", "IDTOPIK");
        if (ErrorInfo e = w.close())
            return e;
    }
    {
        Writer w(engine, common::JoinPath(folder, QStringLiteral("DFLEARNDATA")),
                 {fieldDef("ID", 'N', 10), fieldDef("IDJENISPAJ", 'N', 5), fieldDef("IDTOPIK", 'N', 5),
                  fieldDef("JUDULELEAR", 'C', 200), fieldDef("BODYDOKUME", 'M')},
                 xbase::TableFormat::FoxPro2);
        auto* id = w.field("ID");
        auto* category = w.field("IDJENISPAJAK");
        auto* topic = w.field("IDTOPIK");
        auto* title = w.field("JUDULELEARNING");
        auto* body = w.field("BODYDOKUMEN");
        for (const LearningDocumentData& d : book.documents) {
            if (!w.start())
                break;
            w.set(id, d.id);
            w.set(category, d.category);
            w.set(topic, d.topic);
            w.set(title, d.title);
            w.memo(body, d.body);
            w.finishRecord();
        }
        w.tag("ID_TG", "ID");
        if (ErrorInfo e = w.close())
            return e;
    }
    // The tree goes in book.tree order, which is the level-reversed order built above.
    Writer w(engine, common::JoinPath(folder, QStringLiteral("DFLEARNTREE")),
             {fieldDef("NOURUT", 'N', 6), fieldDef("NODEKEY", 'C', 20), fieldDef("NODENAME", 'C', 200),
              fieldDef("ASFOLDER", 'L', 1), fieldDef("NODELEVEL", 'N', 3), fieldDef("POSITION", 'N', 5),
              fieldDef("PARENTKEY", 'C', 20), fieldDef("DOCUMENT", 'N', 10)},
             xbase::TableFormat::FoxPro2);
    auto* number = w.field("NOURUT");
    auto* key = w.field("NODEKEY");
    auto* name = w.field("NODENAME");
    auto* folderFlag = w.field("ASFOLDER");
    auto* level = w.field("NODELEVEL");
    auto* position = w.field("POSITION");
    auto* parent = w.field("PARENTKEY");
    auto* document = w.field("DOCUMENT");
    for (const LearningTreeRecord& r : book.tree) {
        if (!w.start())
            break;
        w.set(number, r.number);
        w.set(key, r.key);
        w.set(name, r.name);
        // An empty flag leaves ASFOLDER unset. Otherwise its Latin-1 bytes go in raw.
        if (!r.folder.isEmpty())
            w.setBytes(folderFlag, r.folder.toLatin1());
        w.set(level, r.level);
        w.set(position, r.position);
        w.set(parent, r.parent);
        w.set(document, r.document);
        w.finishRecord();
    }
    w.tag("NODEKEY_TG", "NODEKEY");
    return w.close();
}

ErrorInfo WriteNewsAndLearningTables(xbase::Engine& engine, const QString& databaseFolder,
                                     const Options& options)
{
    const int clippings = options.newsClippings;
    // The lambda passes the full count so each clipping's date is spread over the whole range.
    if (ErrorInfo e = WriteNewsTable(engine, databaseFolder, clippings,
                                     [&](int i) { return GenerateNewsClipping(options.seed, i, clippings); }))
        return e;
    // Unlike the news, the whole learning book is generated in memory before its four tables are
    // written.
    return WriteLearningTables(engine, databaseFolder,
                               GenerateLearningBook(options.seed, options.learningDocuments));
}

} // namespace sampledata
