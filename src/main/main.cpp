// Gantrybell: the hand in the cellar under the stage.
#include <malloc.h>

#include <string>
#include <vector>

#include "main/entry.h"

// Buffers from this size up get their own mappings, which go back to the
// system when freed: the decoded files of loading and the renderer's capture
// scratch are large and short-lived, and glibc would otherwise raise the
// threshold past them and keep their pages in the heap.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
  const std::vector<std::string> args(argv, argv + argc);
  return run_entry(args);
}
