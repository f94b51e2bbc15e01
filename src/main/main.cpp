// Gantrybell: the hand in the cellar under the stage.
#include <string>
#include <vector>

#include "main/entry.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  return run_entry(args);
}
