// The catalogue of the sample database: document types, regulations with their dates, numbers,
// subjects, families, categories, change chains (amendments, corrections, revocations), lists and
// attachments.
#include "sampledb/rng.h"
#include "sampledb/sampledata.h"
#include "sampledb/textbank.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace sampledata {

namespace {

// Builds a reproducible sample catalogue from the options: a seeded generator plans change chains,
// and the chains are expanded into regulations with shuffled IDs, dates, numbers, families,
// categories and subjects. Citations and attachment kinds are then drawn from generators built per
// regulation from the seed and its ID. The steps must run in that order, because citations search
// every regulation by rank and date, and change subjects quote the head's finished citation.
// Regulations live in a vector indexed by ID minus one, and types in one indexed by type ID minus
// one.
const QDate kFirstDate(1983, 1, 1);
// Later chain members are clamped to this date, and heads are dated early enough to leave 45 days
// for each later member.
const QDate kLastDate(2015, 6, 30);

// One row per document type; `kTypes` position, `TypeId` value and the ID in `SampleData::types`
// must all agree.
struct TypeSpec
{
    const char* desc;
    const char* shortName;
    // Families the type may belong to; `setFamilyAndCategories` moves a regulation out of any
    // family its type lacks.
    bool pajak, bc, tambah;
    // Rank from 0 (laws) to 4; a regulation cites only lower numbers, or level 0 from level 0, and
    // `byLevel` has exactly five slots.
    int level;
    // Relative weight in `pickType`; the weights total 94, so PMK comes up 22 times in 94.
    int weight;
    // No regulation of this type is dated before 1 January of this year, or `kFirstDate` if that
    // is later.
    int minYear;
};

// The document types, in LISTJENIS order (IDJENIS = position + 1).
const std::array<TypeSpec, 15> kTypes = {{
    {"Undang-Undang", "UU", true, true, true, 0, 3, 1983},
    {"Peraturan Pemerintah Pengganti Undang-Undang", "PERPU", true, true, false, 0, 1, 1983},
    {"Peraturan Pemerintah", "PP", true, true, true, 1, 6, 1983},
    {"Peraturan Presiden", "PERPRES", true, true, true, 1, 2, 2005},
    {"Keputusan Presiden", "KEPPRES", true, true, true, 1, 1, 1983},
    {"Peraturan Menteri Keuangan", "PMK", true, true, true, 2, 22, 2005},
    {"Keputusan Menteri Keuangan", "KMK", true, true, false, 2, 8, 1983},
    {"Peraturan Direktur Jenderal Pajak", "PER-PJ", true, false, false, 3, 12, 2006},
    {"Keputusan Direktur Jenderal Pajak", "KEP-PJ", true, false, false, 3, 7, 1983},
    {"Surat Edaran Direktur Jenderal Pajak", "SE-PJ", true, false, false, 4, 12, 1983},
    {"Peraturan Direktur Jenderal Bea dan Cukai", "PER-BC", false, true, false, 3, 6, 2006},
    {"Keputusan Direktur Jenderal Bea dan Cukai", "KEP-BC", false, true, false, 3, 4, 1983},
    {"Surat Edaran Direktur Jenderal Bea dan Cukai", "SE-BC", false, true, false, 4, 3, 1983},
    {"Peraturan Bank Indonesia", "PBI", false, false, true, 2, 4, 1999},
    {"Peraturan Menteri Perdagangan", "PERMENDAG", false, true, true, 2, 3, 2005},
}};

// Numbered from 1 in `kTypes` order, so reordering either breaks the other.
enum TypeId : int
{
    UU = 1,
    PERPU,
    PP,
    PERPRES,
    KEPPRES,
    PMK,
    KMK,
    PERPJ,
    KEPPJ,
    SEPJ,
    PERBC,
    KEPBC,
    SEBC,
    PBI,
    PERMENDAG
};

// True for exactly the seven topics `taxTopic` can return; citations use it to treat any two tax
// topics as related.
bool isTaxTopic(Topic t)
{
    return t == Topic::Kup || t == Topic::Pph || t == Topic::Ppn || t == Topic::Pbb || t == Topic::Bphtb ||
           t == Topic::Bm || t == Topic::Lainnya;
}

// The weights total 100, so each is a share in a hundred, e.g. PPh at 34; `weighted` returns the
// index into `t`.
Topic taxTopic(Rng& rng)
{
    static const std::vector<int> w = {18, 34, 24, 8, 5, 4, 7};
    static const Topic t[] = {Topic::Kup,   Topic::Pph, Topic::Ppn,    Topic::Pbb,
                              Topic::Bphtb, Topic::Bm,  Topic::Lainnya};
    return t[rng.weighted(w)];
}

// DG tax types always get a tax topic and DG customs types get Customs or Excise. PMK and KMK
// share weights that total 100, 60 of them for tax, and the default covers UU, PERPU, PP, PERPRES
// and KEPPRES. Some branches make two draws, so they advance `rng` further than others.
Topic topicFor(int type, Rng& rng)
{
    switch (type) {
    case PERPJ:
    case KEPPJ:
    case SEPJ:
        return taxTopic(rng);
    case PERBC:
    case KEPBC:
    case SEBC:
        return rng.chance(65) ? Topic::Customs : Topic::Excise;
    case PMK:
    case KMK: {
        const int k = rng.weighted({60, 17, 8, 10, 5});
        return k == 0   ? taxTopic(rng)
               : k == 1 ? Topic::Customs
               : k == 2 ? Topic::Excise
               : k == 3 ? Topic::ImportTax
                        : Topic::Other;
    }
    case PBI:
        return Topic::Other;
    case PERMENDAG:
        return rng.chance(70) ? Topic::Other : Topic::Customs;
    default: {
        const int k = rng.weighted({55, 12, 8, 5, 20});
        return k == 0   ? taxTopic(rng)
               : k == 1 ? Topic::Customs
               : k == 2 ? Topic::Excise
               : k == 3 ? Topic::ImportTax
                        : Topic::Other;
    }
    }
}

// Returns a 1-based type ID, the drawn `kTypes` index plus one.
int pickType(Rng& rng)
{
    std::vector<int> w;
    for (const auto& t : kTypes)
        w.push_back(t.weight);
    return rng.weighted(w) + 1;
}

// `n` is the running number within type and year, e.g. PP, 5, 2001 gives "5 Tahun 2001". PMK and
// KMK also draw a unit code, and PERMENDAG draws a month, so these types use up extra draws. PBI
// puts the year modulo 100 first, without padding, so 2009 gives "9/n/PBI/2009".
QString numberText(int type, int n, int year, Rng& rng)
{
    const QString y = QString::number(year);
    switch (type) {
    case UU:
    case PERPU:
    case PP:
    case PERPRES:
    case KEPPRES:
        return QStringLiteral("%1 Tahun %2").arg(n).arg(y);
    case PMK: {
        static const char* units[] = {"01", "03", "04", "010", "011", "05", "06"};
        return QStringLiteral("%1/PMK.%2/%3").arg(n).arg(QLatin1String(units[rng.below(7)]), y);
    }
    case KMK: {
        static const char* units[] = {"01", "03", "04", "05"};
        return QStringLiteral("%1/KMK.%2/%3").arg(n).arg(QLatin1String(units[rng.below(4)]), y);
    }
    case PERPJ:
        return QStringLiteral("PER-%1/PJ/%2").arg(n).arg(y);
    case KEPPJ:
        return QStringLiteral("KEP-%1/PJ/%2").arg(n).arg(y);
    case SEPJ:
        return QStringLiteral("SE-%1/PJ/%2").arg(n).arg(y);
    case PERBC:
        return QStringLiteral("PER-%1/BC/%2").arg(n).arg(y);
    case KEPBC:
        return QStringLiteral("KEP-%1/BC/%2").arg(n).arg(y);
    case SEBC:
        return QStringLiteral("SE-%1/BC/%2").arg(n).arg(y);
    case PBI:
        return QStringLiteral("%1/%2/PBI/%3").arg(year % 100).arg(n).arg(y);
    case PERMENDAG:
        return QStringLiteral("%1/M-DAG/PER/%2/%3").arg(n).arg(rng.between(1, 12)).arg(y);
    }
    return QString::number(n);
}

// A date between `from` and `to`, weighted toward the later years as the real collection is.
QDate pickDate(Rng& rng, QDate from, QDate to)
{
    // When `to` is not after `from`, the result is `from`.
    const qint64 span = from.daysTo(to);
    if (span <= 0)
        return from;
    // `u` falls in [0, 1) in steps of one millionth.
    const double u = double(rng.below(1000000)) / 1000000.0;
    // With u = 0.5 this gives 0.75, so half of all picks land in the last quarter of the span.
    const double skewed = 1.0 - (1.0 - u) * (1.0 - u); // denser toward `to`
    return from.addDays(qint64(skewed * double(span)));
}

// A head plus one later member per entry of `changes`; each of those members acts on the head,
// never on another member.
struct ChainPlan
{
    int type = 0;
    Topic topic = Topic::Lainnya;
    std::vector<ChangeKind> changes; // what each later member does to the head
};

// The pattern weights total 100, so 70 in 100 chains are a lone head, and no pattern has more than
// three changes.
ChainPlan randomChain(Rng& rng)
{
    ChainPlan p;
    p.type = pickType(rng);
    p.topic = topicFor(p.type, rng);
    using K = ChangeKind;
    static const std::vector<std::vector<K>> patterns = {{},
                                                         {K::Amends},
                                                         {K::Amends, K::Amends},
                                                         {K::Revokes},
                                                         {K::Corrects},
                                                         {K::Amends, K::Revokes},
                                                         {K::Amends, K::Amends, K::Revokes},
                                                         {K::Corrects, K::Revokes},
                                                         {K::Corrects, K::Corrects},
                                                         {K::Amends, K::Amends, K::Amends}};
    static const std::vector<int> weights = {70, 12, 4, 4, 3, 2, 1, 1, 1, 2};
    p.changes = patterns[std::size_t(rng.weighted(weights))];
    return p;
}

// Gives the status notice for a head's changes: 0, 2, 6, 3 or 7 without a revocation, and 1, 4, 8,
// 5 or 9 with one. Amendments outrank corrections, e.g. {Amends, Amends, Revokes} gives 8.
int statusOf(const std::vector<Change>& changes)
{
    int amends = 0, corrects = 0;
    bool revoked = false;
    for (const Change& c : changes) {
        if (c.kind == ChangeKind::Amends)
            ++amends;
        else if (c.kind == ChangeKind::Corrects)
            ++corrects;
        else
            revoked = true;
    }
    if (!revoked) {
        if (amends == 1)
            return 2;
        if (amends > 1)
            return 6;
        if (corrects == 1)
            return 3;
        if (corrects > 1)
            return 7;
        return 0;
    }
    if (amends == 1)
        return 4;
    if (amends > 1)
        return 8;
    if (corrects == 1)
        return 5;
    if (corrects > 1)
        return 9;
    return 1;
}

// Sets the family flags from the topic, then adds tax categories for regulations in the tax
// family.
void setFamilyAndCategories(Regulation& r, const TypeSpec& type, Rng& rng)
{
    switch (r.topic) {
    case Topic::Customs:
    case Topic::Excise:
        r.bc = true;
        break;
    case Topic::ImportTax:
        r.pajak = r.bc = true;
        break;
    case Topic::Other:
        r.tambah = true;
        break;
    default:
        r.pajak = true;
        break;
    }
    // A type that never occurs in the chosen family moves the regulation to one it occurs in.
    if ((r.pajak && !type.pajak) || (r.bc && !type.bc) || (r.tambah && !type.tambah)) {
        // Keeps only the families the type allows; if none remain, it falls back to tambah, then
        // bc, then pajak. For example, KMK with topic Other first gets tambah, but KMK has no
        // tambah, so it ends up in bc.
        r.pajak = r.pajak && type.pajak;
        r.bc = r.bc && type.bc;
        r.tambah = r.tambah && type.tambah;
        if (!r.pajak && !r.bc && !r.tambah) {
            r.tambah = type.tambah;
            r.bc = !type.tambah && type.bc;
            r.pajak = !r.tambah && !r.bc;
        }
    }
    // Categories belong to the tax family only.
    if (!r.pajak)
        return;
    switch (r.topic) {
    case Topic::Kup:
        r.kup = true;
        break;
    case Topic::Pph:
        r.pph = true;
        break;
    case Topic::Ppn:
        r.ppn = true;
        break;
    case Topic::Pbb:
        r.pbb = true;
        break;
    case Topic::Bphtb:
        r.bphtb = true;
        break;
    case Topic::Bm:
        r.bm = true;
        break;
    // Import tax always counts as PPh and sometimes as PPN.
    case Topic::ImportTax:
        r.pph = true;
        r.ppn = rng.chance(50);
        break;
    default:
        r.lainnya = true;
        break;
    }
    if (rng.chance(10))
        r.kup = true; // procedures often touch the general provisions too
}

} // namespace

