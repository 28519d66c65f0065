#pragma once
// The entry point of the update's package reading under fuzzing: the bytes of one archive, read
// the way the update reads what a server sends. The libFuzzer target fuzz_update_package and the
// update tests (which replay the stored inputs of fuzz/update/regressions) both call it.
#include <cstddef>
#include <cstdint>

namespace update::fuzz {

// Reads `data` both as the package list "UPDHIST.zip" (unpacked, opened and checked, every package
// listed, and the listed packages recorded in the history of a copy of a small sample database)
// and as a package archive listed with every data family (unpacked with its checks, then
// installed into a copy of that database). Aborts when an invariant breaks: an accepted list
// passes the table check; an installation that fails leaves every file of the database as it
// was, and one that succeeds leaves every table passing the table check. Never touches files
// outside its own temporary folders.
int packageEntry(const std::uint8_t* data, std::size_t size);

} // namespace update::fuzz
