#pragma once
// The phrase test of a "Kalimat" search: does the phrase occur, letter case ignored, in the text a
// reader sees of a stored memo? An RTF body is read as text first (richtext::plainTextFromRtf), so
// formatting inside the phrase does not hide it and control words or font names are no hits; a
// no-break space reads as a blank.
//
// Reading a whole body as text is the cost of the scan. Most hits, though, stand in the stored
// RTF as one unbroken run of plain characters in the document's visible text; such a run is
// recognised by a single pass over the bytes and answers at once. Whenever the pass is not certain
// (other destinations, hidden text, Unicode escapes, a phrase split by formatting), the full
// reading decides, so the answer is always the reader's.
#include <QByteArray>
#include <QString>

namespace search {

class PhraseMatcher
{
public:
    explicit PhraseMatcher(const QString& phrase);

    // `stored`: the memo's bytes as stored (RTF, or Windows-1252 text).
    bool matches(const QByteArray& stored) const;

    // The two halves, for tests: the quick pass (true only when certain) and the full reading.
    bool matchesQuickly(const QByteArray& rtf) const;
    bool matchesByReading(const QByteArray& stored) const;

private:
    QString m_phrase;
    QByteArray m_lowerAscii; // empty when the quick pass cannot serve this phrase
};

// One-off form of PhraseMatcher(phrase).matches(stored).
bool PhraseInStoredText(const QByteArray& stored, const QString& phrase);

} // namespace search
