// The start-up sequence, in its fixed order.
#include "main/entry.h"

#include <cstdio>

#include "main/args.h"
#include "sim/show.h"

int run_entry(std::span<const std::string> args) {
  const Environment env = read_environment();

  const SaveData progress;
  Show show = new_show(derive_seed(args), progress);

  if (has_option(args, "--rehearse") && !env.dev) {
    std::fprintf(stderr, "%.*s\n", int(REHEARSE_REFUSAL.size()), REHEARSE_REFUSAL.data());
    return 2;
  }
  (void)show;
  return 0;
}
