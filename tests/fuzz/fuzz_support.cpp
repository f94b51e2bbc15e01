// libFuzzer's start-up hook for every target: `--seeds=DIR` writes the seed corpus instead.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Makes a uniquely named folder under the temporary folder and removes it with everything inside
// when destroyed. If the folder cannot be made, the process aborts.
struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "gantrybell-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, which is why pattern is read back
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor at exit.
    fs::remove_all(path, ec);
  }
};

}  // namespace

const fs::path& scratch_folder() {
  // A function-local static, so the folder is made on the first call and removed at program exit.
  static const Scratch scratch;
  return scratch.path;
}

void write_file(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  FUZZ_CHECK(out.good());
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static constexpr std::string_view flag = "--seeds=";
  for (int i = 1; i < *argc; ++i) {
    const std::string_view arg = (*argv)[i];
    // Only an argument starting with --seeds= matters; any other is left for libFuzzer.
    if (arg.substr(0, flag.size()) != flag) continue;
    const fs::path dir(arg.substr(flag.size()));
    fs::create_directories(dir);
    fuzz::write_seeds(dir);
    // Exits before any fuzzing starts.
    std::exit(0);
  }
  return 0;
}
