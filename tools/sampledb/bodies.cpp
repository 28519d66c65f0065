// The RTF bodies of the sample regulations: a title block, considerations, the laws cited (with
// in-text links), articles with paragraphs, sometimes a table, and the signature block.
#include "sampledb/rtfbuilder.h"
#include "sampledb/sampledata.h"
#include "sampledb/textbank.h"

namespace sampledata {

namespace {

bool isCircular(int typeId)
{
    return typeId == 10 || typeId == 13; // the two "Surat Edaran" types
}

// A subject inside a sentence: small letters, except that a subject citing another regulation
// keeps the capitals of the regulation's name and number.
QString inSentence(const QString& subject)
{
    if (!subject.contains(QStringLiteral(" Nomor ")))
        return subject.toLower();
    return subject.left(1).toLower() + subject.mid(1);
}

// Only tax topics get the optional sentence with a foreign term in italics.
bool isTax(Topic t)
{
    return t != Topic::Customs && t != Topic::Excise && t != Topic::Other;
}

bool isPresidential(int typeId)
{
    return typeId >= 1 && typeId <= 5;
}

// Writes one regulation's body into an RtfBuilder and records the links it places along the way.
// Every choice draws from the single m_rng member, so adding, removing or reordering a draw alters
// the choices that come after it.
class BodyWriter
{
public:
    BodyWriter(const SampleData& data, const Regulation& r)
        : m_data(data), m_r(r), m_rng(Rng::forItem(data.options.seed, std::uint64_t(r.id), 3)),
          m_type(data.type(r.typeId))
    {}

    // Circular types get the letter form and all other types the regulation form. The builder's
    // RTF and plain text are then returned together with the recorded links.
    Body write()
    {
        if (isCircular(m_r.typeId))
            writeCircular();
        else
            writeRegulation();
        Body body;
        body.rtf = m_doc.finish();
        body.plainText = m_doc.plainText();
        body.links = std::move(m_links);
        return body;
    }

private:
    // Every centered line opens its own paragraph; it is bold unless the caller asks otherwise.
    void centered(const QString& text, bool bold = true)
    {
        m_doc.paragraph(Align::Center, 0, 0, 60);
        m_doc.text(text, RunStyle{bold, false, false});
    }

    // The start and end are the builder's positions just before and after the citation text, so
    // the recorded span covers exactly that text. HyperlinkMemo later writes these spans out.
    void link(std::int32_t target)
    {
        const QString text = m_data.citation(m_data.regulation(target));
        const int start = m_doc.position();
        m_doc.text(text);
        m_links.push_back({target, start, m_doc.position(), text});
    }

    QString typeName() const { return m_type.desc; }

    // Picks at random among the definitions marked as actors. When there are none it falls back to
    // "Wajib Pajak" and makes no draw.
    QString actor(const std::vector<Definition>& defs)
    {
        std::vector<QString> actors;
        for (const Definition& d : defs)
            if (d.actor)
                actors.push_back(d.term);
        return actors.empty() ? QStringLiteral("Wajib Pajak")
                              : actors[std::size_t(m_rng.below(int(actors.size())))];
    }

    // Types 8 to 13 get two ministry header lines, and the second line depends on whether typeId
    // is 10 or below. Types 1 to 7 get " REPUBLIK INDONESIA" after the type name.
    void titleBlock()
    {
        if (m_r.typeId >= 8 && m_r.typeId <= 13) {
            centered(QStringLiteral("KEMENTERIAN KEUANGAN REPUBLIK INDONESIA"));
            centered(m_r.typeId <= 10 ? QStringLiteral("DIREKTORAT JENDERAL PAJAK")
                                      : QStringLiteral("DIREKTORAT JENDERAL BEA DAN CUKAI"));
        }
        centered(typeName().toUpper() + (isPresidential(m_r.typeId) || m_r.typeId == 6 || m_r.typeId == 7
                                             ? QStringLiteral(" REPUBLIK INDONESIA")
                                             : QString()));
        centered(QStringLiteral("NOMOR ") + m_r.number.toUpper());
        centered(QStringLiteral("TENTANG"));
        centered(m_r.subject.toUpper());
    }

