#pragma once
// Phrases of Indonesian regulations from which the sample subjects and bodies are put together.
#include "sampledb/rng.h"
#include "sampledb/sampledata.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace sampledata {

// A list of UTF-8 literals as strings (the sample generators write their word lists this way).
inline QStringList words(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

// One item of a non-empty list, chosen by the generator.
inline const QString& pickOne(const QStringList& items, Rng& rng)
{
    return items[rng.below(int(items.size()))];
}

// A subject ("Tata Cara ...") for a regulation of the topic.
QString SubjectFor(Topic topic, Rng& rng);
// "Perubahan", "Perubahan Kedua", "Perubahan Ketiga", ... for the n-th amendment (from 1).
QString AmendmentTitle(int n);
// Terms defined in article 1, with their definitions, for the topic.
struct Definition
{
    QString term;
    QString meaning;
    bool actor = false; // a person or body that can act in an article's sentence
};
std::vector<Definition> DefinitionsFor(Topic topic);
// A "bahwa ..." consideration of the topic (without the leading "bahwa").
QString ConsiderationFor(Topic topic, Rng& rng);
// A sentence of paragraph `paragraph` (from 1) of article `article`, about `actor`.
QString ArticleSentence(Topic topic, Rng& rng, const QString& actor, int article, int paragraph);
// A subject for a law or government regulation of the topic ("Pajak Penghasilan").
QString LawSubjectFor(Topic topic, Rng& rng);
// The official who signs a regulation of the type on the date, and a name.
QString OfficialTitle(int typeId);
QString SignatoryName(Rng& rng);
// "30 Juni 2015".
QString IndonesianDate(const QDate& date);
// A foreign term that a body sets in italics ("self assessment", "tax treaty", ...).
QString ForeignTerm(Rng& rng);

} // namespace sampledata
