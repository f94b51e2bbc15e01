// The self-test's checks one by one, in the order run_self_test runs them,
// over the context they hand on to each other and to the summary. The tests
// call them singly to provoke each failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bots.h"
#include "main/delivery/delivery.h"
#include "render/render_state.h"
#include "sfx/bank.h"
#include "sim/show.h"
#include "text/font.h"

using CheckResult = std::optional<std::string>;  // the failure message, or nothing

struct SelfTestContext {
  std::string weeks_piece;  // "nine deterministic weeks, all four endings: [...]\n" + report
  std::vector<Ending> noted_endings;  // by persona, in persona order
  std::string_view files_piece;       // which rule chose the game folder
  DeliveryReport delivery;            // in that folder, the start-up lookups: fonts, then pictures
  // Fonts, pictures and licence as start-up loads them. Its event memory stays
  // fresh until the phases are drawn; it is then the caption display the
  // scripted weeks' captions are replayed through.
  RenderState render;
  std::string sound_piece;         // "muted: ...; unmuted: music starts loud"
  std::optional<SoundBank> bank;   // what the muted run decoded
  uint32_t sounds_from_files = 0;  // of the catalogue's sounds in that bank
  Show rig_show;                   // seed 7, brought to Rig; the gestures and drawings use it
  uint32_t frames_drawn = 0;
  uint32_t captions_made = 0;  // while replaying the nine weeks
  uint32_t announcements_fit = 0;
  uint32_t announcements = 0;
};

// The nine personas each play a week from seed 1887 and the blank
// record. Fills the weeks piece.
CheckResult check_scripted_weeks(SelfTestContext& context);

// The verdict on one persona's finished week (the show as the run left it).
CheckResult check_week(BotPersona persona, const Show& show, const BotRun& run);

// One persona's section of the scripted-weeks report: a line feed, the name and
// ending, the night table, a line feed, the trick table.
std::string week_report_section(BotPersona persona, const BotRun& run);

// Drawing, clipping and wrapping with the glyph test font.
CheckResult check_glyphs(SelfTestContext& context);
// The 2 x 2 test font: every glyph the whole atlas, whose diagonal is opaque white.
Font glyph_test_font();
CheckResult check_glyph_drawing(const Font& font);

// The game folder as start-up resolves it (with the self-test's
// fallback to the current folder), its manifest and the four faces.
CheckResult check_delivered_files(SelfTestContext& context);

// The pictures, and the sound layer muted and unmuted.
CheckResult check_pictures_and_sounds(SelfTestContext& context);

// Every text of the show in its box (see text_fit.h).
CheckResult check_texts_fit(SelfTestContext& context);

// A fresh show of seed 7 reaches Rig within 399 ticks of 100 ms.
CheckResult check_show_reaches_rig(SelfTestContext& context);
// The same for any show: Start, then the ticks.
CheckResult bring_to_rig(Show& show);

// The gesture and sabotage self-checks on that show.
CheckResult check_gestures(SelfTestContext& context);

// Thirty frames of every phase, then of the credits, each phase's
// last frame showing enough colours.
CheckResult check_phases_drawn(SelfTestContext& context);
// Distinct values among every seventh pixel, in row-major order.
uint32_t sampled_colour_count(const Canvas& canvas);

// The nine personas' captions replayed through the caption display.
CheckResult check_captions(SelfTestContext& context);

// How many of the catalogue's sounds in the muted run's bank came from files.
CheckResult check_sounds_from_files(SelfTestContext& context);

// The announcements set in the biggest bill face.
CheckResult check_announcements(SelfTestContext& context);
