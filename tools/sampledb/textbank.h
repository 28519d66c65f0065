#pragma once
// Phrases of Indonesian regulations from which the sample subjects and bodies are put together.
#include "sampledb/rng.h"
#include "sampledb/sampledata.h"

#include <QString>
#include <QStringList>

namespace sampledata {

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
