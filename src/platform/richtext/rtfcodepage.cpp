/*
 * Turns RTF's 8-bit text into Unicode by code page. A font's charset number is mapped to a code
 * page, and CodePageDecoder::decode then takes one of two paths. Single-byte code pages go through
 * a 256-entry table that is built once per code page and shared across the process under a mutex.
 * Other code pages go through a QStringDecoder kept in each decoder object. Symbol-font bytes have
 * their own mapping in symbolToUnicode, which the symbol code page's table also uses.
 */
#include "rtfcodepage.h"

#include <mutex>

namespace richtext::detail {

int codePageForCharset(int charset, int ansiCodePage)
{
    // Charset 0 always gives 1252 whatever ansiCodePage is. Charset 1 and every charset not listed
    // take the document's code page.
    switch (charset) {
    case 0: // ANSI_CHARSET is Windows-1252 whatever \ansicpg says, as Word and RichEdit read it
        return 1252;
    case 1: // DEFAULT_CHARSET: the document's own code page
        return ansiCodePage;
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return ansiCodePage;
    }
}

namespace {

bool isSingleByte(int cp)
{
    // Chooses the path in decode(). The two ranges and the listed code pages take one table lookup
    // per byte. Any other number, including unknown ones, counts as multi-byte and goes to a
    // QStringDecoder.
    if (cp >= 1250 && cp <= 1258)
        return true;
    if (cp >= 28591 && cp <= 28605)
        return true;
    switch (cp) {
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
    case 874:
    case 10000:
    case 10004:
    case 10005:
    case 10006:
    case 10007:
    case 10021:
    case 10029:
    case 10079:
    case 10081:
    case 20127:
    case 20866:
    case 21866:
    case SymbolCodePage:
        return true;
    default:
        return false;
    }
}

// Names under which Qt's ICU-backed decoder knows a Windows code page.
QByteArray encodingName(int cp)
{
    // Ranges are computed: 1250..1258 become "windows-NNNN", and 28591..28605 become "ISO-8859-N"
    // after subtracting 28590, so 28595 gives "ISO-8859-5".
    if (cp >= 1250 && cp <= 1258)
        return "windows-" + QByteArray::number(cp);
    if (cp >= 28591 && cp <= 28605)
        return "ISO-8859-" + QByteArray::number(cp - 28590);
    switch (cp) {
    case 874:
        return "windows-874";
    case 932:
        return "windows-31j";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 1361:
        return "johab";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10008:
        return "GB2312";
    case 10000:
        return "macintosh";
    case 10004:
        return "x-mac-arabic";
    case 10005:
        return "x-mac-hebrew";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    case 10079:
        return "x-mac-icelandic";
    case 10081:
        return "x-mac-turkish";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        // Other numbers in 437..869 get the IBM prefix, so 852 gives "IBM852". Anything else
        // becomes "cpN", which the decoder may not know, leaving it invalid.
        if (cp >= 437 && cp <= 869)
            return "IBM" + QByteArray::number(cp);
        return "cp" + QByteArray::number(cp);
    }
}

using CodePageTable = std::array<char16_t, 256>;

std::unique_ptr<CodePageTable> makeTable(int cp)
{
    auto table = std::make_unique<CodePageTable>();
    // The table starts as the identity, so bytes below 0x80, and any byte no later step
    // overwrites, keep their own value.
    for (int b = 0; b < 256; ++b)
        (*table)[b] = char16_t(b);
    if (cp == SymbolCodePage) {
        // The symbol page maps every byte from 0x20 up through symbolToUnicode; control bytes
        // below that stay as they are.
        for (int b = 0x20; b < 256; ++b)
            (*table)[b] = symbolToUnicode(uchar(b), false);
        return table;
    }
    // A stateless decoder carries nothing between calls, so each single byte is decoded on its
    // own.
    QStringDecoder decoder(encodingName(cp).constData(), QStringDecoder::Flag::Stateless);
    // A code page the decoder does not know falls back to windows-1252. If that is unavailable
    // too, the table stays the identity.
    if (!decoder.isValid() && cp != 1252)
        decoder = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return table; // Latin-1 as a last resort
    for (int b = 0x80; b < 256; ++b) {
        const char byte = char(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        // Bytes the code page leaves undefined keep their value, as Windows maps them
        // (0x81, 0x8D, 0x8F, 0x90, 0x9D in 1252).
        if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
            (*table)[b] = s.at(0).unicode();
    }
    return table;
}

const CodePageTable* tableFor(int cp)
{
    // The mutex guards the map, so every thread shares one table per code page. Tables are built
    // on first use and never freed, so the returned pointer stays valid for the life of the
    // process.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePageTable>> tables;
    std::lock_guard lock(mutex);
    // operator[] inserts an empty slot for a code page seen for the first time; the slot is filled
    // just below.
    auto& slot = tables[cp];
    if (!slot)
        slot = makeTable(cp);
    return slot.get();
}

} // namespace

bool isMultiByteCodePage(int codePage)
{
    return !isSingleByte(codePage);
}

char16_t symbolToUnicode(unsigned char byte, bool wingdings)
{
    if (wingdings) {
        // Bytes with no entry map to 0xF000 plus the byte, so 0x41 gives 0xF041.
        switch (byte) {
        case 0x4A:
            return 0x263A;
        case 0x4C:
            return 0x2639;
        case 0x6C:
            return 0x25CF;
        case 0x6E:
            return 0x25A0;
        case 0x6F:
            return 0x25A1;
        case 0x71:
            return 0x2751;
        case 0x75:
            return 0x25C6;
        case 0x76:
            return 0x2756;
        case 0x77:
            return 0x2B25;
        case 0x9F:
            return 0x2022;
        case 0xA1:
            return 0x25CB;
        case 0xA7:
            return 0x25AA;
        case 0xA8:
            return 0x25FB;
        case 0xD8:
            return 0x27A2;
        case 0xE0:
            return 0x2192;
        case 0xE8:
            return 0x2794;
        case 0xEF:
            return 0x21E6;
        case 0xF0:
            return 0x21E8;
        case 0xFB:
            return 0x2717;
        case 0xFC:
            return 0x2713;
        case 0xFD:
            return 0x2612;
        case 0xFE:
            return 0x2611;
        default:
            return char16_t(0xF000 + byte);
        }
    }
    // Adobe Symbol encoding, as the Windows Symbol font lays it out.
    static const char16_t greekUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                            0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                            0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                            0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static const char16_t greekLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                            0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                            0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                            0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    static const char16_t high[96] = {// 0xA0
                                      0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666,
                                      0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
                                      // 0xB0
                                      0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7,
                                      0x2260, 0x2261, 0x2248, 0x2026, 0xF0BD, 0xF0BE, 0x21B5,
                                      // 0xC0
                                      0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A,
                                      0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
                                      // 0xD0
                                      0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC,
                                      0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
                                      // 0xE0
                                      0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0xF0E6, 0xF0E7, 0xF0E8,
                                      0xF0E9, 0xF0EA, 0xF0EB, 0xF0EC, 0xF0ED, 0xF0EE, 0xF0EF,
                                      // 0xF0
                                      0xF0F0, 0x232A, 0x222B, 0x2320, 0xF0F4, 0x2321, 0xF0F6, 0xF0F7, 0xF0F8,
                                      0xF0F9, 0xF0FA, 0xF0FB, 0xF0FC, 0xF0FD, 0xF0FE, 0xF0FF};
    // Letters index the two 26-entry tables by their offset from 'A' or 'a'. Bytes 0xA0..0xFF
    // index the 96-entry high table.
    if (byte >= 'A' && byte <= 'Z')
        return greekUpper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return greekLower[byte - 'a'];
    if (byte >= 0xA0)
        return high[byte - 0xA0];
    switch (byte) {
    case 0x22:
        return 0x2200;
    case 0x24:
        return 0x2203;
    case 0x27:
        return 0x220B;
    case 0x2A:
        return 0x2217;
    case 0x2D:
        return 0x2212;
    case 0x40:
        return 0x2245;
    case 0x5C:
        return 0x2234;
    case 0x5E:
        return 0x22A5;
    case 0x60:
        return 0xF060;
    case 0x7E:
        return 0x223C;
    default:
        // Other printable ASCII passes through unchanged. Control bytes and 0x80..0x9F go to
        // 0xF000 plus the byte.
        if (byte >= 0x20 && byte < 0x80)
            return char16_t(byte);
        return char16_t(0xF000 + byte);
    }
}

void CodePageDecoder::decode(int codePage, const char* data, qsizetype size, QString& out)
{
    if (size <= 0)
        return;
    if (isSingleByte(codePage)) {
        // The last table is kept in this decoder, so runs in the same code page do not take the
        // mutex in tableFor again.
        if (codePage != m_lastCodePage || !m_lastTable) {
            m_lastTable = tableFor(codePage);
            m_lastCodePage = codePage;
        }
        const CodePageTable& table = *m_lastTable;
        const qsizetype start = out.size();
        // The output grows by exactly one character per byte and is filled in place.
        out.resize(start + size);
        QChar* dst = out.data() + start;
        for (qsizetype i = 0; i < size; ++i)
            dst[i] = QChar(table[uchar(data[i])]);
        return;
    }
    // One multi-byte decoder is made per code page in each CodePageDecoder. Because it is
    // stateless, each call must pass whole characters: a character split over two calls is not
    // joined.
    auto& slot = m_multiByte[codePage];
    if (!slot) {
        slot = std::make_unique<MultiByte>();
        slot->decoder = QStringDecoder(encodingName(codePage).constData(), QStringDecoder::Flag::Stateless);
    }
    // A code page the decoder cannot open is decoded through the 1252 table instead, on every
    // call.
    if (!slot->decoder.isValid()) {
        decode(1252, data, size, out);
        return;
    }
    out += slot->decoder.decode(QByteArrayView(data, size));
}

} // namespace richtext::detail
