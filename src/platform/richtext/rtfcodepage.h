#pragma once
// Code pages of RTF text: which code page a font charset means, and decoding of the bytes
// written with \'hh or as raw 8-bit text. Internal to the reader.
#include <QString>
#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>

namespace richtext::detail {

// The code page of a symbol font: bytes are glyph numbers, not characters.
constexpr int SymbolCodePage = 42;

// Code page of an RTF \fcharset value. Charset 0 (ANSI) is 1252 whatever \ansicpg says;
// `ansiCodePage` answers for charset 1 (default) and for charsets we do not know.
int codePageForCharset(int charset, int ansiCodePage);

// True for code pages whose characters may take two or more bytes (932, 936, 949, 950,
// 1361, UTF-8 and anything we have no single-byte table for).
bool isMultiByteCodePage(int codePage);

// Unicode for a byte of the Symbol font, or for a byte of a Wingdings font when `wingdings`.
// Bytes without a Unicode twin come back in the private-use range U+F000 + byte, as Windows
// itself maps symbol fonts.
char16_t symbolToUnicode(unsigned char byte, bool wingdings);

// Decodes bytes in one code page at a time. Single-byte code pages go through a 256-entry
// table built once per process; multi-byte ones through a stateful decoder per code page.
class CodePageDecoder
{
public:
    void decode(int codePage, const char* data, qsizetype size, QString& out);

private:
    struct MultiByte
    {
        QStringDecoder decoder;
    };
    const std::array<char16_t, 256>* m_lastTable = nullptr;
    int m_lastCodePage = -1;
    std::map<int, std::unique_ptr<MultiByte>> m_multiByte;
};

} // namespace richtext::detail
