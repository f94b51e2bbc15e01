// Pre-playing part of a week before the window opens, so a developer can look
// at a particular screen without playing up to it by hand (--rehearse WORD).
#pragma once

#include <string_view>

#include "sim/show.h"

// Called once at start-up, after the show is built and before pictures load.
// "perfect", "sloppy", "idle" and "saboteur" run that bot's week; "nightend"
// plays cleanly to the first night's end card; any other word plays with
// sabotage until the legend is high. Nothing is printed or saved.
void rehearse(Show& show, std::string_view mode);

constexpr uint32_t REHEARSAL_PASS_BUDGET = 20000;
constexpr float REHEARSAL_LEGEND = 60.0f;
