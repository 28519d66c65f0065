#pragma once
// One run of the RTF reader over arbitrary bytes, checking what must hold for any input. The
// libFuzzer target calls it, and a unit test replays stored inputs through it with any compiler.
#include <cstddef>
#include <cstdint>

namespace richtext::fuzz {

// Reads `data` as RTF into a document, builds its plain text and position map, writes it back
// and reads that again. Aborts (through Q_ASSERT_X-like checks that stay on in release builds)
// when an invariant breaks; returns 0 otherwise.
int readerEntry(const uint8_t* data, size_t size);

} // namespace richtext::fuzz
