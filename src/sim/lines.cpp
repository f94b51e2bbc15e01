// The magician's patter, the gallery's captions and the rumours, chosen exactly
// as the week's rules say so that the same week always says the same things.
#include "sim/lines.h"

#include <cstring>

#include "sim/content_texts.h"
#include "sim/rng.h"
#include "sim/rules.h"

namespace {

// Table numbers index this array in the order listed in lines.h. line_table_size,
// line_table_entry, check_cycling_tables and speak_line all read it, so reordering the array
// changes what every table number means.
constexpr std::array<std::span<const char* const>, LINE_TABLE_COUNT> LINE_TABLES = {
    std::span<const char* const>(texts::LINES_BETWEEN),
    std::span<const char* const>(texts::LINES_STALLING),
    std::span<const char* const>(texts::LINES_SABOTAGE_COVER),
    std::span<const char* const>(texts::LINES_WRONG_COVER),
    std::span<const char* const>(texts::LINES_WELCOME),
    std::span<const char* const>(texts::LINES_HOUSE),
};

// Compares contents rather than pointers, so an entry that repeats entry 0's text at another
// address still counts as the table coming round.
bool same_text(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

// Flattens the pair to reaction * 3 + intensity, the layout of CaptionChooser's cursors. An
// out-of-range reaction falls back to 0 and intensity is clamped to 2, so reaction 4 with
// intensity 5 gives 4 * 3 + 2 = 14.
uint8_t caption_table_index(Reaction reaction, uint8_t intensity) {
  const auto r = uint8_t(reaction) < CAPTION_REACTIONS ? uint8_t(reaction) : 0;
  const uint8_t i = intensity < CAPTION_INTENSITIES ? intensity : CAPTION_INTENSITIES - 1;
  return uint8_t(r * CAPTION_INTENSITIES + i);
}

// Reverses caption_table_index: index 14 reads CAPTIONS[4][2].
std::span<const char* const> caption_table(uint8_t index) {
  return texts::CAPTIONS[index / CAPTION_INTENSITIES][index % CAPTION_INTENSITIES];
}

}  // namespace

// Reports 0 for a table number past the end instead of indexing out of range.
uint32_t line_table_size(uint8_t table) {
  return table < LINE_TABLE_COUNT ? uint32_t(LINE_TABLES[table].size()) : 0;
}

// Both arguments wrap: a table number past the end reads table 0, and index 10 in a 4-entry table
// reads entry 2.
const char* line_table_entry(uint8_t table, uint32_t index) {
  const auto entries = LINE_TABLES[table < LINE_TABLE_COUNT ? table : 0];
  return entries[index % entries.size()];
}

// Entry i is read as i mod n, so a table of n distinct texts has period n. If entry 2 repeats
// entry 0, the period is 2 and speak_line and next_caption never reach the later entries.
uint32_t cycle_period(std::span<const char* const> entries) {
  if (entries.empty()) return 0;
  const size_t n = entries.size();
  for (uint32_t i = 1; i <= CYCLE_LIMIT; ++i) {
    if (same_text(entries[i % n], entries[0])) return i;
  }
  return 0;
}

// Line tables are checked before caption tables, and the first table that fails stops the scan.
const char* check_cycling_tables() {
  for (const auto& table : LINE_TABLES) {
    if (cycle_period(table) == 0) return "line table must cycle within 4096 entries";
  }
  for (uint8_t index = 0; index < CAPTION_REACTIONS * CAPTION_INTENSITIES; ++index) {
    if (cycle_period(caption_table(index)) == 0) {
      return "caption table must cycle within 4096 entries";
    }
  }
  return nullptr;
}

// After start_night clears a table's cursor, the first line from that table starts at a random
// point in its cycle. Later calls walk forward one entry at a time, wrapping at the period.
void speak_line(Show& show, uint8_t table) {
  const auto entries = LINE_TABLES[table];
  const uint32_t draw = splitmix_draw(show.rng_state);  // drawn even when the cursor decides
  uint32_t period = cycle_period(entries);
  if (period == 0) period = uint32_t(entries.size());  // unreachable: checked by the tests
  LineCursor& cursor = show.line_cursors[table];
  // The draw is consumed whether or not it is used, so rng_state advances by one per spoken line
  // whatever the cursor holds. Example: period 4, invalid cursor and draw 10 give index 2 and next
  // 3; the following call speaks 3, then 0.
  const uint32_t index = cursor.valid ? cursor.next : draw % period;
  cursor.valid = true;
  cursor.next = (index + 1) % period;
  show.stage_text.assign(entries[index % entries.size()]);
}

Caption next_caption(CaptionChooser& chooser, Reaction reaction, uint8_t intensity, float legend) {
  const uint32_t made = chooser.captions_made;
  chooser.captions_made = made + 1;
  if (legend >= THANKS_LEGEND && made % 3 == 2) {
    return {texts::THANKS[(made / 3) % THANKS_LINES], true};
  }
  const uint8_t index = caption_table_index(reaction, intensity);
  const auto table = caption_table(index);
  uint32_t period = cycle_period(table);
  // Without a repeat the cursor wraps after the table's four lines.
  if (period == 0) period = CAPTION_LINES;
  uint32_t& cursor = chooser.cursors[index];
  const char* text = table[cursor % CAPTION_LINES];
  cursor = (cursor + 1) % period;
  return {text, false};
}

// Reads a line without touching any chooser, so measuring does not shift the captions on display.
const char* caption_line(Reaction reaction, uint8_t intensity, uint32_t index) {
  return caption_table(caption_table_index(reaction, intensity))[index % CAPTION_LINES];
}

const char* thanks_line(uint32_t index) {
  return texts::THANKS[index % THANKS_LINES];
}

// Copies the per-night counters that start_night resets, so the tally covers only the current
// night.
NightTally night_tally(const Show& show) {
  return NightTally{show.night_number,   show.grade_counts,    show.sabotage_count,
                    show.sabotage_kinds, show.standing_change, show.legend_change};
}

// The rules are tried in order. A night with no sabotage, accident, shaky or botch and at least
// one Perfect picks rule 1, 2 or 3 by night mod 3 (night 4 gives 1, night 5 gives 2, night 6 gives
// 3). Any sabotage tries rules 4–11. If none of those fits, the night falls through to rules
// 12–19. Rule 19 is a night with no graded trick.
uint8_t rumour_rule(const NightTally& tally) {
  const uint32_t perfect = tally.grade_counts[uint8_t(Grade::Perfect)];
  const uint32_t good = tally.grade_counts[uint8_t(Grade::Good)];
  const uint32_t shaky = tally.grade_counts[uint8_t(Grade::Shaky)];
  const uint32_t botched = tally.grade_counts[uint8_t(Grade::Botched)];
  const uint32_t accident = tally.grade_counts[uint8_t(Grade::Accident)];
  const uint32_t sabotages = tally.sabotage_count;
  const uint32_t night = tally.night_number;
  // Counts the distinct sabotage kinds played this night, 0 to 3.
  const uint32_t kinds =
      uint32_t(tally.sabotage_kinds[0]) + tally.sabotage_kinds[1] + tally.sabotage_kinds[2];

  if (sabotages == 0 && accident == 0 && shaky == 0 && botched == 0 && perfect > 0) {
    return night % 3 == 1 ? 1 : night % 3 == 2 ? 2 : 3;
  }
  if (sabotages > 0) {
    if (accident > 0 && botched > 0) return 4;
    if (accident > 0) return night % 2 == 1 ? 5 : 6;
    if (botched > 0) return 7;
    if (kinds >= 2) return 8;
    if (tally.sabotage_kinds[uint8_t(Sabotage::DropFalseBottom)]) return 9;
    if (tally.sabotage_kinds[uint8_t(Sabotage::ShowWires)]) return 10;
    if (tally.sabotage_kinds[uint8_t(Sabotage::WrongVolunteer)]) return 11;
  }
  if (accident > 0 && botched > 0 && perfect > 0) return 12;
  if (accident > 0 && botched > 0) return 13;
  if (accident > 0) return 14;
  if (botched > 2) return 15;
  if (botched > 0 && perfect >= 3) return 16;
  if (botched > 0 || shaky > 0) return 17;
  if (perfect > 0 || good > 0) return 18;
  return 19;
}

// Rules are numbered from 1 and RUMOURS from 0, so rule 1 reads RUMOURS[0].
const char* rumour_for(const NightTally& tally) {
  return texts::RUMOURS[rumour_rule(tally) - 1];
}
