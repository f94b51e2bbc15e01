// Where the delivered files are looked for: the game folder, and the self-test's variant of it.
#include <cstdlib>
#include <system_error>

#include "main/delivery/delivery.h"

namespace fs = std::filesystem;

std::optional<std::string> game_root_variable() {
  if (const char* root = std::getenv("ORLOP_GAME_ROOT")) return std::string(root);
  return std::nullopt;
}

std::optional<fs::path> program_path() {
  std::error_code ec;
  // On Linux this link names the running program. Any error or an empty result gives nothing, and
  // the caller then falls back to the current folder.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return std::nullopt;
  return self;
}

fs::path resolve_game_folder(const std::optional<std::string>& orlop_game_root,
                             const std::optional<fs::path>& program) {
  // The variable wins even when empty. The empty path then means the current folder.
  if (orlop_game_root) return fs::path(*orlop_game_root);
  // A bare file name with no folder part also falls back to the current folder.
  if (!program || !program->has_parent_path()) return {};
  return program->parent_path();
}

fs::path resolve_game_folder(const std::optional<std::string>& orlop_game_root) {
  if (orlop_game_root) return fs::path(*orlop_game_root);
  return resolve_game_folder(std::nullopt, program_path());
}

static bool holds_manifest(const fs::path& folder) {
  std::error_code ec;
  // An error while checking counts as no manifest.
  return fs::exists(folder / MANIFEST_NAME, ec) && !ec;
}

SelfTestFolder resolve_self_test_folder(const fs::path& game_folder,
                                        const fs::path& current_folder) {
  // The game folder is kept whenever it holds a manifest, and also when neither folder does. The
  // current folder is chosen only when it alone holds one.
  if (!holds_manifest(game_folder) && holds_manifest(current_folder)) {
    return {current_folder, SELF_TEST_FOLDER_CURRENT};
  }
  return {game_folder, SELF_TEST_FOLDER_PROGRAM};
}

SelfTestFolder resolve_self_test_folder(const fs::path& game_folder) {
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) current.clear();  // the empty path still means the current folder
  return resolve_self_test_folder(game_folder, current);
}
