// The sample treaty library: countries, statuses, treaties with their English and Indonesian
// texts, and the writer of the three tables.
#include "sampledb/treaties.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "sampledb/rng.h"
#include "sampledb/tablewriter.h"
#include "xbase/codepage.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <algorithm>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// Stands for a missing date. The generator assigns it to signing or effective dates it leaves
// unknown, and longDate compares against it to print a dotted blank instead of a date.
const QDate kNoDate(1945, 1, 1);

// How a country's treaties stand.
enum class Plan
{
    InForce,     // one agreement in force
    Replaced,    // an older agreement terminated, a newer one in force
    Amended,     // the agreement changed by a protocol: the original "In Force/C", the amended text in force
    Signed,      // signed, not yet in force
    Terminated   // terminated and not replaced
};

// One row of the fixed partner list. GenerateTreatyData turns row n into the country with id n,
// then reads the row again at index id - 1 to build that country's treaties.
struct CountrySeed
{
    // English name, used in the English text and in the country table, and in upper case in the
    // English headings and signature block.
    const char* name;
    // Indonesian name, used in the subject of every treaty and throughout the Indonesian text.
    const char* indo;
    // Place of signing named in the closing paragraph of treaties with an even id; treaties with
    // an odd id name Jakarta instead.
    const char* capital;
    // For Replaced rows it also anchors the older agreement, signed 12 to 25 years earlier. For
    // Amended rows it anchors the protocol, signed 6 to 15 years later, capped at 2014.
    int year; // year of signing of the agreement in force (or signed)
    // Selects the branch of the switch in GenerateTreatyData, which builds either one or two
    // treaty records for the country.
    Plan plan;
};

// The partners in the order of their flags (see treatyflags.cpp).
const CountrySeed kCountries[] = {
    {"Algeria", "Aljazair", "Algiers", 1995, Plan::InForce},
    {"Armenia", "Armenia", "Yerevan", 2005, Plan::Signed},
    {"Australia", "Australia", "Canberra", 1992, Plan::InForce},
    {"Austria", "Austria", "Vienna", 1986, Plan::InForce},
    {"Bangladesh", "Bangladesh", "Dhaka", 2003, Plan::InForce},
    {"Belgium", "Belgia", "Brussels", 1997, Plan::Replaced},
    {"Brunei Darussalam", "Brunei Darussalam", "Bandar Seri Begawan", 2000, Plan::InForce},
    {"Bulgaria", "Bulgaria", "Sofia", 1991, Plan::InForce},
    {"Canada", "Kanada", "Ottawa", 1979, Plan::Amended},
    {"China", "Republik Rakyat Tiongkok", "Beijing", 2001, Plan::Amended},
    {"Czech Republic", "Republik Ceko", "Prague", 1994, Plan::InForce},
    {"Denmark", "Denmark", "Copenhagen", 1985, Plan::InForce},
    {"Egypt", "Mesir", "Cairo", 1998, Plan::InForce},
    {"Finland", "Finlandia", "Helsinki", 1987, Plan::InForce},
    {"France", "Perancis", "Paris", 1979, Plan::InForce},
    {"Germany", "Republik Federal Jerman", "Berlin", 1990, Plan::Replaced},
    {"Hong Kong", "Hong Kong", "Hong Kong", 2010, Plan::InForce},
    {"Hungary", "Hungaria", "Budapest", 1989, Plan::InForce},
    {"India", "India", "New Delhi", 2012, Plan::Replaced},
    {"Iran", "Iran", "Tehran", 2004, Plan::InForce},
    {"Italy", "Italia", "Rome", 1990, Plan::InForce},
    {"Japan", "Jepang", "Tokyo", 1982, Plan::InForce},
    {"Jordan", "Yordania", "Amman", 1996, Plan::InForce},
    {"Korea, Republic of", "Republik Korea", "Seoul", 1988, Plan::InForce},
    {"Korea, Democratic People's Republic of", "Republik Demokratik Rakyat Korea", "Pyongyang", 2002, Plan::InForce},
    {"Kuwait", "Kuwait", "Kuwait City", 1997, Plan::InForce},
    {"Luxembourg", "Luksemburg", "Luxembourg", 1993, Plan::Amended},
    {"Malaysia", "Malaysia", "Kuala Lumpur", 2006, Plan::Replaced},
    {"Mexico", "Meksiko", "Mexico City", 2002, Plan::InForce},
    {"Mongolia", "Mongolia", "Ulaanbaatar", 1996, Plan::InForce},
    {"Morocco", "Maroko", "Rabat", 2008, Plan::InForce},
    {"Netherlands", "Belanda", "The Hague", 2002, Plan::Replaced},
    {"New Zealand", "Selandia Baru", "Wellington", 1987, Plan::InForce},
    {"Norway", "Norwegia", "Oslo", 1988, Plan::InForce},
    {"Pakistan", "Pakistan", "Islamabad", 1990, Plan::InForce},
    {"Papua New Guinea", "Papua Nugini", "Port Moresby", 2011, Plan::Signed},
    {"Philippines", "Filipina", "Manila", 1981, Plan::InForce},
    {"Poland", "Polandia", "Warsaw", 1992, Plan::InForce},
    {"Portugal", "Portugal", "Lisbon", 2003, Plan::InForce},
    {"Qatar", "Qatar", "Doha", 2006, Plan::InForce},
    {"Romania", "Rumania", "Bucharest", 1996, Plan::InForce},
    {"Russia", "Federasi Rusia", "Moscow", 1999, Plan::InForce},
    {"Saudi Arabia", "Arab Saudi", "Riyadh", 2015, Plan::Signed},
    {"Seychelles", "Seychelles", "Victoria", 1999, Plan::InForce},
    {"Singapore", "Singapura", "Singapore", 1990, Plan::Amended},
    {"Slovakia", "Republik Slowakia", "Bratislava", 2000, Plan::InForce},
    {"South Africa", "Afrika Selatan", "Pretoria", 1997, Plan::InForce},
    {"Spain", "Spanyol", "Madrid", 1995, Plan::InForce},
    {"Sri Lanka", "Sri Lanka", "Colombo", 1993, Plan::InForce},
    {"Sudan", "Sudan", "Khartoum", 1998, Plan::InForce},
    {"Suriname", "Suriname", "Paramaribo", 2003, Plan::InForce},
    {"Sweden", "Swedia", "Stockholm", 1989, Plan::InForce},
    {"Switzerland", "Swiss", "Bern", 1988, Plan::Amended},
    {"Syria", "Suriah", "Damascus", 1997, Plan::InForce},
    {"Taiwan", "Taiwan", "Taipei", 1995, Plan::InForce},
    {"Thailand", "Thailand", "Bangkok", 2001, Plan::Replaced},
    {"Tunisia", "Tunisia", "Tunis", 1992, Plan::InForce},
    {"Turkey", "Turki", "Ankara", 1997, Plan::InForce},
    {"Ukraine", "Ukraina", "Kyiv", 1996, Plan::InForce},
    {"United Arab Emirates", "Persatuan Emirat Arab", "Abu Dhabi", 1995, Plan::InForce},
    {"United Kingdom", "Inggris", "London", 1993, Plan::Replaced},
    {"United States of America", "Amerika Serikat", "Washington, D.C.", 1988, Plan::Amended},
    {"Uzbekistan", "Uzbekistan", "Tashkent", 1996, Plan::InForce},
    {"Venezuela", "Venezuela", "Caracas", 1997, Plan::InForce},
    {"Vietnam", "Vietnam", "Hanoi", 1997, Plan::InForce},
    {"Zimbabwe", "Zimbabwe", "Harare", 2001, Plan::Signed},
    {"Croatia", "Kroasia", "Zagreb", 2002, Plan::InForce},
    {"Serbia", "Serbia", "Belgrade", 2011, Plan::InForce},
    {"Tajikistan", "Tajikistan", "Dushanbe", 2003, Plan::Signed},
    {"Kyrgyzstan", "Kirgistan", "Bishkek", 2013, Plan::Signed},
    {"Lao People's Democratic Republic", "Republik Demokratik Rakyat Laos", "Vientiane", 2014, Plan::Signed},
    {"Cambodia", "Kamboja", "Phnom Penh", 2015, Plan::Signed},
    {"Estonia", "Estonia", "Tallinn", 2012, Plan::Signed},
    {"Mauritius", "Mauritius", "Port Louis", 1996, Plan::Terminated},
};

