// Command-line scanning, the seed rule and the --scale value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/args.h"
#include "main/window_scale.h"

namespace {

struct SeedCase {
  const char* text;
  std::optional<uint64_t> seed;
};

// Only plain digits with at most one leading plus pass. A value past 2^64 − 1, a minus, a leading
// space, a trailing letter, empty text, a bare plus or a doubled plus all give no seed.
TEST(Seed, ParsesUnsignedDecimalWithOptionalPlus) {
  const SeedCase cases[] = {
      {"42", 42},
      {"+42", 42},
      {"0", 0},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::nullopt},  // one past 64 bits
      {"99999999999999999999", std::nullopt},
      {"-42", std::nullopt},
      {"4x", std::nullopt},
      {" 42", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
  };
  // The quotes around the text in the failure message make an empty or space-led case visible.
  for (const SeedCase& c : cases) EXPECT_EQ(parse_seed(c.text), c.seed) << '"' << c.text << '"';
}

TEST(Seed, FirstSeedOptionOnlyElseTheClock) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(derive_seed(Args{"gantrybell", "--seed", "+42"}), 42u);
  // Only the first --seed is read, so the later 8 is ignored.
  EXPECT_EQ(derive_seed(Args{"gantrybell", "--seed", "7", "--seed", "8"}), 7u);

  // A seed the clock makes is milliseconds since 1970: far above these.
  const uint64_t clock_floor = 1'600'000'000'000ull;
  // A --seed with nothing after it falls back to the clock.
  EXPECT_GT(derive_seed(Args{"gantrybell", "--seed"}), clock_floor);
  // The first --seed is refused and the later "5" is not tried in its place, so the clock decides.
  EXPECT_GT(derive_seed(Args{"gantrybell", "--seed", "-42", "--seed", "5"}), clock_floor);
  EXPECT_GT(derive_seed(Args{"gantrybell"}), clock_floor);
}

TEST(Scale, OneToFourOrAutoElseARefusalOnOneLine) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::optional<uint8_t> scale;
    const char* refusal;
  };
  const Case cases[] = {
      {{"g"}, 1, ""},
      {{"g", "--scale", "1"}, 1, ""},
      {{"g", "--scale", "2", "--seed", "5"}, 2, ""},
      {{"g", "--scale", "4"}, 4, ""},
      {{"g", "--scale", "auto"}, SCALE_AUTO, ""},
      {{"g", "--scale", "3", "--scale", "9"}, 3, ""},  // only the first counts
      {{"g", "--scale", "0"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"0\""},
      {{"g", "--scale", "5"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"5\""},
      {{"g", "--scale", "x"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"x\""},
      {{"g", "--scale", "02"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"02\""},
      {{"g", "--scale", "AUTO"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"AUTO\""},
      {{"g", "--scale", ""}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"\""},
      {{"g", "--scale", "2\n\x1b"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto, not \"2??\""},
      {{"g", "--scale"}, std::nullopt, "--scale takes 1, 2, 3, 4 or auto"},
  };
  for (const Case& c : cases) {
    // A fresh refusal for each case, so text left by an earlier case cannot make a check pass.
    std::string refusal;
    EXPECT_EQ(requested_scale(c.args, refusal), c.scale) << c.args.back();
    EXPECT_EQ(refusal, c.refusal) << c.args.back();
  }
}

TEST(Options, MatchWholeArgumentsButNeverTheProgramPath) {
  using Args = std::vector<std::string>;
  const Args args{"--timing", "--rehearse", "nightend", "--TIMING"};
  // "--TIMING" does not match either: matching is exact and case-sensitive.
  EXPECT_FALSE(has_option(args, "--timing"));  // argument 0 never matches
  EXPECT_TRUE(has_option(args, "--rehearse"));
  EXPECT_EQ(option_value(args, "--rehearse"), "nightend");
  // A flag in the last place has no argument after it, so it yields no value.
  EXPECT_EQ(option_value(Args{"g", "--rehearse"}, "--rehearse"), std::nullopt);
  EXPECT_FALSE(has_option(Args{"g", "--selftest=1"}, "--selftest"));
}

}  // namespace
