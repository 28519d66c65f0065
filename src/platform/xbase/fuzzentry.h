#pragma once
// Entry points of the file readers for fuzzing: each takes the bytes of one file of its
// kind, opens it in memory (with fixed, valid companion files) and drives every read path,
// then some writes. They must never crash, hang or touch the disk; the libFuzzer targets
// in fuzz/xbase and a unit test that replays real and garbled files both call them.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace xbase::fuzz {

int dbf(const std::uint8_t* data, std::size_t size);
int fpt(const std::uint8_t* data, std::size_t size);
int cdx(const std::uint8_t* data, std::size_t size);

// The fixed companions the entries use, so tests can build seeds from them.
QByteArray sampleTable(); // FoxPro 2.x table with C, N, D, L, M fields and records
QByteArray sampleMemo();  // its .fpt
QByteArray sampleIndex(); // its .cdx (tags on C, N, D, an expression, FOR, descending)

} // namespace xbase::fuzz
