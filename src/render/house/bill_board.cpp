// The bill board hanging over the stage: the magician's current line, dropped
// in when it changes; after a sabotage the interrupted line is struck through,
// and in Rig it returns to the board once the house has had its moment.
#include <algorithm>
#include <cmath>

#include "render/event_memory.h"
#include "render/house/house_parts.h"
#include "render/palette.h"
#include "render/render_state.h"
#include "render/sheet_print.h"
#include "sim/show.h"

namespace {

constexpr uint64_t NO_AGE = UINT64_MAX;     // no interrupted line, or its time has not come
constexpr uint64_t STRIKE_MS = 450;         // the old line is struck through
constexpr uint64_t NEW_LINE_DROP_MS = 700;  // ... then the new line drops in
constexpr uint64_t SWING_MS = 850;          // the board swings from the blow
constexpr uint64_t RETURN_MS = 3300;        // the billed promise comes back in Rig
constexpr uint64_t RIDER_LIGHT_MS = 2200;
constexpr float DROP_MS = 250.0f;
constexpr float DROP_HEIGHT = 60.0f;

constexpr int32_t BOARD_X = 176;
constexpr int32_t BOARD_Y = 2;
constexpr int32_t BOARD_WIDTH = 608;
constexpr int32_t BOARD_CENTRE = BOARD_WIDTH / 2;
constexpr int32_t SHORT_BOARD = 50;  // a board of one short line keeps this height
constexpr int32_t SHORT_TEXT = 37;
constexpr int32_t BOARD_MARGIN = 14;
constexpr uint32_t RIDER_PAPER = 0xF2D58A;

int32_t drop_y(int64_t age) {
  if (age < 0 || age >= int64_t(DROP_MS)) return BOARD_Y;
  return BOARD_Y + trunc_i32(-DROP_HEIGHT * (1.0f - float(age) / DROP_MS));
}

}  // namespace

BillBoardPose bill_board_pose(const EventMemory& memory, const FontSet& fonts, Phase phase) {
  const uint64_t now = memory.now_ms;
  const uint64_t a =
      memory.old_bill.has_value() && memory.old_bill_at <= now ? now - memory.old_bill_at : NO_AGE;
  // No line change since the sabotage: the interrupted promise is still the trick's.
  const bool returning = phase == Phase::Rig && a != NO_AGE &&
                         memory.old_bill_at == memory.bill_changed_at && a >= RETURN_MS;

  BillBoardPose pose;
  pose.bill = (a < STRIKE_MS || returning) ? &*memory.old_bill : &memory.bill;

  int64_t drop_age = -1;
  if (returning) {
    drop_age = int64_t(a - RETURN_MS);
  } else if (a < NEW_LINE_DROP_MS) {
    drop_age = int64_t(a) - int64_t(STRIKE_MS);  // negative during the strike: no drop
  } else if (memory.bill_changed_at <= now) {
    drop_age = int64_t(std::min<uint64_t>(now - memory.bill_changed_at, INT64_MAX));
  }
  pose.y = drop_y(drop_age);

  pose.x = BOARD_X;
  if (a < SWING_MS) {
    const float age = float(a);
    pose.x += trunc_i32(7.0f * (1.0f - age / float(SWING_MS)) * std::sin(age / 35.0f));
  }

  const int32_t lh = line_height(fonts, pose.bill->face);
  const int32_t text_height = int32_t(pose.bill->lines.size()) * lh;
  pose.height = text_height < SHORT_TEXT ? SHORT_BOARD : text_height + BOARD_MARGIN;

  // A rider_at of 0 is the start value: no rider yet.
  const bool rider_fresh =
      memory.rider_at != 0 && memory.rider_at <= now && now - memory.rider_at < RIDER_LIGHT_MS;
  pose.paper = rider_fresh ? RIDER_PAPER : PAPER;
  pose.strike_age = a < STRIKE_MS ? float(a) : -1.0f;
  return pose;
}

namespace {

bool board_shown(const Show& show) {
  const bool billed_phase = show.phase == Phase::Announce || show.phase == Phase::Rig ||
                            show.phase == Phase::Result || show.phase == Phase::Between;
  return billed_phase && !show.stage_text.empty();
}

}  // namespace

LayerKey bill_board_key(const RenderState& state, const Show& show) {
  LayerKey key;
  key.add(board_shown(show));
  if (!board_shown(show)) return key;
  const BillBoardPose pose = bill_board_pose(state.memory, state.fonts, show.phase);
  key.add_fonts(state.fonts).add(pose.x).add(pose.y).add(pose.height).add(pose.paper);
  key.add(pose.strike_age).add(pose.bill->face);
  for (const std::string& line : pose.bill->lines) key.add_text(line);
  return key;
}

void draw_bill_board(Canvas& canvas, const RenderState& state, const Show& show) {
  if (!board_shown(show)) return;

  const BillBoardPose pose = bill_board_pose(state.memory, state.fonts, show.phase);
  const int32_t x = pose.x;
  const int32_t y = pose.y;
  draw_line(canvas, 206.0f, 0.0f, float(x + 30), float(y), 2.0f, ROPE);
  draw_line(canvas, 754.0f, 0.0f, float(x + BOARD_WIDTH - 30), float(y), 2.0f, ROPE);
  draw_panel(canvas, x, y, BOARD_WIDTH, pose.height, pose.paper);
  outline_rect(canvas, x + 5, y + 5, BOARD_WIDTH - 10, pose.height - 10, 1, FRAME_RED);

  const Face face = pose.bill->face;
  const std::vector<std::string>& lines = pose.bill->lines;
  const int32_t lh = line_height(state.fonts, face);
  const int32_t n = int32_t(lines.size());
  const int32_t top = y + (pose.height - n * lh) / 2;
  print_centred_lines(&canvas, state.fonts, face, lines, x + BOARD_CENTRE, top, BODY_BROWN);

  // The strikes rise a little to the right and run through the lines one after another.
  if (pose.strike_age < 0.0f) return;
  for (int32_t i = 0; i < n; ++i) {
    const float w = float(measure_text(state.fonts, face, lines[size_t(i)]));
    const float f =
        std::clamp(float(n) * pose.strike_age / float(STRIKE_MS) - float(i), 0.0f, 1.0f);
    const float x0 = float(x + BOARD_CENTRE) - w / 2.0f;
    const float mid = float(top + i * lh) + float(lh) / 2.0f;
    draw_line(canvas, x0, mid + 2.0f, x0 + f * w, mid - 2.0f, 3.0f, HEADLINE_RED);
  }
}
