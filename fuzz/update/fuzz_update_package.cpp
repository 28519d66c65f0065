// libFuzzer target for the update's package reading: an archive as the package list and as a
// package installed into a small database (package_fuzz_entry.h). Build with clang and
// -DVESTARA_FUZZ=ON (scripts/fuzz.sh does), seed a corpus folder with fuzz/update/regressions,
// then run for example
//   build-fuzz/bin/fuzz_update_package -max_len=262144 -timeout=30 CORPUS
// Inputs that once broke an invariant live in regressions/; the update tests replay them.
#include "package_fuzz_entry.h"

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
    return update::fuzz::packageEntry(data, size);
}
