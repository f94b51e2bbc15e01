// Command-line scanning and the seed rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/args.h"

namespace {

struct SeedCase {
  const char* text;
  std::optional<uint64_t> seed;
};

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
  for (const SeedCase& c : cases) EXPECT_EQ(parse_seed(c.text), c.seed) << '"' << c.text << '"';
}

TEST(Seed, FirstSeedOptionOnlyElseTheClock) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(derive_seed(Args{"gantrybell", "--seed", "+42"}), 42u);
  EXPECT_EQ(derive_seed(Args{"gantrybell", "--seed", "7", "--seed", "8"}), 7u);

  // A seed the clock makes is milliseconds since 1970: far above these.
  const uint64_t clock_floor = 1'600'000'000'000ull;
  EXPECT_GT(derive_seed(Args{"gantrybell", "--seed"}), clock_floor);
  EXPECT_GT(derive_seed(Args{"gantrybell", "--seed", "-42", "--seed", "5"}), clock_floor);
  EXPECT_GT(derive_seed(Args{"gantrybell"}), clock_floor);
}

TEST(Options, MatchWholeArgumentsButNeverTheProgramPath) {
  using Args = std::vector<std::string>;
  const Args args{"--timing", "--rehearse", "nightend", "--TIMING"};
  EXPECT_FALSE(has_option(args, "--timing"));  // argument 0 never matches
  EXPECT_TRUE(has_option(args, "--rehearse"));
  EXPECT_EQ(option_value(args, "--rehearse"), "nightend");
  EXPECT_EQ(option_value(Args{"g", "--rehearse"}, "--rehearse"), std::nullopt);
  EXPECT_FALSE(has_option(Args{"g", "--selftest=1"}, "--selftest"));
}

}  // namespace