    void writeRegulation()
    {
        titleBlock();
        if (isPresidential(m_r.typeId))
            centered(QStringLiteral("DENGAN RAHMAT TUHAN YANG MAHA ESA"));
        centered(OfficialTitle(m_r.typeId) + QLatin1Char(','));

        // Menimbang
        const int considerations = m_rng.between(2, 3);
        for (int i = 0; i < considerations; ++i) {
            m_doc.paragraph(Align::Justify, 1700, -1700, 60);
            m_doc.text(i == 0 ? QStringLiteral("Menimbang\t:\t") : QStringLiteral("\t\t"));
            m_doc.text(QChar(u'a' + i) + QStringLiteral(".\tbahwa "));
            if (i == 0 && m_r.changes) {
                m_doc.text(QStringLiteral("ketentuan mengenai ") +
                           inSentence(m_data.regulation(m_r.changes).subject) +
                           QStringLiteral(" telah diatur dalam "));
                link(m_r.changes);
                m_doc.text(QStringLiteral(";"));
            } else if (i == considerations - 1) {
                m_doc.text(QStringLiteral("berdasarkan pertimbangan sebagaimana dimaksud dalam huruf a") +
                           (i > 1 ? QStringLiteral(" dan huruf b") : QString()) +
                           QStringLiteral(", perlu menetapkan ") + typeName() + QStringLiteral(" tentang ") +
                           m_r.subject + QLatin1Char(';'));
            } else {
                m_doc.text(ConsiderationFor(m_r.topic, m_rng) + QLatin1Char(';'));
            }
        }

        // Mengingat: the cited regulations, each a link.
        int n = 0;
        // One numbered paragraph per cited regulation; with no cites there is no Mengingat block
        // at all. The 50% draw happens only for a cited regulation that has changes, because &&
        // short-circuits.
        for (std::int32_t target : m_r.cites) {
            m_doc.paragraph(Align::Justify, 1700, -1700, 60);
            m_doc.text(n == 0 ? QStringLiteral("Mengingat\t:\t") : QStringLiteral("\t\t"));
            m_doc.text(QString::number(++n) + QStringLiteral(".\t"));
            link(target);
            const Regulation& cited = m_data.regulation(target);
            m_doc.text(QStringLiteral(" tentang ") + cited.subject);
            if (!cited.changedBy.empty() && m_rng.chance(50))
                m_doc.text(QStringLiteral(" sebagaimana telah beberapa kali diubah"));
            m_doc.text(QStringLiteral(";"));
        }

        centered(QStringLiteral("MEMUTUSKAN:"));
        m_doc.paragraph(Align::Justify, 1700, -1700, 120);
        m_doc.text(QStringLiteral("Menetapkan\t:\t"));
        m_doc.bold(typeName().toUpper() + QStringLiteral(" TENTANG ") + m_r.subject.toUpper() +
                   QLatin1Char('.'));

        // Articles.
        const auto defs = DefinitionsFor(m_r.topic);
        const int articles = m_rng.between(3, 9);
        // The table can only follow a middle article. between(2, articles - 1) keeps it away from
        // article 1, which ends with continue, and from the last article, which ends with break;
        // with three articles only article 2 is possible. A value of -1 means no table.
        const int tableArticle = m_rng.chance(30) ? m_rng.between(2, articles - 1) : -1;
        for (int a = 1; a <= articles; ++a) {
            centered(QStringLiteral("Pasal %1").arg(a));
            if (a == 1) {
                m_doc.paragraph();
                m_doc.text(QStringLiteral("Dalam ") + typeName() +
                           QStringLiteral(" ini yang dimaksud dengan:"));
                // The count is drawn even when the topic has fewer definitions, and it is then
                // capped by their number.
                const int count = std::min(int(defs.size()), m_rng.between(2, 5));
                for (int d = 0; d < count; ++d) {
                    m_doc.paragraph(Align::Justify, 567, -567, 60);
                    m_doc.text(QString::number(d + 1) + QStringLiteral(".\t"));
                    m_doc.bold(defs[std::size_t(d)].term);
                    m_doc.text(QStringLiteral(" adalah ") + defs[std::size_t(d)].meaning + QLatin1Char('.'));
                }
                continue;
            }
            // The last article is always the entry-into-force sentence, and break leaves the loop
            // before the table check is reached.
            if (a == articles) {
                m_doc.paragraph();
                m_doc.text(
                    typeName() + QStringLiteral(" ini mulai berlaku pada tanggal ") +
                    (m_rng.chance(50) ? QStringLiteral("diundangkan.") : QStringLiteral("ditetapkan.")));
                break;
            }
            const int paragraphs = m_rng.between(1, 4);
            for (int p = 1; p <= paragraphs; ++p) {
                // Paragraphs are numbered "(1)", "(2)" with a hanging indent only when the article
                // has more than one; a single paragraph is unnumbered and not indented.
                m_doc.paragraph(Align::Justify, paragraphs > 1 ? 567 : 0, paragraphs > 1 ? -567 : 0, 60);
                if (paragraphs > 1)
                    m_doc.text(QStringLiteral("(%1)\t").arg(p));
                m_doc.text(ArticleSentence(m_r.topic, m_rng, actor(defs), a, p));
                if (isTax(m_r.topic) && m_rng.chance(15)) {
                    m_doc.text(QStringLiteral(" Ketentuan ini tidak mengurangi prinsip "));
                    m_doc.italic(ForeignTerm(m_rng));
                    m_doc.text(QStringLiteral(" yang dianut dalam sistem perpajakan."));
                }
                // Only the last paragraph of an article may link to a cited regulation, which is
                // picked at random among the cites.
                if (p == paragraphs && !m_r.cites.empty() && m_rng.chance(25)) {
                    m_doc.text(QStringLiteral(" Hal ini sejalan dengan ketentuan dalam "));
                    link(m_r.cites[std::size_t(m_rng.below(int(m_r.cites.size())))]);
                    m_doc.text(QStringLiteral("."));
                }
            }
            if (a == tableArticle)
                rateTable();
        }

        closing();
    }

