/*
 * Converts table text between bytes and QString for the code page named by a header mark. For
 * single-byte pages the constructor builds, once, a byte-to-UTF-16 table, a reverse hash for
 * characters from 0x80 up, and byte-level upper- and lower-case maps. Multibyte pages instead go
 * through Qt's QStringDecoder and QStringEncoder on every call. forMark turns a mark into a name
 * through kMarks and hands out one shared Codec per name from a cache guarded by a mutex.
 */
#include "xbase/codepage.h"

#include <QChar>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <map>
#include <mutex>

namespace xbase {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page is Latin-1. The five undefined
// bytes map to the C1 controls, as the WHATWG decoder does, so every byte round-trips.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct MarkName
{
    std::uint8_t mark;
    const char* name;
};

const MarkName kMarks[] = {
    {0x01, "IBM437"},       {0x02, "IBM850"},       {0x03, "windows-1252"},   {0x04, "macintosh"},
    {0x64, "IBM852"},       {0x65, "IBM866"},       {0x66, "IBM865"},         {0x67, "IBM861"},
    {0x6A, "IBM737"},       {0x6B, "IBM857"},       {0x78, "Big5"},           {0x79, "windows-949"},
    {0x7A, "GBK"},          {0x7B, "Shift_JIS"},    {0x7C, "windows-874"},    {0x7D, "windows-1255"},
    {0x7E, "windows-1256"}, {0xC8, "windows-1250"}, {0xC9, "windows-1251"},   {0xCA, "windows-1254"},
    {0xCB, "windows-1253"}, {0xCC, "windows-1257"}, {0x96, "x-mac-cyrillic"}, {0x97, "x-mac-ce"},
    {0x98, "x-mac-greek"},
};

// As a function-local static, the mutex is created on first use.
std::mutex& codecMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

QByteArray codePageName(std::uint8_t mark)
{
    // Linear scan; the first entry with a matching mark wins.
    for (const MarkName& m : kMarks)
        if (m.mark == mark)
            return m.name;
    return {};
}

Codec::Codec(QByteArray name, std::uint8_t mark) : m_name(std::move(name)), m_mark(mark)
{
    m_cp1252 = m_name == "windows-1252";
    auto& reverse = m_reverse;
    if (m_cp1252) {
        for (int b = 0; b < 256; ++b)
            m_table[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
        m_singleByte = true;
    } else {
        QStringDecoder probe(m_name.constData());
        // These four pages are multibyte, so no 256-entry table can hold them; they decode through
        // Qt on every call.
        const bool multiByte =
            m_name == "Big5" || m_name == "windows-949" || m_name == "GBK" || m_name == "Shift_JIS";
        if (probe.isValid() && !multiByte) {
            m_singleByte = true;
            for (int b = 0; b < 256; ++b) {
                // A new decoder for each byte keeps a partial sequence from one byte from
                // affecting the next.
                QStringDecoder dec(m_name.constData());
                const char c = char(b);
                const QString s = dec(QByteArrayView(&c, 1));
                // A byte that does not decode to exactly one UTF-16 unit maps to itself below 0x80
                // and to U+FFFD from 0x80 up.
                m_table[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(b < 0x80 ? b : 0xFFFD);
            }
        } else if (!probe.isValid()) {
            // No converter for this page (620, 895, ...): read it as Windows-1252 rather than fail.
            m_cp1252 = true;
            m_singleByte = true;
            for (int b = 0; b < 256; ++b)
                m_table[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
        }
    }
    // Only bytes from 0x80 up enter the reverse map, and the first byte wins for a repeated
    // character, so several bytes that all decode to U+FFFD encode back to the lowest of them.
    if (m_singleByte) {
        for (int b = 0x80; b < 256; ++b)
            if (!reverse.contains(m_table[b]))
                reverse.insert(m_table[b], std::uint8_t(b));
    }
    // Every byte starts as its own case partner; ASCII letters are then paired by the 32 distance
    // between 'a' and 'A'.
    for (int b = 0; b < 256; ++b) {
        m_upper[b] = std::uint8_t(b);
        m_lower[b] = std::uint8_t(b);
    }
    for (int b = 'a'; b <= 'z'; ++b) {
        m_upper[b] = std::uint8_t(b - 32);
        m_lower[b - 32] = std::uint8_t(b);
    }
    // A high byte gets a case partner only when the partner character also exists on this page.
    if (m_singleByte) {
        for (int b = 0x80; b < 256; ++b) {
            const QChar ch(m_table[b]);
            const char16_t up = ch.toUpper().unicode();
            const char16_t low = ch.toLower().unicode();
            if (up != m_table[b] && reverse.contains(up))
                m_upper[b] = reverse.value(up);
            if (low != m_table[b] && reverse.contains(low))
                m_lower[b] = reverse.value(low);
        }
    }
}

std::shared_ptr<const Codec> Codec::windows1252()
{
    return forMark(0x03);
}

std::shared_ptr<const Codec> Codec::forMark(std::uint8_t mark)
{
    // The cache is keyed by name, so unknown marks share the Windows-1252 entry, and it lives
    // until program exit.
    static std::map<QByteArray, std::shared_ptr<const Codec>> cache;
    QByteArray name = codePageName(mark);
    if (name.isEmpty())
        name = "windows-1252";
    {
        std::lock_guard lock(codecMutex());
        auto it = cache.find(name);
        if (it != cache.end())
            return it->second;
    }
    // The Codec is built outside the lock. If two threads build the same name, emplace keeps the
    // first, and both callers get that stored object.
    std::shared_ptr<const Codec> codec(new Codec(name, name == "windows-1252" ? 0x03 : mark));
    std::lock_guard lock(codecMutex());
    auto [it, inserted] = cache.emplace(name, codec);
    return it->second;
}

QString Codec::decode(QByteArrayView bytes) const
{
    if (m_singleByte) {
        // Single-byte decoding gives exactly one QChar per byte.
        QString out(bytes.size(), Qt::Uninitialized);
        QChar* dst = out.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dst[i] = QChar(m_table[std::uint8_t(bytes[i])]);
        return out;
    }
    // A fresh decoder per call keeps no state between calls, so a sequence split across two calls
    // will not join.
    QStringDecoder dec(m_name.constData());
    return dec(bytes);
}

QByteArray Codec::encode(QStringView text, bool* lossless) const
{
    bool ok = true;
    QByteArray out;
    if (m_singleByte) {
        const auto* reverse = &m_reverse;
        // On single-byte pages the output has one byte per UTF-16 unit of the input.
        out.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // Units below 0x80 are copied as they are, without a table lookup.
            if (c < 0x80) {
                out[i] = char(c);
                continue;
            }
            auto it = reverse->constFind(c);
            if (it != reverse->constEnd()) {
                out[i] = char(it.value());
            } else {
                out[i] = '?';
                ok = false;
            }
        }
    } else {
        QStringEncoder enc(m_name.constData());
        out = enc(text);
        // For multibyte pages, losslessness is whatever the encoder reports through hasError.
        ok = !enc.hasError();
    }
    if (lossless)
        *lossless = ok;
    return out;
}

} // namespace xbase
