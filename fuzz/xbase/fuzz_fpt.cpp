// libFuzzer target: the .fpt reader (see xbase/fuzzentry.h).
#include "xbase/fuzzentry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return xbase::fuzz::fpt(data, size);
}
