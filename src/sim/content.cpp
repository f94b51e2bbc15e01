// The week's fixed tables: props, tricks, nights, endings and title lines.
// The numbers, keys and colours live here; every word comes from content_texts.h.
#include "sim/content.h"

#include <utility>

#include "sim/content_texts.h"

namespace {

// clang-format off
// Prop numbers, so the trick table below reads as the bill does.
enum PropId : uint8_t {
  // Each name's value is its row in PROP_NUMBERS, from DOVE at 0 to UMBRELLA at 19. Adding or
  // moving a name shifts every prop number that the trick table and callers of prop_record use.
  DOVE, HERRING, TURNIP, WATCH, HAT, SAW, CARDS, CANDLE, FLOWERS, CABBAGE,
  TEAPOT, MIRROR, KEY, EGG, MUSICBOX, SQUIRREL, MILK, TOKEN, SAUSAGES, UMBRELLA,
};

// clang-format on
constexpr uint8_t ROPES = uint8_t(Station::Ropes);
// Stations are narrowed to bytes so that with and bare can take them alongside prop numbers.
constexpr uint8_t TRAP_L = uint8_t(Station::TrapdoorLeft);
constexpr uint8_t TRAP_R = uint8_t(Station::TrapdoorRight);
constexpr uint8_t BELLOWS = uint8_t(Station::Bellows);
constexpr uint8_t CAGE = uint8_t(Station::Cage);
constexpr uint8_t TROLLEY = uint8_t(Station::Trolley);

// A step done holding `prop`.
constexpr Step with(uint8_t station, uint8_t prop, uint16_t hold_ms = 0) {
  // The held flag is set, so the prop number counts.
  return Step{true, prop, hold_ms, station};
}
// A step done bare-handed.
constexpr Step bare(uint8_t station, uint16_t hold_ms = 0) {
  // The prop number 0 is DOVE's, so only the false flag tells a bare-handed step apart from one
  // holding the dove.
  return Step{false, 0, hold_ms, station};
}

// The numeric half of a prop. Its words come from texts::PROPS at the same index.
struct PropNumbers {
  const char* key;
  const char* name;
  uint32_t colour;
  uint8_t tier;
};

// The rows run in PropId order. The colours are 0xRRGGBB-style literals, and tiers run from 1 to 4
// down the table.
constexpr std::array<PropNumbers, PROP_COUNT> PROP_NUMBERS = {{
    {"dove", "White dove", 0xE8E4D8, 1},
    {"herring", "Smoked herring", 0xB08A5A, 1},
    {"turnip", "Turnip", 0xD8CFB0, 1},
    {"watch", "Pocket watch", 0xC9A227, 1},
    {"hat", "Lady's hat", 0x7A4A6B, 1},
    {"saw", "Hand saw", 0x9AA0A6, 1},
    {"cards", "Pack of cards", 0xEDE6D6, 1},
    {"candle", "Candle", 0xF2D98C, 1},
    {"flowers", "Paper flowers", 0xC65D7B, 2},
    {"cabbage", "Cabbage", 0x7FA35A, 2},
    {"teapot", "Teapot", 0x8FA3B8, 2},
    {"mirror", "Hand mirror", 0xB9C6CC, 2},
    {"key", "Brass key", 0xB08D2E, 3},
    {"egg", "Painted egg", 0x7FA8C9, 3},
    {"musicbox", "Music box", 0xA67C52, 3},
    {"squirrel", "Stuffed squirrel", 0x9C6B4A, 3},
    {"milk", "Bottle of milk", 0xF0EDE4, 4},
    {"token", "Brass token", 0xC9A227, 4},
    {"sausages", "String of sausages", 0xB5725A, 4},
    {"umbrella", "Umbrella", 0x3E4A56, 4},
}};

// Only the first step_count entries of steps are meaningful. A row that ends early takes the
// defaults: no accident, no rider step, and a rider percent of 0.
struct TrickNumbers {
  const char* id;
  uint32_t patience_ms;
  uint8_t tier;
  uint8_t botch_prop;
  std::array<Step, 5> steps;
  uint8_t step_count;
  bool has_accident = false;
  AccidentPair accident = {0, 0};
  bool has_rider_step = false;
  Step rider_step = {};
  uint8_t rider_percent = 0;
};

// Fills the accident slot in rows that have no accident but must still reach the rider fields that
// follow it positionally.
constexpr AccidentPair NO_ACCIDENT = {0, 0};

// clang-format off

constexpr std::array<TrickNumbers, TRICK_COUNT> TRICK_NUMBERS = {{
    {"hat-tenant", 16000, 1, TURNIP,
     {with(CAGE, DOVE, 900), with(TRAP_R, HAT, 800)}, 2},
    {"watch-return", 17000, 1, HERRING,
     {with(TROLLEY, WATCH), bare(ROPES, 900)}, 2},
    {"hat-sings", 19000, 2, TURNIP,
     {with(TRAP_L, HAT, 1000), bare(BELLOWS, 800)}, 2,
     true, {1, CANDLE}, true, with(TRAP_L, CANDLE), 55},
    {"card-found", 16000, 1, TURNIP,
     {with(TRAP_L, CARDS), with(TROLLEY, CARDS)}, 2},
    {"candle-floor", 17000, 2, HERRING,
     {with(TRAP_R, CANDLE, 700), bare(ROPES, 800)}, 2},
    {"flame-card", 15000, 1, TURNIP,
     {with(TRAP_L, CANDLE), with(TRAP_L, CARDS)}, 2},
    {"saw-lady", 22000, 2, HERRING,
     {with(TROLLEY, SAW), bare(TROLLEY, 1400), with(TRAP_R, CARDS)}, 3,
     true, {0, DOVE}, true, bare(ROPES, 700), 50},
    {"flowers-sleeve", 18000, 2, CABBAGE,
     {with(TRAP_L, FLOWERS, 1000), bare(ROPES, 900)}, 2},
    {"teapot-oracle", 21000, 3, CABBAGE,
     {with(TROLLEY, TEAPOT), bare(BELLOWS, 1100), with(TRAP_R, TEAPOT)}, 3,
     false, NO_ACCIDENT, true, with(TRAP_R, CANDLE), 55},
    {"mirror-moon", 20000, 3, CABBAGE,
     {with(TRAP_R, MIRROR), bare(BELLOWS, 900), with(TROLLEY, MIRROR)}, 3,
     true, {1, CANDLE}},
    {"cabbage-dove", 19000, 2, CABBAGE,
     {with(CAGE, CABBAGE), with(CAGE, DOVE, 1100), bare(ROPES, 800)}, 3},
    {"watch-hat-swap", 21000, 3, HERRING,
     {with(TRAP_L, WATCH), with(TRAP_R, HAT), bare(TROLLEY, 1000)}, 3,
     false, NO_ACCIDENT, true, with(TROLLEY, WATCH), 60},
    {"saw-coat", 20000, 3, HERRING,
     {with(TRAP_L, SAW), bare(TROLLEY, 1300), with(TRAP_R, FLOWERS, 1200)}, 3},
    {"cards-rain", 22000, 3, CABBAGE,
     {with(CAGE, CARDS, 1200), bare(BELLOWS, 1500), with(TRAP_R, CARDS)}, 3,
     true, {1, FLOWERS}},
    {"key-cabinet", 21000, 3, EGG,
     {with(TRAP_R, KEY), bare(ROPES, 1000), with(TROLLEY, KEY)}, 3,
     false, NO_ACCIDENT, true, with(TRAP_R, CANDLE), 50},
    {"egg-choir", 19000, 3, TURNIP,
     {with(TRAP_L, EGG, 1100), bare(BELLOWS, 1300)}, 2},
    {"musicbox-ghost", 21000, 4, CABBAGE,
     {with(TROLLEY, MUSICBOX), bare(ROPES, 900), with(TRAP_L, MUSICBOX)}, 3,
     true, {1, SQUIRREL}},
    {"squirrel-volunteer", 20000, 4, EGG,
     {with(CAGE, SQUIRREL, 1300), with(TRAP_R, HAT)}, 2,
     false, NO_ACCIDENT, true, with(CAGE, HAT), 55},
    {"mirror-river", 22000, 4, EGG,
     {with(TROLLEY, MIRROR), bare(BELLOWS, 1200), with(TRAP_L, KEY)}, 3},
    {"candle-choir-stairs", 24000, 4, CABBAGE,
     {with(TRAP_L, CANDLE), bare(ROPES, 1100), with(TRAP_R, CANDLE), bare(BELLOWS, 800)}, 4,
     false, NO_ACCIDENT, true, with(TRAP_R, MUSICBOX), 45},
    {"key-twice", 22000, 4, TURNIP,
     {with(TRAP_L, KEY, 1100), with(TRAP_R, KEY, 1100), bare(TROLLEY, 1200)}, 3,
     true, {2, MIRROR}},
    {"milk-rabbit", 23000, 4, HERRING,
     {with(CAGE, MILK, 1400), with(CAGE, DOVE), bare(ROPES, 1000)}, 3,
     false, NO_ACCIDENT, true, with(CAGE, HAT), 55},
    {"token-ear", 21000, 4, EGG,
     {with(TRAP_R, TOKEN, 1300), with(TROLLEY, WATCH)}, 2},
    {"sausage-dog", 24000, 5, UMBRELLA,
     {with(TRAP_L, SAUSAGES), bare(TROLLEY, 1400), with(CAGE, SAUSAGES, 1500)}, 3,
     true, {1, SQUIRREL}},
    {"umbrella-storm", 25000, 5, MILK,
     {with(TRAP_R, UMBRELLA), bare(BELLOWS, 1700), with(TROLLEY, UMBRELLA)}, 3,
     false, NO_ACCIDENT, true, with(TRAP_L, TEAPOT), 50},
    {"mayor-smaller", 27000, 5, SAUSAGES,
     {with(TRAP_L, TOKEN, 1400), with(TRAP_R, HAT), bare(ROPES, 1200), with(TROLLEY, WATCH)}, 4,
     false, NO_ACCIDENT, true, with(TRAP_R, KEY), 40},
    {"moon-cabinet", 27000, 5, EGG,
     {with(TRAP_L, MIRROR), with(TRAP_R, HAT, 1300), bare(BELLOWS, 1400), with(TROLLEY, KEY)}, 4,
     true, {2, MUSICBOX}},
    {"fennick-vanish", 30000, 5, MILK,
     {with(TRAP_R, KEY), bare(ROPES, 1300), with(TRAP_L, UMBRELLA, 1500), bare(TROLLEY, 1200),
      with(TRAP_R, CANDLE)}, 5,
     false, NO_ACCIDENT, true, with(TRAP_L, HAT), 35},
}};

// clang-format on

struct NightNumbers {
  const char* title;
  // Indices into TRICK_NUMBERS, in playing order. Night 1 plays card-found (3) before hat-sings
  // (2). The four nights together use 0 to 27, each once.
  std::array<uint8_t, TRICKS_PER_NIGHT> tricks;
  // Falls night by night: 100, 90, 82, 74.
  uint16_t patience_percent;
  uint16_t hint_level;
};

constexpr std::array<NightNumbers, NIGHT_COUNT> NIGHT_NUMBERS = {{
    {"Night 1: The Hat and Its Tenant", {0, 1, 3, 2, 4, 5, 6}, 100, 0},
    {"Night 2: The Smaller Lord Mayor", {7, 8, 9, 10, 11, 12, 13}, 90, 1},
    {"Night 3: The Guest in the Third Row", {14, 15, 16, 17, 18, 19, 20}, 82, 1},
    {"Night 4: The Last Promise of the Week", {21, 22, 23, 24, 25, 26, 27}, 74, 2},
}};

// ending_record indexes this array by the Ending's numeric value, so the keys must follow that
// enum's order.
constexpr std::array<const char*, ENDING_COUNT> ENDING_KEYS = {"take-the-bow", "shouldered",
                                                               "cabbaged", "theatre-closed"};

template <size_t... I>
constexpr std::array<PropRecord, PROP_COUNT> build_props(std::index_sequence<I...>) {
  return {{PropRecord{PROP_NUMBERS[I].key, PROP_NUMBERS[I].name, texts::PROPS[I].description,
                      texts::PROPS[I].surfacing_line, PROP_NUMBERS[I].colour,
                      PROP_NUMBERS[I].tier}...}};
}

// TrickRecord is filled positionally, interleaving numbers with texts. The argument order must
// match TrickRecord's field order, or values silently land in the wrong fields wherever their
// types convert.
constexpr TrickRecord make_trick(const TrickNumbers& n, const texts::TrickText& t) {
  return TrickRecord{
      n.id,       t.promise,    n.steps,          n.step_count, n.has_accident,  n.accident,
      t.outcomes, t.rider_line, n.has_rider_step, n.rider_step, n.rider_percent, n.patience_ms,
      n.tier,     n.botch_prop};
}

// Pairs each TRICK_NUMBERS row with the text row of the same index.
template <size_t... I>
constexpr std::array<TrickRecord, TRICK_COUNT> build_tricks(std::index_sequence<I...>) {
  return {{make_trick(TRICK_NUMBERS[I], texts::TRICKS[I])...}};
}

// The title and tricks come from NIGHT_NUMBERS. The subtitle comes from texts::NIGHT_SUBTITLES at
// the same index.
template <size_t... I>
constexpr std::array<NightRecord, NIGHT_COUNT> build_nights(std::index_sequence<I...>) {
  return {{NightRecord{NIGHT_NUMBERS[I].title, texts::NIGHT_SUBTITLES[I], NIGHT_NUMBERS[I].tricks,
                       NIGHT_NUMBERS[I].patience_percent, NIGHT_NUMBERS[I].hint_level}...}};
}

// Each key is joined with its closing line at the same index.
template <size_t... I>
constexpr std::array<EndingRecord, ENDING_COUNT> build_endings(std::index_sequence<I...>) {
  return {{EndingRecord{ENDING_KEYS[I], texts::ENDING_LINES[I]}...}};
}

// All four tables are finished at compile time, so lookups below only index them.
constexpr auto PROPS = build_props(std::make_index_sequence<PROP_COUNT>());
constexpr auto TRICKS = build_tricks(std::make_index_sequence<TRICK_COUNT>());
constexpr auto NIGHTS = build_nights(std::make_index_sequence<NIGHT_COUNT>());
constexpr auto ENDINGS = build_endings(std::make_index_sequence<ENDING_COUNT>());

}  // namespace

