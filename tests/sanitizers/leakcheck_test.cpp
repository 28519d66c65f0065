// The leak check that ends every test process of the sanitizer build, against a fault of the
// sanitizer runtime (GCC 12's): it takes a block of a loaded library's thread-local data that
// starts 16 bytes into a page for one with a header in front of it, as glibc wrote before 2.25,
// and reads the two words before it (here the allocator's own bookkeeping) as the block's start
// and length. LeakSanitizer's scan at exit then reads that made-up range and dies ("Tracer caught
// signal 11 ... LeakSanitizer has encountered a fatal error") after all the process's tests have
// passed. Qt brings such data with the JPEG image plugin (libjpeg-turbo's), loaded when a PDF with
// a picture is written; where its block lands depends on whatever was allocated before, so it
// struck one shard on one machine and not on another, and again when run once more.
//
// This test puts the block where the runtime misreads it. It passes when the process ends with
// its leak check whole, which the shared test main's defaults (intercept_tls_get_addr=0) ensure:
// the runtime then leaves such blocks alone, and the leak check still reaches what they point to,
// as glibc allocates them like any other memory.
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(LeakCheckAtExit, SurvivesALoadedLibrarysThreadDataStarting16BytesIntoAPage)
{
    void* library = dlopen(VESTARA_THREAD_DATA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto threadData = reinterpret_cast<void* (*)()>(dlsym(library, "vestaraThreadData"));
    ASSERT_NE(threadData, nullptr) << dlerror();

    // The allocator hands this thread its small blocks one after the other, 32 bytes apart: small
    // blocks are taken until the next one starts 16 bytes into a page, and that one is the
    // library's thread-local data, allocated at its first use.
    constexpr std::uintptr_t kPage = 4096;
    std::vector<void*> taken;
    taken.reserve(100000);
    while (taken.size() < taken.capacity()) {
        taken.push_back(std::malloc(8));
        if ((reinterpret_cast<std::uintptr_t>(taken.back()) + 32) % kPage == 16)
            break;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(threadData());
    for (void* p : taken)
        std::free(p);
    if (block % kPage != 16)
        GTEST_SKIP() << "this sanitizer runtime's allocator put the thread-local data elsewhere";
    // The library stays loaded, as Qt's plugins do, and its data with it until the leak check.
}

} // namespace
