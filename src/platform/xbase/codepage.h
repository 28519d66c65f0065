#pragma once
// Text encoding of a table, chosen by the code page mark in its header (byte 29).
// Windows-1252 is the default for unmarked tables and has a fast built-in path.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace xbase {

class Codec
{
public:
    // The codec of a code page mark; unmarked (0) and unknown marks give Windows-1252.
    static std::shared_ptr<const Codec> forMark(std::uint8_t mark);
    static std::shared_ptr<const Codec> windows1252();

    QString decode(QByteArrayView bytes) const;
    // Characters the code page cannot hold become '?'; `lossless` tells whether any did.
    QByteArray encode(QStringView text, bool* lossless = nullptr) const;

    // Code-page aware case mapping of single bytes (letters of the code page only).
    std::uint8_t upper(std::uint8_t c) const { return m_upper[c]; }
    std::uint8_t lower(std::uint8_t c) const { return m_lower[c]; }

    const QByteArray& name() const { return m_name; }
    std::uint8_t mark() const { return m_mark; }

private:
    Codec(QByteArray name, std::uint8_t mark);
    QByteArray m_name;
    std::uint8_t m_mark = 0;
    bool m_cp1252 = false;
    std::array<char16_t, 256> m_table{}; // single-byte code pages: byte -> UTF-16
    bool m_singleByte = false;
    std::array<std::uint8_t, 256> m_upper{};
    std::array<std::uint8_t, 256> m_lower{};
    QHash<char16_t, std::uint8_t> m_reverse; // characters >= 0x80 -> byte
};

// Code page name ("windows-1252", "IBM437", ...) of a header mark; empty when unknown.
QByteArray codePageName(std::uint8_t mark);

} // namespace xbase
