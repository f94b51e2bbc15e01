// The nine scripted players each end a fresh week the same way, whatever the seed.
#include <gtest/gtest.h>

#include <array>

#include "bot/bots.h"

namespace {

// One persona's expected end of week, which must hold for every seed the suite is given.
struct PersonaRow {
  BotPersona persona;
  Ending ending;
  uint8_t last_night;
  uint8_t last_trick;                        // tricks announced on the last night
  std::array<uint32_t, GRADE_COUNT> grades;  // Perfect, Good, Shaky, Botched, Accident
  float standing;
  float legend;
  uint64_t takings;
};

// The four-night rows grade 28 tricks, seven per night; Idle grades 10, the seven of night 1 plus
// the three announced on night 2.
const std::array<PersonaRow, PERSONA_COUNT> TABLE = {{
    {BotPersona::Perfect, Ending::Shouldered, 4, 7, {28, 0, 0, 0, 0}, 100, 0, 8800},
    {BotPersona::Sloppy, Ending::Cabbaged, 4, 7, {0, 0, 28, 0, 0}, 42, 28, 3080},
    {BotPersona::Idle, Ending::TheatreClosed, 2, 3, {0, 0, 0, 10, 0}, 0, 0, 0},
    {BotPersona::Saboteur, Ending::TakeTheBow, 4, 7, {20, 4, 0, 0, 4}, 10, 100, 7890},
    {BotPersona::SaboteurSloppy, Ending::TheatreClosed, 2, 4, {0, 0, 9, 0, 1}, 0, 36, 655},
    {BotPersona::SaboteurEveryTrick, Ending::TheatreClosed, 2, 2, {0, 0, 8, 0, 1}, 0, 35, 550},
    {BotPersona::SaboteurLate, Ending::Cabbaged, 4, 7, {24, 2, 0, 0, 2}, 68, 56, 8170},
    {BotPersona::SaboteurOnce, Ending::Shouldered, 4, 7, {28, 0, 0, 0, 0}, 100, 7, 8800},
    {BotPersona::SaboteurTwice, Ending::Shouldered, 4, 7, {27, 0, 0, 0, 1}, 100, 21, 8640},
}};

// Each row's grade byte is used as an index, so it must be below GRADE_COUNT.
std::array<uint32_t, GRADE_COUNT> count_grades(const BotRun& run) {
  std::array<uint32_t, GRADE_COUNT> counts{};
  for (const TrickRow& row : run.trick_rows) counts[row.grade] += 1;
  return counts;
}

class PersonaTable : public ::testing::TestWithParam<uint64_t> {};

TEST_P(PersonaTable, EveryPersonaEndsItsWeekAsTabled) {
  for (const PersonaRow& row : TABLE) {
    SCOPED_TRACE(persona_name(row.persona));
    Show show = new_show(GetParam(), SaveData{});
    const BotRun run = run_bot(show, row.persona);
    // The streamed message is built only when the check fails, which is exactly when error holds a
    // value to dereference.
    EXPECT_FALSE(run.error) << *run.error;
    // ASSERT returns from the whole test, skipping the remaining personas, so *run.ending is never
    // read when empty.
    ASSERT_TRUE(run.ending);
    EXPECT_EQ(*run.ending, row.ending);
    EXPECT_EQ(show.night, row.last_night);
    EXPECT_EQ(show.tricks_done, row.last_trick);
    EXPECT_EQ(count_grades(run), row.grades);
    // Every trick row must also have been counted as graded.
    EXPECT_EQ(run.graded, run.trick_rows.size());
    EXPECT_FLOAT_EQ(show.standing, row.standing);
    EXPECT_FLOAT_EQ(show.legend, row.legend);
    EXPECT_EQ(show.takings, row.takings);
  }
}

// Values mixes unsigned and unsigned long long literals; each converts to the uint64_t parameter.
INSTANTIATE_TEST_SUITE_P(Seeds, PersonaTable, ::testing::Values(1887u, 7u, 0xDEADBEEFCAFEull));

}  // namespace
