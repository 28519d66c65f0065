/*
 * Reads arbitrary bytes as RTF into a QTextDocument and aborts when any expected property fails. A
 * refused input must leave the document empty. An accepted one must have a section, a position map
 * as long as its plain text that maps both ways in order, and a write-then-read round trip that
 * keeps the text.
 */
#include "rtf_fuzz_entry.h"

#include "richtext/richeditpositions.h"
#include "richtext/rtf.h"

#include <QByteArray>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

namespace richtext::fuzz {

namespace {

void check(bool condition, const char* what)
{
    // Aborting, not returning, is what libFuzzer and the replaying unit test detect as a failure.
    if (!condition) {
        std::fprintf(stderr, "rtf fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

int readerEntry(const uint8_t* data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    const ReadResult result = readRtf(rtf, &document);
    // A leading UTF-8 byte-order mark is dropped first, so ok must match exactly this opening
    // test.
    QByteArray head = rtf.startsWith("\xEF\xBB\xBF") ? rtf.mid(3) : rtf;
    check(result.ok == head.trimmed().startsWith("{\\rtf"), "ok means the bytes are RTF");
    if (!result.ok) {
        check(document.isEmpty(), "a refused document leaves the target empty");
        return 0;
    }
    check(!result.sections.isEmpty(), "a document has a section");
    const QString text = plainText(document);
    const RichEditPositions positions(document);
    check(positions.length() == text.size(), "the position map spans the plain text");
    int previous = 0;
    const int end = document.characterCount();
    // The step samples about 64 positions; for example, end 200 gives step 4 (0, 4, … 196), and
    // below 64 every position is checked.
    for (int p = 0; p < end; p += 1 + end / 64) {
        const int r = positions.toRichEdit(p);
        check(r >= previous && r <= positions.length(), "rich-edit positions grow with document positions");
        previous = r;
        const int back = positions.toDocument(r);
        check(back >= 0 && back < end, "mapped back inside the document");
        check(positions.toRichEdit(back) == r, "a rich-edit position maps back to itself");
    }
    // Out-of-range inputs must be clamped into the document.
    check(positions.toDocument(-5) >= 0 && positions.toDocument(1 << 30) < end,
          "positions out of range are held");
    plainTextFromRtf(rtf);

    // What we write, we read back with the same text.
    const QByteArray written = writeRtf(document, result.sections);
    QTextDocument again;
    const ReadResult reread = readRtf(written, &again);
    check(reread.ok && reread.warning.isEmpty(), "our own RTF reads cleanly");
    check(plainText(again) == text, "written and read again, the text is the same");
    return 0;
}

} // namespace richtext::fuzz
