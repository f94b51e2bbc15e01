// The command line and the environment as the entry reads them, and the seed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Arguments are compared whole and case-sensitively; argument 0 (the
// program's own path) takes part in every scan but never matches.
bool has_option(std::span<const std::string> args, std::string_view option);

// The argument right after the first occurrence of `option`, or nothing when
// the option is absent or is the last argument.
std::optional<std::string> option_value(std::span<const std::string> args,
                                        std::string_view option);

// An unsigned decimal with an optional leading "+"; nothing else, no overflow.
std::optional<uint64_t> parse_seed(std::string_view text);

// A --scale value: "1" to "4", or "auto" (SCALE_AUTO); nothing else.
std::optional<uint8_t> parse_scale(std::string_view text);

// The window scale the first --scale asks for; 1 without the option. Nothing
// when its value is missing or bad, and then `error` holds the one-line refusal.
std::optional<uint8_t> requested_scale(std::span<const std::string> args, std::string& error);

// Milliseconds since 1970 from the wall clock; 1887 when the clock reads earlier.
uint64_t clock_seed();

// The seed for a new show: the first --seed's number, else the clock seed.
// Asked afresh for every show, so --seed replays the same week each time.
uint64_t derive_seed(std::span<const std::string> args);

struct Environment {
  std::optional<std::string> game_root;  // ORLOP_GAME_ROOT, verbatim, even when empty
  bool mute = false;                     // ORLOP_MUTE set and not empty
  bool dev = false;                      // ORLOP_DEV present, any value
};

Environment read_environment();

// Exact texts the entry prints.
constexpr std::string_view REHEARSE_REFUSAL =
    "--rehearse is a developer option (set ORLOP_DEV to use it)";