    // Three tables are chosen by topic, all with the same column widths: a customs tariff table
    // for Customs, Excise and Other, a fixed three-row luxury table for Ppn, and the four income
    // layers for every other topic.
    void rateTable()
    {
        m_doc.paragraph();
        std::vector<QStringList> rows;
        if (m_r.topic == Topic::Customs || m_r.topic == Topic::Excise || m_r.topic == Topic::Other) {
            m_doc.text(
                QStringLiteral("Pembebanan tarif sebagaimana dimaksud di atas ditetapkan sebagai berikut:"));
            rows = {{QStringLiteral("No."), QStringLiteral("Pos Tarif / Uraian Barang"),
                     QStringLiteral("Tarif Bea Masuk")}};
            static const char* goods[] = {"8471.30.20 Mesin pengolah data otomatis portabel",
                                          "5208.11.00 Kain tenunan dari kapas",
                                          "8708.99.90 Bagian kendaraan bermotor",
                                          "0901.21.20 Kopi sangrai, bubuk", "2402.20.90 Sigaret lainnya"};
            static const char* duties[] = {"0%", "5%", "7,5%", "10%", "15%"};
            // Rows take the goods in order, so n between 3 and 5 never runs past the five entries;
            // only the duty is drawn.
            const int n = m_rng.between(3, 5);
            for (int i = 0; i < n; ++i)
                rows.push_back({QString::number(i + 1) + QLatin1Char('.'), QLatin1String(goods[i]),
                                QLatin1String(duties[m_rng.below(5)])});
            m_doc.table({700, 5200, 1600}, rows);
            m_doc.paragraph();
            m_doc.text(QStringLiteral("Pos tarif tersebut mengacu pada Buku Tarif Kepabeanan Indonesia."));
            return;
        }
        if (m_r.topic == Topic::Ppn) {
            m_doc.text(
                QStringLiteral("Kelompok barang yang dikenai Pajak Penjualan atas Barang Mewah adalah:"));
            rows = {{QStringLiteral("No."), QStringLiteral("Kelompok Barang Kena Pajak yang Tergolong Mewah"),
                     QStringLiteral("Tarif")},
                    {QStringLiteral("1."),
                     QStringLiteral("Kelompok hunian mewah seperti rumah mewah dan apartemen"),
                     QStringLiteral("20%")},
                    {QStringLiteral("2."), QStringLiteral("Kelompok kapal pesiar dan yacht"),
                     QStringLiteral("75%")},
                    {QStringLiteral("3."), QStringLiteral("Kelompok senjata api dan senjata api lainnya"),
                     QStringLiteral("40%")}};
            m_doc.table({700, 5200, 1600}, rows);
            m_doc.paragraph();
            m_doc.text(QStringLiteral("Tarif tersebut dikenakan atas Dasar Pengenaan Pajak."));
            return;
        }
        m_doc.text(QStringLiteral("Tarif sebagaimana dimaksud di atas ditetapkan sebagai berikut:"));
        rows = {{QStringLiteral("No."), QStringLiteral("Lapisan Penghasilan Kena Pajak"),
                 QStringLiteral("Tarif Pajak")}};
        static const char* layers[] = {
            "sampai dengan Rp50.000.000,00", "di atas Rp50.000.000,00 sampai dengan Rp250.000.000,00",
            "di atas Rp250.000.000,00 sampai dengan Rp500.000.000,00", "di atas Rp500.000.000,00"};
        static const char* rates[] = {"5%", "15%", "25%", "30%"};
        for (int i = 0; i < 4; ++i)
            rows.push_back({QString::number(i + 1) + QLatin1Char('.'), QLatin1String(layers[i]),
                            QLatin1String(rates[i])});
        m_doc.table({700, 5200, 1600}, rows);
        m_doc.paragraph();
        m_doc.text(
            QStringLiteral("Tarif tersebut diterapkan atas Penghasilan Kena Pajak dalam satu Tahun Pajak."));
    }

