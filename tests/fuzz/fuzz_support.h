// What every fuzz target shares: a failed property aborts with its text, a
// scratch game folder per process, and the seed corpus each target writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A broken property is a crash for libFuzzer, which keeps the input that did it.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

namespace fuzz {

// Each target defines it: writes a handful of valid inputs (and a few broken
// ones) into `dir`. `fuzz_<name> --seeds=DIR` calls it and exits.
void write_seeds(const std::filesystem::path& dir);

// A folder of this process's own under the temporary folder, made on first use
// and removed at exit, for the loaders that read files.
const std::filesystem::path& scratch_folder();

void write_file(const std::filesystem::path& file, std::string_view bytes);

inline void write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  write_file(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