// A signing date in the given year with a drawn month and a day of at most 28, so every month,
// February included, yields a valid QDate.
QDate signing(Rng& rng, int year)
{
    return QDate(year, rng.between(1, 12), rng.between(1, 28));
}

// Effective from the first of January after the exchange of ratification, a year or two later.
QDate effectiveAfter(Rng& rng, const QDate& signedOn)
{
    // Only the year of the signing feeds the result; its day and month are dropped. The
    // extra-treaty loop passes 1 January 1975 instead when the signing date is kNoDate.
    return QDate(signedOn.year() + rng.between(1, 2), 1, 1);
}

// Draws the five withholding rates of a treaty, in percent, which both texts print in their
// articles and in their rate tables.
void rates(Rng& rng, Treaty& t)
{
    // Repeated entries weight the draw: 10 appears three times among the five entries of low, and
    // twice among the four of high.
    static const std::vector<int> low = {5, 10, 10, 10, 12};
    static const std::vector<int> high = {10, 15, 15, 20};
    t.dividends = rng.pick(low);
    // max keeps the rate for other cases at least as high as the rate for 25% holdings. For
    // example, if low gives 12 and high gives 10, both dividend rates become 12.
    t.dividendsOther = std::max(t.dividends, rng.pick(high));
    // An interest rate of 0 is printed as "0 (exempt)" or "0 (dibebaskan)" in the rate tables,
    // while the article sentence prints the bare 0.
    t.interest = rng.pick(std::vector<int>{0, 10, 10, 12, 15});
    t.royalties = rng.pick(std::vector<int>{10, 10, 12, 15, 20});
    t.branch = rng.pick(std::vector<int>{5, 10, 10, 12, 15});
}

} // namespace

// Maps the status codes 1 to 4 kept in a treaty's status to their names. The status table is
// filled from it, and any other code yields an empty string.
QString TreatyStatusName(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("In Force");
    case 2:
        return QStringLiteral("Not In Force");
    case 3:
        return QStringLiteral("Terminated");
    case 4:
        return QStringLiteral("In Force/C");
    default:
        return {};
    }
}

