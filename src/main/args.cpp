// Command-line scanning, seed parsing and the environment variables.
#include "main/args.h"

#include <chrono>
#include <cstdlib>
#include <limits>

#include "main/delivery/delivery.h"
#include "main/window_scale.h"

// Starting at 1 leaves out the program's own path.
bool has_option(std::span<const std::string> args, std::string_view option) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == option) return true;
  return false;
}

std::optional<std::string> option_value(std::span<const std::string> args,
                                        std::string_view option) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] != option) continue;
    // The next argument is taken whatever it holds: "--scale --seed" yields "--seed" as the value.
    if (i + 1 < args.size()) return args[i + 1];
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<uint64_t> parse_seed(std::string_view text) {
  // Only one "+" is dropped. "++5" is refused at the digit check, and a lone "+" is refused as
  // empty.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  constexpr uint64_t max = std::numeric_limits<uint64_t>::max();
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = uint64_t(c - '0');
    // The test runs before multiplying. With max 18446744073709551615, "18446744073709551616"
    // reaches 1844674407370955161 with digit 6. Since (max - 6) / 10 is 1844674407370955160, the
    // value is larger and the text is refused. The digit 5 passes.
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<uint8_t> parse_scale(std::string_view text) {
  if (text == "auto") return SCALE_AUTO;
  // Accepts exactly one digit from '1' to '0' + MAX_SCALE, so "0", "5" and "01" are refused.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= char('0' + MAX_SCALE))
    return uint8_t(text[0] - '0');
  return std::nullopt;
}

std::optional<uint8_t> requested_scale(std::span<const std::string> args, std::string& error) {
  // A missing option means scale 1. An option that is present but has no value is an error.
  if (!has_option(args, "--scale")) return 1;
  const std::optional<std::string> text = option_value(args, "--scale");
  if (text)
    if (const auto scale = parse_scale(*text)) return scale;
  static_assert(MAX_SCALE == 4, "the refusal names every scale");
  error = "--scale takes 1, 2, 3, 4 or auto";
  if (text) {
    // The refusal stays one line whatever the argument holds.
    std::string shown = *text;
    for (char& c : shown)
      if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
    error += ", not \"" + shown + "\"";
  }
  return std::nullopt;
}

uint64_t clock_seed() {
  using namespace std::chrono;
  const auto since_epoch = system_clock::now().time_since_epoch();
  // A clock set before the epoch gets a fixed seed instead of a negative count cast to unsigned.
  if (since_epoch.count() < 0) return 1887;
  return uint64_t(duration_cast<milliseconds>(since_epoch).count());
}

uint64_t derive_seed(std::span<const std::string> args) {
  // A bad --seed value is ignored without a message, and the clock seed is used.
  if (const auto text = option_value(args, "--seed"))
    if (const auto seed = parse_seed(*text)) return *seed;
  return clock_seed();
}

Environment read_environment() {
  Environment env;
  env.game_root = game_root_variable();
  const char* mute = std::getenv("ORLOP_MUTE");
  // An empty ORLOP_MUTE does not mute, but an empty ORLOP_DEV still turns on dev.
  env.mute = mute != nullptr && *mute != '\0';
  env.dev = std::getenv("ORLOP_DEV") != nullptr;
  return env;
}