    // The promulgation sentence is added for types 1 to 6 only; every regulation then ends with
    // the signature.
    void closing()
    {
        if (isPresidential(m_r.typeId) || m_r.typeId == 6) {
            m_doc.paragraph();
            m_doc.text(QStringLiteral("Agar setiap orang mengetahuinya, memerintahkan pengundangan ") +
                       typeName() +
                       QStringLiteral(" ini dengan penempatannya dalam Berita Negara Republik Indonesia."));
        }
        signature();
    }

    // Writes five paragraphs indented 5000 from the left: the place, the date, the official title,
    // "ttd." in italics and a drawn signatory name in bold.
    void signature()
    {
        m_doc.paragraph(Align::Left, 5000, 0, 0);
        m_doc.text(QStringLiteral("Ditetapkan di Jakarta"));
        m_doc.paragraph(Align::Left, 5000, 0, 0);
        m_doc.text(QStringLiteral("pada tanggal ") + IndonesianDate(m_r.date));
        m_doc.paragraph(Align::Left, 5000, 0, 0);
        m_doc.text(OfficialTitle(m_r.typeId) + QLatin1Char(','));
        m_doc.paragraph(Align::Left, 5000, 0, 0);
        m_doc.italic(QStringLiteral("ttd."));
        m_doc.paragraph(Align::Left, 5000, 0, 0);
        m_doc.bold(SignatoryName(m_rng));
    }

    // The letter form has no considerations, no list of cited regulations and no articles. It
    // opens on the first cite, or a generic phrase when there is none, gives three to seven
    // numbered points, and signs without the promulgation sentence.
    void writeCircular()
    {
        titleBlock();
        m_doc.paragraph(Align::Left, 0, 0, 120);
        m_doc.text(QStringLiteral("Yth. 1. Para Kepala Kantor Wilayah; 2. Para Kepala Kantor Pelayanan"));
        m_doc.paragraph();
        m_doc.text(QStringLiteral("Sehubungan dengan berlakunya "));
        if (!m_r.cites.empty()) {
            link(m_r.cites.front());
        } else {
            m_doc.text(QStringLiteral("ketentuan yang baru"));
        }
        m_doc.text(QStringLiteral(", dengan ini disampaikan penegasan mengenai ") + inSentence(m_r.subject) +
                   QStringLiteral(" sebagai berikut:"));
        const auto defs = DefinitionsFor(m_r.topic);
        const int points = m_rng.between(3, 7);
        for (int i = 1; i <= points; ++i) {
            m_doc.paragraph(Align::Justify, 567, -567, 60);
            m_doc.text(QString::number(i) + QStringLiteral(".\t"));
            // Points are not articles, so ArticleSentence gets 0 as the article and 1 as the
            // paragraph.
            m_doc.text(ArticleSentence(m_r.topic, m_rng, actor(defs), 0, 1));
            // Only the second point links the second cited regulation, and only when at least two
            // are cited.
            if (i == 2 && m_r.cites.size() > 1) {
                m_doc.text(QStringLiteral(" Ketentuan lebih lanjut diatur dalam "));
                link(m_r.cites[1]);
                m_doc.text(QStringLiteral("."));
            }
        }
        // A Revokes change declares the changed regulation no longer in force; any other kind of
        // change gets the wording for an adjustment.
        if (m_r.changes) {
            m_doc.paragraph();
            m_doc.text(QStringLiteral("Dengan berlakunya Surat Edaran ini, "));
            link(m_r.changes);
            m_doc.text(m_r.changeKind == ChangeKind::Revokes
                           ? QStringLiteral(" dinyatakan tidak berlaku.")
                           : QStringLiteral(" disesuaikan sebagaimana mestinya."));
        }
        m_doc.paragraph();
        m_doc.text(QStringLiteral("Demikian disampaikan untuk dilaksanakan dengan sebaik-baiknya."));
        signature();
    }

