// Loaded by leakcheck_test.cpp with dlopen: its thread-local data is then a block of its own that
// glibc allocates for each thread at the data's first use.
namespace {
thread_local long threadData = 0;
} // namespace

extern "C" __attribute__((visibility("default"))) void* vestaraThreadData()
{
    ++threadData;
    return &threadData;
}