// An out-of-range number falls back to row 0 instead of reading past the table. For example,
// prop_record(25) returns the dove's record.
const PropRecord& prop_record(uint8_t prop) {
  return PROPS[prop < PROP_COUNT ? prop : 0];
}
// Same fallback: any trick number of TRICK_COUNT or more yields trick 0.
const TrickRecord& trick_record(uint16_t trick) {
  return TRICKS[trick < TRICK_COUNT ? trick : 0];
}
// Same fallback: a night index of NIGHT_COUNT or more yields night 0.
const NightRecord& night_record(uint8_t night_index) {
  return NIGHTS[night_index < NIGHT_COUNT ? night_index : 0];
}
const EndingRecord& ending_record(Ending ending) {
  // The enum value is narrowed to a byte before the bounds check, so a value that doesn't fit in a
  // byte wraps before it is checked.
  const auto index = uint8_t(ending);
  return ENDINGS[index < ENDING_COUNT ? index : 0];
}
const std::array<const char*, 3>& title_lines() {
  return texts::TITLE_LINES;
}

// A linear, exact and case-sensitive match against each prop's key, in prop-number order. NONE_U8
// is returned when no key matches.
uint8_t prop_by_key(std::string_view key) {
  for (uint8_t p = 0; p < PROP_COUNT; ++p) {
    if (key == PROPS[p].key) return p;
  }
  return NONE_U8;
}