// `id` must be between 1 and the number of types, since it is used as a position without a check.
const DocumentType& SampleData::type(std::int32_t id) const
{
    return types[std::size_t(id - 1)];
}

// For example, "Peraturan Pemerintah Nomor 5 Tahun 2001".
QString SampleData::citation(const Regulation& r) const
{
    return type(r.typeId).desc + QStringLiteral(" Nomor ") + r.number;
}

// Joins the IDs with commas and no spaces, e.g. {3, 7, 12} gives "3,7,12"; an empty list gives an
// empty array.
QByteArray IdList(const std::vector<std::int32_t>& ids)
{
    QByteArray out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(ids[i]);
    }
    return out;
}

// The regulation count in `options` is met exactly: the chain lengths always add up to it.
SampleData GenerateSampleData(const Options& options)
{
    SampleData data;
    data.options = options;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const TypeSpec& t = kTypes[i];
        data.types.push_back({std::int32_t(i + 1), QString::fromLatin1(t.desc),
                              QString::fromLatin1(t.shortName), t.pajak, t.bc, t.tambah, t.level});
    }
    // A negative count is treated as zero, which leaves the type list and no regulations.
    const int total = std::max(0, options.regulations);
    // The same seed always yields the same main sequence, and the per-regulation generators below
    // use the raw seed.
    Rng rng(options.seed * 0x2545F4914F6CDD1DULL + 17);

    // 1. Chains: the scripted ones first, so that every status notice (1 to 9) and every family,
    //    a regulation of two families included, is present even in a small database.
    std::vector<ChainPlan> plans;
    {
        using K = ChangeKind;
        // Together with the lone head pushed first (status 0), these cover statuses 1 to 9 in
        // order.
        const std::vector<std::pair<int, std::vector<K>>> scripted = {
            {PMK, {K::Revokes}},
            {PERBC, {K::Amends}},
            {PERPJ, {K::Corrects}},
            {UU, {K::Amends, K::Revokes}},
            {PMK, {K::Corrects, K::Revokes}},
            {SEPJ, {K::Amends, K::Amends}},
            {PBI, {K::Corrects, K::Corrects}},
            {KEPBC, {K::Amends, K::Amends, K::Revokes}},
            {PP, {K::Corrects, K::Corrects, K::Revokes}},
        };
        int used = 0;
        // A PMK on import tax, which `setFamilyAndCategories` puts in both the tax and the customs
        // family.
        ChainPlan twoFamilies{PMK, Topic::ImportTax, {}};
        if (total >= 1) {
            plans.push_back(twoFamilies);
            used = 1;
        }
        for (const auto& [type, changes] : scripted) {
            // Stops at the first script that does not fit, so later ones are skipped even when
            // shorter; with a total of 3, the lone head and the PMK revocation use all three
            // slots.
            if (used + 1 + int(changes.size()) > total)
                break;
            ChainPlan p;
            p.type = type;
            p.topic = topicFor(type, rng);
            // PMK with topic Other would end up in the tambah family, so scripted PMK chains are
            // kept in tax.
            if (type == PMK && p.topic == Topic::Other)
                p.topic = Topic::Pph;
            p.changes = changes;
            plans.push_back(p);
            used += 1 + int(changes.size());
        }
        // Fills the rest with random chains and trims the last one so the count lands exactly on
        // `total`; the trimmed size is never negative because `used < total`.
        while (used < total) {
            ChainPlan p = randomChain(rng);
            if (used + 1 + int(p.changes.size()) > total)
                p.changes.resize(std::size_t(total - used - 1));
            plans.push_back(p);
            used += 1 + int(p.changes.size());
        }
    }

    // 2. Members with dates and IDs (IDs in shuffled order, as years of data entry leave them).
    struct Member
    {
        // Index into `plans`.
        int chain;
        int index; // 0 = head
    };
    std::vector<Member> members;
    for (int c = 0; c < int(plans.size()); ++c)
        for (int k = 0; k <= int(plans[std::size_t(c)].changes.size()); ++k)
            members.push_back({c, k});
    // Shuffling turns IDs 1..N into a random permutation, so a chain's members rarely get
    // neighbouring IDs.
    std::vector<int> order(members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    rng.shuffle(order);
    std::vector<std::int32_t> memberId(members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        memberId[std::size_t(order[i])] = std::int32_t(i + 1);

    data.regulations.resize(members.size());
    // Members were pushed chain by chain in order, so `chainIds[c][0]` is always the head's ID.
    std::vector<std::vector<std::int32_t>> chainIds(plans.size());
    for (std::size_t m = 0; m < members.size(); ++m)
        chainIds[std::size_t(members[m].chain)].push_back(memberId[m]);

    // The key type × 10000 + year is unique because years have four digits. Numbers rise by 1 to 4
    // in the order chains are processed, not in date order within the year.
    QHash<quint64, int> numberCounters; // (type, year) -> next number
    for (std::size_t c = 0; c < plans.size(); ++c) {
        const ChainPlan& plan = plans[c];
        const TypeSpec& spec = kTypes[std::size_t(plan.type - 1)];
        const int length = 1 + int(plan.changes.size());
        const QDate from = std::max(kFirstDate, QDate(spec.minYear, 1, 1));
        // Leaving 45 days per later member means a chain of four starts no later than 135 days
        // before `kLastDate`.
        QDate date = pickDate(rng, from, kLastDate.addDays(-45 * qint64(length - 1)));
        const std::vector<std::int32_t>& ids = chainIds[c];
        for (int k = 0; k < length; ++k) {
            Regulation& r = data.regulations[std::size_t(ids[std::size_t(k)] - 1)];
            r.id = ids[std::size_t(k)];
            r.typeId = plan.type;
            r.topic = plan.topic;
            if (k > 0)
                date = std::min(kLastDate, date.addDays(rng.between(20, 45 + 700 / length)));
            r.date = date;
            const quint64 counterKey = quint64(plan.type) * 10000 + quint64(date.year());
            int& next = numberCounters[counterKey];
            next += rng.between(1, 4);
            r.nomor = next;
            r.number = numberText(plan.type, r.nomor, date.year(), rng);
            // Runs once per member, and each run may draw different tax categories even though the
            // topic is shared.
            setFamilyAndCategories(r, spec, rng);
            if (k > 0) {
                // Every change points at the head, and `changeKind` repeats the plan entry for
                // this member.
                r.changes = ids[0];
                r.changeKind = plan.changes[std::size_t(k - 1)];
            }
        }
        // Subjects once the head's number is known, since changes cite it.
        Regulation& head = data.regulations[std::size_t(ids[0] - 1)];
        // Laws always get a law-style subject, and level-1 types get one only when `chance(30)`
        // succeeds.
        head.subject = spec.level == 0 || (spec.level == 1 && rng.chance(30)) ? LawSubjectFor(head.topic, rng)
                                                                              : SubjectFor(head.topic, rng);
        // Counts amendments only, so the titles are numbered 1, 2, 3 even when corrections come in
        // between.
        int amendments = 0;
        for (int k = 1; k < length; ++k) {
            Regulation& r = data.regulations[std::size_t(ids[std::size_t(k)] - 1)];
            const QString cited = data.citation(head);
            switch (r.changeKind) {
            case ChangeKind::Amends:
                ++amendments;
                r.subject = AmendmentTitle(amendments) + QStringLiteral(" atas ") + cited +
                            QStringLiteral(" tentang ") + head.subject;
                break;
            case ChangeKind::Corrects:
                r.subject =
                    QStringLiteral("Ralat atas ") + cited + QStringLiteral(" tentang ") + head.subject;
                break;
            case ChangeKind::Revokes:
                r.subject =
                    QStringLiteral("Pencabutan ") + cited + QStringLiteral(" tentang ") + head.subject;
                break;
            }
            // `changedBy` keeps chain order, and `statusList` below copies its IDs in the same
            // order.
            head.changedBy.push_back({r.changeKind, r.id});
        }
        head.regStatus = statusOf(head.changedBy);
        for (const Change& ch : head.changedBy)
            head.statusList.push_back(ch.by);
        // Only chains with changes get a history: every member stores all the chain's IDs, head
        // first, its own included.
        if (length > 1)
            for (std::int32_t id : ids)
                data.regulations[std::size_t(id - 1)].history = ids;
    }

    // 3. Citations: each regulation cites laws and regulations of a higher rank made before it;
    //    a change cites what it changes first.
    std::vector<std::vector<std::pair<QDate, std::int32_t>>> byLevel(5);
    // Each rank list is sorted by (date, ID) so that `lower_bound` can cut it at a date.
    for (const Regulation& r : data.regulations)
        byLevel[std::size_t(data.type(r.typeId).level)].push_back({r.date, r.id});
    for (auto& list : byLevel)
        std::sort(list.begin(), list.end());
    for (Regulation& r : data.regulations) {
        // Built from the seed and this regulation's ID, not from the main `rng`.
        Rng local = Rng::forItem(options.seed, std::uint64_t(r.id), 7);
        if (r.changes)
            r.cites.push_back(r.changes);
        const int level = data.type(r.typeId).level;
        const int wanted = local.between(1, 4);
        // Gives up after four attempts per wanted citation; the change target counts on top of
        // `wanted`.
        for (int attempt = 0; attempt < wanted * 4 && int(r.cites.size()) < wanted + (r.changes ? 1 : 0);
             ++attempt) {
            // Level 0 draws from laws; any other level draws from a strictly higher rank, e.g.
            // level 3 draws from 0, 1 or 2.
            const int lv = level == 0 ? 0 : local.below(level);
            const auto& list = byLevel[std::size_t(lv)];
            // Since IDs start at 1, the pair (date, 0) sorts before every entry of the same day,
            // so only strictly earlier regulations qualify.
            const auto end =
                std::lower_bound(list.begin(), list.end(), std::make_pair(r.date, std::int32_t(0)));
            const int n = int(end - list.begin());
            if (n == 0)
                continue;
            const std::int32_t candidate = list[std::size_t(local.below(n))].second;
            const Regulation& c = data.regulation(candidate);
            // In the last quarter of the attempts any topic is accepted, so unrelated citations
            // fill in when related ones are scarce.
            const bool related =
                c.topic == r.topic || (isTaxTopic(c.topic) && isTaxTopic(r.topic)) || attempt >= wanted * 3;
            // Rejects self-citation, which can only come up at level 0, and duplicates, including
            // the change target already added.
            if (candidate != r.id && related &&
                std::find(r.cites.begin(), r.cites.end(), candidate) == r.cites.end())
                r.cites.push_back(candidate);
        }
        // Unless `chance(12)` succeeds, the link list is the citations followed by the rest of the
        // chain.
        if (!local.chance(12)) {
            r.linkList = r.cites;
            for (std::int32_t h : r.history)
                if (h != r.id && std::find(r.linkList.begin(), r.linkList.end(), h) == r.linkList.end())
                    r.linkList.push_back(h);
        }
    }

    // 4. Attachments: every kind present; one stored text with two records and one without any.
    std::vector<int> lampWeights = {55, 10, 20, 10, 5};
    for (Regulation& r : data.regulations) {
        Rng local = Rng::forItem(options.seed, std::uint64_t(r.id), 11);
        r.statusLamp = local.weighted(lampWeights);
    }
    // A kind is forced only when there are more regulations than the kind number, so with three
    // regulations only kinds 0 to 2 are tried. The donor's kind has at least two holders and so
    // stays present; if no kind has two, the missing kind stays absent.
    for (int kind = 0; kind <= 4; ++kind) {
        const bool present = std::any_of(data.regulations.begin(), data.regulations.end(),
                                         [&](const Regulation& r) { return r.statusLamp == kind; });
        if (present || int(data.regulations.size()) <= kind)
            continue;
        // Give the kind to a regulation whose own kind is common enough to spare one.
        for (Regulation& r : data.regulations) {
            const int have =
                int(std::count_if(data.regulations.begin(), data.regulations.end(),
                                  [&](const Regulation& o) { return o.statusLamp == r.statusLamp; }));
            if (have > 1) {
                r.statusLamp = kind;
                break;
            }
        }
    }
    std::vector<std::int32_t> storedText;
    for (Regulation& r : data.regulations) {
        // For example, "PMK_12_2010", from the type's short name, the running number and the year.
        const QString base = data.type(r.typeId).shortName + QLatin1Char('_') + QString::number(r.nomor) +
                             QLatin1Char('_') + QString::number(r.date.year());
        if (r.statusLamp == 1)
            r.lamp = base + QStringLiteral(".htm");
        else if (r.statusLamp == 3)
            r.lamp = base + QStringLiteral(".pdf");
        if (r.statusLamp == 2)
            storedText.push_back(r.id);
    }
    std::int32_t attachmentId = 0;
    for (std::size_t i = 0; i < storedText.size(); ++i) {
        // The last stored-text regulation of three or more has no record yet (not received).
        if (storedText.size() >= 3 && i == storedText.size() - 1)
            break;
        // The first stored-text regulation gets two records and the rest one each, e.g. four
        // stored texts give 2, 1, 1 and none: four records with IDs 1 to 4.
        const int copies = i == 0 ? 2 : 1;
        for (int k = 0; k < copies; ++k)
            data.attachments.push_back({++attachmentId, storedText[i]});
    }
    return data;
}

} // namespace sampledata
