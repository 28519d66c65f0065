// libFuzzer target for the RTF reader. Build with clang and -DVESTARA_FUZZ=ON, seed a corpus
// folder with tests/interop/rtf/**/*.rtf, then run for example
//   build-fuzz/bin/fuzz_rtf_reader -dict=fuzz/richtext/rtf.dict -max_len=65536 -timeout=10 CORPUS
// Inputs that once broke an invariant live in regressions/; the unit tests replay them.
#include "rtf_fuzz_entry.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return richtext::fuzz::readerEntry(data, size);
}