    // m_data and m_r are references, so a BodyWriter must not outlive the SampleData and
    // Regulation it was made from; GenerateBody uses it within a single expression.
    const SampleData& m_data;
    const Regulation& m_r;
    Rng m_rng;
    const DocumentType& m_type;
    RtfBuilder m_doc;
    std::vector<BodyLink> m_links;
};

} // namespace

Body GenerateBody(const SampleData& data, const Regulation& r)
{
    return BodyWriter(data, r).write();
}

// Writes one "target;start;end" line per link, in the order the links were placed, each ended by
// CR LF: a link to 42 spanning 100 to 130 gives "42;100;130\r\n". A body without links gives an
// empty array.
QByteArray HyperlinkMemo(const Body& body)
{
    QByteArray out;
    for (const BodyLink& l : body.links)
        out += QByteArray::number(l.targetId) + ';' + QByteArray::number(l.start) + ';' +
               QByteArray::number(l.end) + "\r\n";
    return out;
}

QString FullSubject(const SampleData& data, const Regulation& r)
{
    Q_UNUSED(data);
    return r.subject;
}

// Subjects of up to 254 characters are kept whole. Longer ones are cut to 250, trimmed and given "
// ...", so a 300-character subject becomes its first 250 characters, less trailing blanks, plus 4.
QString ShownSubject(const SampleData& data, const Regulation& r)
{
    const QString full = FullSubject(data, r);
    return full.size() <= 254 ? full : full.left(250).trimmed() + QStringLiteral(" ...");
}

// The generator is keyed by the attachment's own id, while the title lines come from the
// regulation it belongs to.
QByteArray GenerateAttachment(const SampleData& data, const Attachment& a)
{
    const Regulation& r = data.regulation(a.regulationId);
    Rng rng = Rng::forItem(data.options.seed, std::uint64_t(a.id), 5);
    RtfBuilder doc;
    doc.paragraph(Align::Center, 0, 0, 60);
    doc.bold(QStringLiteral("LAMPIRAN"));
    doc.paragraph(Align::Center, 0, 0, 60);
    doc.bold(data.citation(r).toUpper());
    doc.paragraph(Align::Center, 0, 0, 120);
    doc.bold(QStringLiteral("TENTANG ") + r.subject.toUpper());
    doc.paragraph();
    doc.text(QStringLiteral("Daftar sebagaimana dimaksud dalam Pasal 2:"));
    std::vector<QStringList> rows = {{QStringLiteral("No."), QStringLiteral("Uraian"), QStringLiteral("Kode"),
                                      QStringLiteral("Keterangan")}};
    static const char* items[] = {"Mesin pengolah data otomatis",
                                  "Bahan baku industri tekstil",
                                  "Suku cadang kendaraan",
                                  "Peralatan kesehatan",
                                  "Hasil pertanian",
                                  "Jasa konsultan"};
    // Three to eight rows, each item drawn from six names, so names can repeat. Elements of a
    // braced list are evaluated left to right, so each row draws item, code, code suffix and note
    // in that order; a code looks like 4821.37.
    const int count = rng.between(3, 8);
    for (int i = 0; i < count; ++i)
        rows.push_back({QString::number(i + 1), QLatin1String(items[rng.below(6)]),
                        QStringLiteral("%1.%2").arg(rng.between(1000, 9999)).arg(rng.between(10, 99)),
                        rng.chance(50) ? QStringLiteral("Dibebaskan") : QStringLiteral("Tarif umum")});
    doc.table({700, 4200, 1500, 2100}, rows);
    // The attachment signs with only the official title and a drawn name: no place, no date and no
    // "ttd.".
    doc.paragraph(Align::Left, 5000, 0, 0);
    doc.text(OfficialTitle(r.typeId) + QLatin1Char(','));
    doc.paragraph(Align::Left, 5000, 0, 0);
    doc.bold(SignatoryName(rng));
    return doc.finish();
}

} // namespace sampledata