// Builds the whole catalogue from the seed alone. It makes one country per row of kCountries, then
// the treaties those rows call for, then random extra treaties until the list holds `treaties`
// entries. Finally it numbers the treaties and shuffles their order.
TreatyData GenerateTreatyData(std::uint64_t seed, int treaties)
{
    TreatyData data;
    // Country ids start at 1 and follow the order of kCountries, so the 74 rows give ids 1 to 74.
    std::int32_t id = 0;
    for (const CountrySeed& c : kCountries) {
        TreatyCountry country;
        country.id = ++id;
        country.name = QString::fromUtf8(c.name);
        country.nameIndo = QString::fromUtf8(c.indo);
        country.capital = QString::fromUtf8(c.capital);
        // Every fifth country is flagged jpeg: ids 5, 10, …, 70, which is 14 of the 74.
        country.jpeg = country.id % 5 == 0;
        data.countries.push_back(country);
    }

    // Treaties are collected here before they receive ids; the order of the pushes decides the ids
    // assigned after the loops.
    std::vector<Treaty> list;
    auto add = [&](const Treaty& t) { list.push_back(t); };
    for (const TreatyCountry& country : data.countries) {
        // Valid because the loop above gave each country the id of its row position plus one.
        const CountrySeed& c = kCountries[country.id - 1];
        // Each country draws from a generator made from the seed, its id and 71, rather than from
        // one shared stream. The extra treaties below use the item index and 72 instead.
        Rng rng = Rng::forItem(seed, std::uint64_t(country.id), 71);
        Treaty t;
        t.countryId = country.id;
        // Rates are drawn before the dates, and the Replaced and Amended cases copy t. The older
        // or original agreement therefore carries the same drawn rates as the current record,
        // except where a case overrides them.
        rates(rng, t);
        // The order of the draws (rates, signing, effective date, then any case-specific draws)
        // fixes every value produced for a seed. Moving one call changes all later values for that
        // country.
        t.signedOn = signing(rng, c.year);
        t.effective = effectiveAfter(rng, t.signedOn);
        switch (c.plan) {
        case Plan::InForce:
            t.status = 1;
            break;
        // Adds two records: an older agreement with status 3 (Terminated), pushed first, and then
        // the current one with status 1. The older agreement therefore ends up with the smaller
        // id.
        case Plan::Replaced: {
            Treaty old = t;
            old.status = 3;
            // The older agreement is signed 12 to 25 years before the row's year. For Belgium
            // (1997) this falls between 1972 and 1985.
            old.signedOn = signing(rng, c.year - rng.between(12, 25));
            // The effective date is computed from the drawn signing date before the check below
            // may replace that date with kNoDate. An unrecorded signing therefore still keeps a
            // real effective year.
            old.effective = effectiveAfter(rng, old.signedOn);
            // Older agreements always carry 20 percent for both dividend rates, whatever rates()
            // drew.
            old.dividends = old.dividendsOther = 20;
            // The oldest agreements kept no record of the day they were signed.
            if (old.signedOn.year() < 1980)
                old.signedOn = kNoDate;
            add(old);
            t.status = 1;
            break;
        }
        // The original text keeps the row's signing date and effective date and gets status 4 (In
        // Force/C). The current record becomes the amending protocol, keeping the same rates but
        // getting a new signing date and effective date.
        case Plan::Amended: {
            Treaty original = t;
            original.status = 4;
            add(original);
            t.status = 1;
            t.protocol = true;
            // The protocol is signed 6 to 15 years after the row's year, capped at 2014. Canada
            // (1979) gets 1985 to 1994; China (2001) with a draw of 14 or 15 would pass 2014 and
            // is held there.
            t.signedOn = signing(rng, std::min(c.year + rng.between(6, 15), 2014));
            t.effective = effectiveAfter(rng, t.signedOn);
            break;
        }
        case Plan::Signed:
            // Status 2 (Not In Force) gets no effective date, so Article 29 of its English text
            // and Pasal 29 of its Indonesian text print the dotted blank.
            t.status = 2;
            t.effective = kNoDate;
            // Treaties not yet in force wait for their Indonesian translation.
            t.indonesian = false;
            break;
        // A terminated agreement with no replacement keeps its drawn signing and effective dates;
        // only the status marks it as terminated.
        case Plan::Terminated:
            t.status = 3;
            break;
        }
        // One treaty in force has only its English text.
        if (country.name == QLatin1String("Suriname"))
            t.indonesian = false;
        // Every country adds its current or only treaty last, after any older or original record.
        add(t);
    }

    // Further protocols and older agreements, for catalogues as large as a benchmark asks.
    for (int i = int(list.size()); i < treaties; ++i) {
        // The loop starts at the count already built: 87 for the 74 rows, since seven Replaced and
        // six Amended rows add one record each. `treaties` is thus a total: 100 adds 13 extra
        // treaties, and any value up to 87 adds none.
        Rng rng = Rng::forItem(seed, std::uint64_t(i), 72);
        Treaty t;
        // Any country id from 1 to the country count, so a single partner may receive many extra
        // records.
        t.countryId = 1 + rng.below(int(data.countries.size()));
        rates(rng, t);
        // Adding 1 to the index that weighted picks from four weights gives the statuses 1 to 4,
        // with 3 (Terminated) carrying the largest weight.
        t.status = 1 + rng.weighted({20, 10, 50, 20});
        // The protocol flag only switches the subject and the title headings; the articles and
        // rates are built the same way.
        t.protocol = rng.chance(50);
        // Some signings are left unknown as kNoDate; the rest fall in a year drawn between 1970
        // and 2015.
        t.signedOn = rng.chance(4) ? kNoDate : signing(rng, rng.between(1970, 2015));
        // Status 2 never gets an effective date, and others sometimes don't. When the signing date
        // is unknown, the effective year is drawn from 1975, giving 1 January 1976 or 1977.
        t.effective = t.status == 2 || rng.chance(3) ? kNoDate
                                                     : effectiveAfter(rng, t.signedOn == kNoDate ? QDate(1975, 1, 1)
                                                                                                 : t.signedOn);
        // Only treaties with a status other than 2 can have an Indonesian text, matching the
        // Signed plan above.
        t.indonesian = t.status != 2 && rng.chance(85);
        list.push_back(t);
    }

    // IDs in the order the treaties were made; the records in an order of their own, as a table
    // that grew through years of updates holds them.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].id = std::int32_t(i + 1);
    // Ids were set above in creation order, so Algeria's treaty is 1, Armenia's is 2, and
    // Belgium's older and current agreements are 6 and 7. The shuffle only moves records, and each
    // id travels with its record. The order generator mixes the seed with a fixed constant rather
    // than using a per-item stream.
    Rng order(seed ^ 0x7EA7'1E5ULL);
    order.shuffle(list);
    // data.treaties holds the records in shuffled order, and WriteTreatyTables writes them in
    // exactly that order.
    data.treaties = std::move(list);
    return data;
}

// --- texts -------------------------------------------------------------------------------------------

namespace {

// A treaty text in RTF: headings, paragraphs, lettered items and tables.
class TreatyRtf
{
public:
    // The header opens the document group that finish() closes. It declares code page 1252 to
    // match the \' escapes, font 0 as serif and font 1 as sans-serif, and three colours after the
    // empty default entry. It also sets the page size and margins in twips.
    TreatyRtf()
    {
        m_rtf.reserve(16384);
        m_rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                 "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
                 "{\\colortbl ;\\red31\\green56\\blue100;\\red220\\green227\\blue239;\\red89\\green89\\blue89;}\r\n"
                 "\\viewkind4\\uc1\\paperw11907\\paperh16840\\margl1701\\margr1418\\margt1418\\margb1418\r\n";
    }
    // A centred heading in the text's colour; `size` in half-points.
    void heading(const QString& text, int size = 24, int spaceBefore = 240)
    {
        // \cf1 picks the first colour of the colour table, \keepn keeps the heading on the page of
        // the paragraph after it, and \sb takes spaceBefore in twips. The defaults give 12 pt text
        // with 240 twips of space above.
        m_rtf += "\\pard\\qc\\keepn\\sb" + QByteArray::number(spaceBefore) +
                 "\\sa120\\f1\\fs" + QByteArray::number(size) + "\\cf1\\b ";
        escape(text);
        // Bold and colour are switched off before \par because \pard resets only paragraph
        // properties. Without the reset, the next paragraph would stay bold and coloured.
        m_rtf += "\\b0\\cf0\\par\r\n";
    }
    void paragraph(const QString& text, bool italic = false)
    {
        // Justified body text in font 0 at 11 pt with a 567-twip first-line indent. \sl276 with
        // \slmult1 gives a line spacing of 276/240 = 1.15 lines.
        m_rtf += "\\pard\\qj\\fi567\\sa120\\sl276\\slmult1\\f0\\fs22 ";
        if (italic)
            m_rtf += "\\i ";
        escape(text);
        // Italic is closed before \par for the same reason as in heading: \pard does not end
        // character formatting.
        if (italic)
            m_rtf += "\\i0";
        m_rtf += "\\par\r\n";
    }
    // A numbered or lettered item with a hanging indent.
    void item(const QString& label, const QString& text, int level = 1)
    {
        // Level 1 puts the label at 567 twips and the text at 1134; level 2 puts them at 1134 and
        // 1701. The negative first-line indent pulls the label one step left of the text, and \tab
        // jumps to the text's left edge.
        const int indent = 567 * level;
        m_rtf += "\\pard\\qj\\li" + QByteArray::number(indent + 567) + "\\fi-567\\sa80\\f0\\fs22 ";
        escape(label);
        m_rtf += "\\tab ";
        escape(text);
        m_rtf += "\\par\r\n";
    }
    // A table with a shaded, bold first row.
    void table(const std::vector<int>& widths, const std::vector<QStringList>& rows)
    {
        // RTF has no table object, so each row repeats its full definition (\trowd with its \cellx
        // edges); def is therefore rebuilt for every row.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            QByteArray def = "\\trowd\\trgaph108\\trleft567\\trqc";
            int right = 567;
            // \cellx takes the right edge of each cell, not its width, so the widths are summed
            // from the 567-twip left offset. For example, {3800, 1500, 3000} gives edges at 4367,
            // 5867 and 8867.
            for (int w : widths) {
                right += w;
                // Only row 0 gets the shading with colour 2 and bold text, which makes it the
                // header row.
                if (r == 0)
                    def += "\\clcbpat2";
                def += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                       "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                       QByteArray::number(right);
            }
            m_rtf += def + "\r\n";
            // Cells are emitted per width, not per row entry: a row shorter than widths gets empty
            // cells, and entries beyond the widths are dropped.
            for (std::size_t c = 0; c < widths.size(); ++c) {
                m_rtf += c == 0 ? "\\pard\\intbl\\ql\\f1\\fs20 " : "\\pard\\intbl\\qc\\f1\\fs20 ";
                if (r == 0)
                    m_rtf += "\\b ";
                escape(c < std::size_t(rows[r].size()) ? rows[r][qsizetype(c)] : QString());
                if (r == 0)
                    m_rtf += "\\b0";
                m_rtf += "\\cell ";
            }
            m_rtf += "\\row\r\n";
        }
        // An ordinary empty paragraph after the last \row ends the table, leaving space before the
        // text that follows.
        m_rtf += "\\pard\\sa120\\par\r\n";
    }
    // Two columns without borders: the signatures.
    void signatures(const QString& left, const QString& right)
    {
        // A fixed two-cell row with no border controls, split at 4700 and 9400 twips. Each cell
        // holds a bold name, then four empty lines, then the signature line.
        m_rtf += "\\trowd\\trgaph108\\trleft0\\cellx4700\\cellx9400\r\n"
                 "\\pard\\intbl\\qc\\f0\\fs22\\b ";
        escape(left);
        m_rtf += "\\b0\\par\\par\\par\\par ____________________\\cell\\pard\\intbl\\qc\\f0\\fs22\\b ";
        escape(right);
        m_rtf += "\\b0\\par\\par\\par\\par ____________________\\cell\\row\r\n\\pard\\par\r\n";
    }
    // Closes the group opened in the constructor, so it belongs after all other calls.
    QByteArray finish()
    {
        m_rtf += "}\r\n";
        return m_rtf;
    }

private:
    // Appends text to the RTF stream. RTF's special characters are escaped, printable ASCII is
    // copied as is, and everything else, control characters included, goes through the
    // windows-1252 codec.
    void escape(const QString& text)
    {
        const auto& codec = *xbase::Codec::windows1252();
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            // Backslash and braces would otherwise start a control word or a group, so they become
            // \\, \{ and \}.
            if (c == u'\\' || c == u'{' || c == u'}') {
                m_rtf += '\\';
                m_rtf += char(c);
            } else if (c >= 0x20 && c < 0x80) {
                m_rtf += char(c);
            } else {
                bool lossless = true;
                const QByteArray b = codec.encode(QStringView(&ch, 1), &lossless);
                if (lossless && b.size() == 1)
                    m_rtf += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
                else
                    m_rtf += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }

    // The document under construction: every call appends to it, and finish returns it.
    QByteArray m_rtf;
};

// Writes a date as day, month name and year in either language, for example 30 June 2015 or 30
// Juni 2015. An invalid date or kNoDate gives a dotted blank instead.
QString longDate(const QDate& d, bool indonesian)
{
    static const char* const en[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    static const char* const id[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                     "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    if (!d.isValid() || d == kNoDate)
        return indonesian ? QStringLiteral("..............") : QStringLiteral("..............");
    // For a valid date, month() is 1 to 12, so month() - 1 indexes the twelve names.
    return QStringLiteral("%1 %2 %3")
        .arg(d.day())
        .arg(QLatin1String(indonesian ? id[d.month() - 1] : en[d.month() - 1]))
        .arg(d.year());
}

// Zero rates are labelled as exempt in the English rate table; other rates are plain numbers, with
// the % shown in the column heading.
QString percent(int p)
{
    return p == 0 ? QStringLiteral("0 (exempt)") : QString::number(p);
}

// The Indonesian counterpart of percent, used in the Indonesian rate table.
QString persen(int p)
{
    return p == 0 ? QStringLiteral("0 (dibebaskan)") : QString::number(p);
}

} // namespace

// The subject stored for every treaty is in Indonesian, whichever texts exist. A protocol's
// subject names the agreement it amends; the country comes from data.country by countryId.
QString TreatySubject(const TreatyData& data, const Treaty& t)
{
    const TreatyCountry& c = data.country(t.countryId);
    if (t.protocol)
        return QStringLiteral("Protokol Perubahan atas Persetujuan antara Republik Indonesia dan %1 tentang "
                              "Penghindaran Pajak Berganda dan Pencegahan Pengelakan Pajak atas Penghasilan")
            .arg(c.nameIndo);
    return QStringLiteral("Persetujuan antara Republik Indonesia dan %1 tentang Penghindaran Pajak Berganda "
                          "dan Pencegahan Pengelakan Pajak atas Penghasilan")
        .arg(c.nameIndo);
}

// Builds the English body as RTF bytes from the same treaty fields as the Indonesian body. Both
// texts therefore state the same rates, dates, months and place of signing.
QByteArray TreatyBodyEnglish(const TreatyData& data, const Treaty& t)
{
    const TreatyCountry& c = data.country(t.countryId);
    const QString other = QStringLiteral("the Government of ") + c.name;
    TreatyRtf rtf;
    // The protocol flag changes only the two title headings; the preamble and articles that follow
    // are the same either way.
    if (t.protocol) {
        rtf.heading(QStringLiteral("PROTOCOL"), 32, 0);
        rtf.heading(QStringLiteral("AMENDING THE AGREEMENT BETWEEN THE GOVERNMENT OF THE REPUBLIC OF INDONESIA AND "
                                   "THE GOVERNMENT OF %1 FOR THE AVOIDANCE OF DOUBLE TAXATION AND THE PREVENTION OF "
                                   "FISCAL EVASION WITH RESPECT TO TAXES ON INCOME")
                        .arg(c.name.toUpper()),
                    24, 120);
    } else {
        rtf.heading(QStringLiteral("AGREEMENT"), 32, 0);
        rtf.heading(QStringLiteral("BETWEEN THE GOVERNMENT OF THE REPUBLIC OF INDONESIA AND THE GOVERNMENT OF %1 FOR "
                                   "THE AVOIDANCE OF DOUBLE TAXATION AND THE PREVENTION OF FISCAL EVASION WITH RESPECT "
                                   "TO TAXES ON INCOME")
                        .arg(c.name.toUpper()),
                    24, 120);
    }
    rtf.paragraph(QStringLiteral("The Government of the Republic of Indonesia and %1, desiring to conclude an "
                                 "Agreement for the avoidance of double taxation and the prevention of fiscal evasion "
                                 "with respect to taxes on income, have agreed as follows:")
                      .arg(other),
                  true);

    // Headings below use 22 half-points (11 pt). Chapter headings keep the default 240 twips of
    // space above, their titles get 0, and article headings get 120.
    rtf.heading(QStringLiteral("CHAPTER I"), 22);
    rtf.heading(QStringLiteral("SCOPE OF THE AGREEMENT"), 22, 0);
    rtf.heading(QStringLiteral("Article 1 - Persons Covered"), 22, 120);
    rtf.paragraph(QStringLiteral("This Agreement shall apply to persons who are residents of one or both of the "
                                 "Contracting States."));
    rtf.heading(QStringLiteral("Article 2 - Taxes Covered"), 22, 120);
    rtf.item(QStringLiteral("1."), QStringLiteral("This Agreement shall apply to taxes on income imposed on behalf of "
                                                  "a Contracting State, irrespective of the manner in which they are "
                                                  "levied."));
    rtf.item(QStringLiteral("2."), QStringLiteral("The existing taxes to which the Agreement shall apply are:"));
    rtf.item(QStringLiteral("(a)"),
             QStringLiteral("in Indonesia: the income tax imposed under the Income Tax Law 1984 (Undang-Undang Pajak "
                            "Penghasilan 1984) as amended (hereinafter referred to as \"Indonesian tax\");"),
             2);
    rtf.item(QStringLiteral("(b)"),
             QStringLiteral("in %1: the taxes on income and on profits (hereinafter referred to as \"%1 tax\").")
                 .arg(c.name),
             2);
    rtf.item(QStringLiteral("3."), QStringLiteral("The Agreement shall apply also to any identical or substantially "
                                                  "similar taxes which are imposed after the date of signature of the "
                                                  "Agreement in addition to, or in place of, the existing taxes."));

    rtf.heading(QStringLiteral("CHAPTER II"), 22);
    rtf.heading(QStringLiteral("DEFINITIONS"), 22, 0);
    rtf.heading(QStringLiteral("Article 4 - Resident"), 22, 120);
    rtf.paragraph(QStringLiteral("For the purposes of this Agreement, the term \"resident of a Contracting State\" "
                                 "means any person who, under the laws of that State, is liable to tax therein by "
                                 "reason of his domicile, residence, place of management or any other criterion of "
                                 "a similar nature. Where by reason of these provisions an individual is a resident "
                                 "of both Contracting States, the competent authorities shall settle the question "
                                 "by mutual agreement."));
    rtf.heading(QStringLiteral("Article 5 - Permanent Establishment"), 22, 120);
    // The construction threshold is 6 - id % 3, which is always 4, 5 or 6 months; id 7 gives 5 and
    // id 9 gives 6. The Indonesian text uses the same formula.
    rtf.paragraph(QStringLiteral("The term \"permanent establishment\" means a fixed place of business through which "
                                 "the business of an enterprise is wholly or partly carried on. It includes "
                                 "especially a place of management, a branch, an office, a factory, a workshop, a "
                                 "mine, an oil or gas well, a quarry, and a building site or construction project "
                                 "which lasts more than %1 months.")
                      .arg(6 - (t.id % 3)));

    rtf.heading(QStringLiteral("CHAPTER III"), 22);
    rtf.heading(QStringLiteral("TAXATION OF INCOME"), 22, 0);
    rtf.heading(QStringLiteral("Article 7 - Business Profits"), 22, 120);
    rtf.paragraph(QStringLiteral("The profits of an enterprise of a Contracting State shall be taxable only in that "
                                 "State unless the enterprise carries on business in the other Contracting State "
                                 "through a permanent establishment situated therein."));
    rtf.heading(QStringLiteral("Article 10 - Dividends"), 22, 120);
    rtf.paragraph(QStringLiteral("Dividends paid by a company which is a resident of a Contracting State to a resident "
                                 "of the other Contracting State may be taxed in that other State. However, such "
                                 "dividends may also be taxed in the Contracting State of which the company paying "
                                 "the dividends is a resident, but if the beneficial owner of the dividends is a "
                                 "resident of the other Contracting State, the tax so charged shall not exceed %1 "
                                 "per cent of the gross amount of the dividends if the beneficial owner is a company "
                                 "which holds directly at least 25 per cent of the capital of the company paying the "
                                 "dividends, and %2 per cent of the gross amount of the dividends in all other cases.")
                      .arg(t.dividends)
                      .arg(t.dividendsOther));
    rtf.heading(QStringLiteral("Article 11 - Interest"), 22, 120);
    rtf.paragraph(QStringLiteral("Interest arising in a Contracting State and paid to a resident of the other "
                                 "Contracting State may be taxed in that other State; it may also be taxed in the "
                                 "State in which it arises, but the tax so charged shall not exceed %1 per cent of "
                                 "the gross amount of the interest.")
                      .arg(t.interest));
    rtf.heading(QStringLiteral("Article 12 - Royalties"), 22, 120);
    rtf.paragraph(QStringLiteral("Royalties arising in a Contracting State and paid to a resident of the other "
                                 "Contracting State may be taxed in that other State; the tax charged in the State of "
                                 "source shall not exceed %1 per cent of the gross amount of the royalties.")
                      .arg(t.royalties));
    rtf.paragraph(QStringLiteral("The rates agreed in Articles 10 to 12 and for the profits of a permanent "
                                 "establishment are summarised below:"));
    // Column widths in twips for Income, Rate and Condition. The branch profit rate appears only
    // in this table, not in any article.
    rtf.table({3800, 1500, 3000},
              {{QStringLiteral("Income"), QStringLiteral("Rate (%)"), QStringLiteral("Condition")},
               {QStringLiteral("Dividends"), percent(t.dividends), QStringLiteral("holding of at least 25%")},
               {QStringLiteral("Dividends"), percent(t.dividendsOther), QStringLiteral("all other cases")},
               {QStringLiteral("Interest"), percent(t.interest), QStringLiteral("beneficial owner")},
               {QStringLiteral("Royalties"), percent(t.royalties), QStringLiteral("beneficial owner")},
               {QStringLiteral("Branch profits"), percent(t.branch), QStringLiteral("after income tax")}});

    rtf.heading(QStringLiteral("CHAPTER IV"), 22);
    rtf.heading(QStringLiteral("METHODS FOR THE ELIMINATION OF DOUBLE TAXATION"), 22, 0);
    rtf.heading(QStringLiteral("Article 23 - Elimination of Double Taxation"), 22, 120);
    rtf.paragraph(QStringLiteral("Where a resident of Indonesia derives income from %1 which, in accordance with the "
                                 "provisions of this Agreement, may be taxed in %1, the amount of %1 tax payable in "
                                 "respect of that income shall be allowed as a credit against the Indonesian tax "
                                 "imposed on that resident. The amount of the credit shall not exceed that part of "
                                 "the Indonesian tax which is appropriate to such income.")
                      .arg(c.name));

    rtf.heading(QStringLiteral("CHAPTER V"), 22);
    rtf.heading(QStringLiteral("SPECIAL PROVISIONS"), 22, 0);
    rtf.heading(QStringLiteral("Article 25 - Mutual Agreement Procedure"), 22, 120);
    rtf.paragraph(QStringLiteral("Where a person considers that the actions of one or both of the Contracting States "
                                 "result or will result for him in taxation not in accordance with the provisions of "
                                 "this Agreement, he may present his case to the competent authority of the "
                                 "Contracting State of which he is a resident within three years from the first "
                                 "notification of the action."));
    rtf.heading(QStringLiteral("Article 26 - Exchange of Information"), 22, 120);
    rtf.paragraph(QStringLiteral("The competent authorities of the Contracting States shall exchange such information "
                                 "as is necessary for carrying out the provisions of this Agreement or of the "
                                 "domestic laws of the Contracting States concerning taxes covered by the Agreement."));

    rtf.heading(QStringLiteral("CHAPTER VI"), 22);
    rtf.heading(QStringLiteral("FINAL PROVISIONS"), 22, 0);
    rtf.heading(QStringLiteral("Article 29 - Entry into Force"), 22, 120);
    // An unknown effective date, such as kNoDate for status 2, prints the dotted blank here.
    rtf.paragraph(QStringLiteral("This Agreement shall enter into force on the thirtieth day after the date of the later "
                                 "of the notifications by which the Contracting States inform each other that their "
                                 "constitutional requirements have been complied with, and shall have effect for "
                                 "income derived on or after %1.")
                      .arg(longDate(t.effective, false)));
    rtf.heading(QStringLiteral("Article 30 - Termination"), 22, 120);
    rtf.paragraph(QStringLiteral("This Agreement shall remain in force until terminated by a Contracting State. Either "
                                 "Contracting State may terminate the Agreement through diplomatic channels by giving "
                                 "notice of termination at least six months before the end of any calendar year "
                                 "following the period of five years from the date of its entry into force."));
    // Odd ids are done at Jakarta and even ids at the partner's capital, so id 7 names Jakarta and
    // id 8 the capital. An unknown signing date shows as the dotted blank.
    rtf.paragraph(QStringLiteral("IN WITNESS WHEREOF the undersigned, duly authorised thereto, have signed this "
                                 "Agreement. DONE in duplicate at %1 this %2, in the Indonesian and English languages, "
                                 "both texts being equally authentic. In case of any divergence of interpretation, the "
                                 "English text shall prevail.")
                      .arg(t.id % 2 ? QStringLiteral("Jakarta") : c.capital, longDate(t.signedOn, false)));
    // The left column signs for Indonesia; the right column names the partner in upper case.
    rtf.signatures(QStringLiteral("FOR THE GOVERNMENT OF THE REPUBLIC OF INDONESIA"),
                   QStringLiteral("FOR THE GOVERNMENT OF %1").arg(c.name.toUpper()));
    return rtf.finish();
}

// The Indonesian body has the same layout, drawing on nameIndo and Indonesian month names. It has
// no Article 2(3) and no Article 7, and its items are lettered a. and b.
QByteArray TreatyBodyIndonesian(const TreatyData& data, const Treaty& t)
{
    const TreatyCountry& c = data.country(t.countryId);
    TreatyRtf rtf;
    if (t.protocol) {
        rtf.heading(QStringLiteral("PROTOKOL"), 32, 0);
        rtf.heading(QStringLiteral("PERUBAHAN ATAS PERSETUJUAN ANTARA PEMERINTAH REPUBLIK INDONESIA DAN PEMERINTAH %1 "
                                   "TENTANG PENGHINDARAN PAJAK BERGANDA DAN PENCEGAHAN PENGELAKAN PAJAK ATAS "
                                   "PENGHASILAN")
                        .arg(c.nameIndo.toUpper()),
                    24, 120);
    } else {
        rtf.heading(QStringLiteral("PERSETUJUAN"), 32, 0);
        rtf.heading(QStringLiteral("ANTARA PEMERINTAH REPUBLIK INDONESIA DAN PEMERINTAH %1 TENTANG PENGHINDARAN PAJAK "
                                   "BERGANDA DAN PENCEGAHAN PENGELAKAN PAJAK ATAS PENGHASILAN")
                        .arg(c.nameIndo.toUpper()),
                    24, 120);
    }
    rtf.paragraph(QStringLiteral("Pemerintah Republik Indonesia dan Pemerintah %1, dengan keinginan untuk mengadakan "
                                 "Persetujuan tentang penghindaran pajak berganda dan pencegahan pengelakan pajak atas "
                                 "penghasilan, telah menyetujui sebagai berikut:")
                      .arg(c.nameIndo),
                  true);

    rtf.heading(QStringLiteral("BAB I"), 22);
    rtf.heading(QStringLiteral("RUANG LINGKUP PERSETUJUAN"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 1 - Orang-orang yang Dicakup"), 22, 120);
    rtf.paragraph(QStringLiteral("Persetujuan ini berlaku bagi orang-orang yang merupakan penduduk salah satu atau kedua "
                                 "Negara yang mengadakan Persetujuan."));
    rtf.heading(QStringLiteral("Pasal 2 - Pajak-pajak yang Dicakup"), 22, 120);
    rtf.item(QStringLiteral("1."), QStringLiteral("Persetujuan ini berlaku terhadap pajak-pajak atas penghasilan yang "
                                                  "dikenakan atas nama suatu Negara yang mengadakan Persetujuan, tanpa "
                                                  "memperhatikan cara pemungutannya."));
    rtf.item(QStringLiteral("2."), QStringLiteral("Pajak-pajak yang berlaku saat ini, yang dicakup oleh Persetujuan ini "
                                                  "adalah:"));
    rtf.item(QStringLiteral("a."),
             QStringLiteral("di Indonesia: pajak penghasilan yang dikenakan berdasarkan Undang-Undang Pajak "
                            "Penghasilan 1984 beserta perubahannya (selanjutnya disebut \"pajak Indonesia\");"),
             2);
    rtf.item(QStringLiteral("b."),
             QStringLiteral("di %1: pajak-pajak atas penghasilan dan laba (selanjutnya disebut \"pajak %1\").")
                 .arg(c.nameIndo),
             2);

    rtf.heading(QStringLiteral("BAB II"), 22);
    rtf.heading(QStringLiteral("PENGERTIAN-PENGERTIAN"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 4 - Penduduk"), 22, 120);
    rtf.paragraph(QStringLiteral("Untuk keperluan Persetujuan ini, istilah \"penduduk suatu Negara yang mengadakan "
                                 "Persetujuan\" berarti setiap orang yang berdasarkan perundang-undangan Negara tersebut "
                                 "dikenakan pajak karena domisilinya, tempat tinggalnya, tempat kedudukan manajemennya "
                                 "atau kriteria lain yang sifatnya serupa."));
    rtf.heading(QStringLiteral("Pasal 5 - Bentuk Usaha Tetap"), 22, 120);
    // Same threshold formula as the English text, so both versions of a treaty state the same
    // number of months.
    rtf.paragraph(QStringLiteral("Istilah \"bentuk usaha tetap\" berarti suatu tempat usaha tetap yang melalui tempat "
                                 "tersebut seluruh atau sebagian usaha suatu perusahaan dijalankan, termasuk tempat "
                                 "kedudukan manajemen, cabang, kantor, pabrik, bengkel, pertambangan, serta proyek "
                                 "konstruksi yang berlangsung lebih dari %1 bulan.")
                      .arg(6 - (t.id % 3)));

    rtf.heading(QStringLiteral("BAB III"), 22);
    rtf.heading(QStringLiteral("PERPAJAKAN ATAS PENGHASILAN"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 10 - Dividen"), 22, 120);
    rtf.paragraph(QStringLiteral("Dividen yang dibayarkan oleh perusahaan yang merupakan penduduk suatu Negara kepada "
                                 "penduduk Negara lainnya dapat dikenakan pajak di Negara lainnya itu. Namun pajak yang "
                                 "dikenakan di Negara sumber tidak akan melebihi %1 persen dari jumlah kotor dividen "
                                 "apabila pemilik manfaatnya adalah perusahaan yang memiliki paling sedikit 25 persen "
                                 "modal perusahaan yang membagikan dividen, dan %2 persen dalam hal lainnya.")
                      .arg(t.dividends)
                      .arg(t.dividendsOther));
    rtf.heading(QStringLiteral("Pasal 11 - Bunga"), 22, 120);
    rtf.paragraph(QStringLiteral("Bunga yang berasal dari suatu Negara dan dibayarkan kepada penduduk Negara lainnya "
                                 "dapat dikenakan pajak di Negara lainnya itu, namun pajak di Negara sumber tidak akan "
                                 "melebihi %1 persen dari jumlah kotor bunga.")
                      .arg(t.interest));
    rtf.heading(QStringLiteral("Pasal 12 - Royalti"), 22, 120);
    rtf.paragraph(QStringLiteral("Royalti yang berasal dari suatu Negara dan dibayarkan kepada penduduk Negara lainnya "
                                 "dapat dikenakan pajak di Negara lainnya itu, namun pajak di Negara sumber tidak akan "
                                 "melebihi %1 persen dari jumlah kotor royalti.")
                      .arg(t.royalties));
    rtf.paragraph(QStringLiteral("Tarif yang disepakati dalam Pasal 10 sampai dengan Pasal 12 serta atas laba bentuk "
                                 "usaha tetap adalah sebagai berikut:"));
    // Same column widths as the English table, with the rate column filled by persen.
    rtf.table({3800, 1500, 3000},
              {{QStringLiteral("Jenis Penghasilan"), QStringLiteral("Tarif (%)"), QStringLiteral("Syarat")},
               {QStringLiteral("Dividen"), persen(t.dividends), QStringLiteral("kepemilikan minimal 25%")},
               {QStringLiteral("Dividen"), persen(t.dividendsOther), QStringLiteral("dalam hal lainnya")},
               {QStringLiteral("Bunga"), persen(t.interest), QStringLiteral("pemilik manfaat")},
               {QStringLiteral("Royalti"), persen(t.royalties), QStringLiteral("pemilik manfaat")},
               {QStringLiteral("Laba cabang (BUT)"), persen(t.branch), QStringLiteral("setelah pajak penghasilan")}});

    rtf.heading(QStringLiteral("BAB IV"), 22);
    rtf.heading(QStringLiteral("CARA-CARA PENGHINDARAN PAJAK BERGANDA"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 23 - Penghindaran Pajak Berganda"), 22, 120);
    rtf.paragraph(QStringLiteral("Apabila penduduk Indonesia memperoleh penghasilan dari %1 yang sesuai dengan "
                                 "ketentuan Persetujuan ini dapat dikenakan pajak di %1, jumlah pajak %1 yang "
                                 "terutang atas penghasilan tersebut dapat dikreditkan terhadap pajak Indonesia yang "
                                 "dikenakan kepada penduduk tersebut.")
                      .arg(c.nameIndo));

    rtf.heading(QStringLiteral("BAB V"), 22);
    rtf.heading(QStringLiteral("KETENTUAN KHUSUS"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 25 - Prosedur Persetujuan Bersama"), 22, 120);
    rtf.paragraph(QStringLiteral("Apabila seseorang menganggap bahwa tindakan-tindakan salah satu atau kedua Negara "
                                 "mengakibatkan pengenaan pajak yang tidak sesuai dengan ketentuan Persetujuan ini, ia "
                                 "dapat mengajukan kasusnya kepada pejabat yang berwenang di Negara tempat ia menjadi "
                                 "penduduk dalam waktu tiga tahun sejak pemberitahuan pertama."));
    rtf.heading(QStringLiteral("Pasal 26 - Pertukaran Informasi"), 22, 120);
    rtf.paragraph(QStringLiteral("Pejabat-pejabat yang berwenang di kedua Negara akan saling memberikan keterangan yang "
                                 "diperlukan untuk melaksanakan ketentuan-ketentuan Persetujuan ini."));

    rtf.heading(QStringLiteral("BAB VI"), 22);
    rtf.heading(QStringLiteral("KETENTUAN PENUTUP"), 22, 0);
    rtf.heading(QStringLiteral("Pasal 29 - Mulai Berlaku"), 22, 120);
    // The effective date is written with Indonesian month names, or as the dotted blank when
    // unknown.
    rtf.paragraph(QStringLiteral("Persetujuan ini mulai berlaku pada hari ketiga puluh setelah tanggal pemberitahuan "
                                 "yang terakhir dan berlaku atas penghasilan yang diperoleh pada atau setelah tanggal "
                                 "%1.")
                      .arg(longDate(t.effective, true)));
    rtf.heading(QStringLiteral("Pasal 30 - Pengakhiran"), 22, 120);
    rtf.paragraph(QStringLiteral("Persetujuan ini tetap berlaku sampai diakhiri oleh salah satu Negara. Masing-masing "
                                 "Negara dapat mengakhiri Persetujuan ini melalui saluran diplomatik dengan "
                                 "menyampaikan pemberitahuan pengakhiran paling lambat enam bulan sebelum akhir tahun "
                                 "takwim setelah lewat lima tahun sejak Persetujuan ini mulai berlaku."));
    // Same place rule as the English text, so both versions name the same place and date of
    // signing.
    rtf.paragraph(QStringLiteral("SEBAGAI BUKTI, yang bertanda tangan di bawah ini, yang diberi kuasa penuh untuk itu, "
                                 "telah menandatangani Persetujuan ini. DIBUAT dalam rangkap dua di %1 pada tanggal %2, "
                                 "dalam bahasa Indonesia dan bahasa Inggris, semua naskah sama-sama otentik. Apabila "
                                 "terdapat perbedaan penafsiran, naskah bahasa Inggris yang berlaku.")
                      .arg(t.id % 2 ? QStringLiteral("Jakarta") : c.capital, longDate(t.signedOn, true)));
    rtf.signatures(QStringLiteral("UNTUK PEMERINTAH REPUBLIK INDONESIA"),
                   QStringLiteral("UNTUK PEMERINTAH %1").arg(c.nameIndo.toUpper()));
    return rtf.finish();
}

// --- the tables ------------------------------------------------------------------------------------

ErrorInfo WriteTreatyTables(xbase::Engine& engine, const QString& databaseFolder, const TreatyData& data)
{
    {
        // Each table is written in its own block, so one Writer is closed before the next opens.
        // An error from close returns at once and leaves the later tables unwritten. In the field
        // definitions, N is numeric with a width, C is character, M is memo and D is date.
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFTREATYSTATUS")),
                 {fieldDef("IDSTATUS", 'N', 2), fieldDef("NAMASTATUS", 'C', 30)}, xbase::TableFormat::FoxPro2);
        auto* id = w.field("IDSTATUS");
        auto* name = w.field("NAMASTATUSTREATY");
        // Writes one record for each status code from 1 to 4. A failing start() stops the loop,
        // and what close returns decides the result.
        for (int status = 1; status <= 4; ++status) {
            if (!w.start())
                break;
            w.set(id, status);
            w.set(name, TreatyStatusName(status));
            w.finishRecord();
        }
        // The index tag is added after all records are written, before close.
        w.tag("IDSTATUS_T", "IDSTATUS");
        if (ErrorInfo e = w.close())
            return e;
    }
    {
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFTREATYNEGARA")),
                 {fieldDef("IDNEGARA", 'N', 5), fieldDef("NEGARA", 'C', 60), fieldDef("IMAGEFLAG", 'M')},
                 xbase::TableFormat::FoxPro2);
        auto* id = w.field("IDNEGARA");
        auto* name = w.field("NEGARA");
        auto* flag = w.field("IMAGEFLAG");
        // Countries are written in id order, each with its English name and the memo from
        // FlagFile.
        for (const TreatyCountry& c : data.countries) {
            if (!w.start())
                break;
            w.set(id, c.id);
            w.set(name, c.name);
            w.memo(flag, FlagFile(c));
            w.finishRecord();
        }
        w.tag("IDNEGARA_T", "IDNEGARA");
        if (ErrorInfo e = w.close())
            return e;
    }
    {
        // One record per treaty, written in the shuffled order of data.treaties rather than in id
        // order.
        Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFTREATY")),
                 {fieldDef("ID", 'N', 10), fieldDef("IDNEGARA", 'N', 5), fieldDef("IDSTATUS", 'N', 2),
                  fieldDef("TANGGAL", 'D'), fieldDef("TGLEFEKTIF", 'D'), fieldDef("PERIHALDOK", 'M'),
                  fieldDef("INDVER", 'N', 1), fieldDef("BODYENG", 'M'), fieldDef("BODYIND", 'M')},
                 xbase::TableFormat::FoxPro2);
        auto* id = w.field("ID");
        auto* country = w.field("IDNEGARA");
        auto* status = w.field("IDSTATUS");
        auto* signedOn = w.field("TANGGAL");
        auto* effective = w.field("TGLEFEKTIF");
        auto* subject = w.field("PERIHALDOKUMEN");
        auto* indver = w.field("INDVER");
        auto* english = w.field("BODYENG");
        auto* indonesian = w.field("BODYIND");
        for (const Treaty& t : data.treaties) {
            if (!w.start())
                break;
            w.set(id, t.id);
            w.set(country, t.countryId);
            w.set(status, t.status);
            // Both date fields are written as given, kNoDate included, with no special case here.
            w.date(signedOn, t.signedOn);
            w.date(effective, t.effective);
            w.memo(subject, TreatySubject(data, t));
            // INDVER is 1 exactly when the BODYIND memo below is filled, and 0 otherwise.
            w.set(indver, t.indonesian ? 1 : 0);
            // Every treaty gets an English body, whatever its status or translation flag.
            w.memo(english, TreatyBodyEnglish(data, t));
            if (t.indonesian)
                w.memo(indonesian, TreatyBodyIndonesian(data, t));
            w.finishRecord();
        }
        // The ID_TG tag on ID lets readers walk the treaties in id order despite the shuffled
        // record order.
        w.tag("ID_TG", "ID");
        if (ErrorInfo e = w.close())
            return e;
    }
    // An empty ErrorInfo is returned once all three tables have been closed without error.
    return {};
}

} // namespace sampledata
