// Keeping layers: the keys, capturing a layer's pixels, and copying them back.
#include "render/kept_layers.h"

#include <algorithm>
#include <optional>

#include "desk_gfx/pictures.h"
#include "text/font.h"

namespace {

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

void add_picture(LayerKey& key, const std::optional<Picture>& picture) {
  key.add(picture.has_value());
  if (!picture) return;
  key.add(picture->rgba.data()).add(picture->rgba.size()).add(picture->width).add(picture->height);
}

// A scratch canvas of the drawing canvas's size, all one colour. Kept so
// between captures: a capture puts back what the layer painted.
void prepare(Canvas& scratch, const Canvas& like, uint32_t colour) {
  if (scratch.width == like.width && scratch.height == like.height &&
      scratch.pixels.size() == like.pixels.size()) {
    return;
  }
  scratch.width = like.width;
  scratch.height = like.height;
  scratch.pixels.assign(like.pixels.size(), colour);
}

// Blocks of this many pixels are checked at once for being left alone, so a
// layer that paints a small part of the canvas is found in a fast pass.
constexpr size_t BLOCK = 16;

// A layer blending over more pixels than this is drawn every frame: checking
// what lies beneath would cost about as much as the blend.
constexpr size_t MOST_BLENDED = 65536;

// A capture thrown away within WASTED frames doubles a layer's patience (up to
// MOST_PATIENCE frames); one that served SERVED frames resets it.
constexpr uint32_t WASTED = 4;
constexpr uint32_t SERVED = 120;
constexpr uint8_t MOST_PATIENCE = 32;

// A kept layer that finds something new beneath its blends this many frames
// running (a light over a moving figure) is drawn plainly for a rest, then
// captured afresh.
constexpr uint8_t MOST_MISSES = 3;
constexpr uint8_t REST_FRAMES = 30;

// The capture scratch is given back after this many frames without a capture.
constexpr uint32_t SCRATCH_KEPT_FRAMES = 180;

bool untouched_block(const uint32_t* black, const uint32_t* white) {
  uint32_t touched = 0;
  for (size_t i = 0; i < BLOCK; ++i) touched |= black[i] | (white[i] ^ WHITE);
  return touched == 0;
}

// Gathers consecutive pixel indices into runs.
struct RunGatherer {
  std::vector<PaintedPixels::Run>& runs;
  uint32_t count = 0;  // pixels gathered so far
  bool open = false;

  void add(size_t i) {
    if (open && runs.back().at + runs.back().length == i) {
      ++runs.back().length;
    } else {
      runs.push_back({uint32_t(i), 1, count});
      open = true;
    }
    ++count;
  }
};

// Runs of one colour at least this long are filled rather than copied: half
// the memory traffic (the scenery's wall, the sheets' paper). Shorter ones
// cost more as fills than as part of a longer copy.
constexpr uint32_t FILL_MIN = 128;

// Splits the painted runs gathered in the scratch into fills and copies,
// keeping only the copies' colours.
void find_fills(const CaptureScratch& scratch, PaintedPixels& painted) {
  std::vector<PaintedPixels::Run>& copies = painted.runs;
  std::vector<uint32_t>& colours = painted.colours;
  copies.clear();
  colours.clear();
  painted.fills.clear();
  for (const PaintedPixels::Run& run : scratch.runs) {
    const uint32_t* c = scratch.colours.data() + run.from;
    uint32_t i = 0;
    while (i < run.length) {
      uint32_t j = i + 1;
      while (j < run.length && c[j] == c[i]) ++j;
      if (j - i >= FILL_MIN) {
        painted.fills.push_back({run.at + i, j - i, c[i]});
      } else {
        // A stretch of mixed colours, up to the next long run of one.
        uint32_t end = j;
        while (end < run.length) {
          uint32_t k = end + 1;
          while (k < run.length && c[k] == c[end]) ++k;
          if (k - end >= FILL_MIN) break;
          end = k;
        }
        copies.push_back({run.at + i, end - i, uint32_t(colours.size())});
        colours.insert(colours.end(), c + i, c + end);
        j = end;
      }
      i = j;
    }
  }
}

// The layer drawn over black and over white: the runs it painted with their
// colours, and the runs it blended (their pixels still to be read off a real
// frame). Leaves both scratch canvases all black and all white again.
void capture(CaptureScratch& scratch, const Canvas& canvas, LayerDrawing draw,
             PaintedPixels& painted) {
  scratch.frames_unused = 0;
  prepare(scratch.over_black, canvas, BLACK);
  prepare(scratch.over_white, canvas, WHITE);
  draw(scratch.over_black);
  draw(scratch.over_white);
  scratch.runs.clear();
  scratch.colours.clear();
  painted.blend_runs.clear();
  painted.width = canvas.width;
  painted.height = canvas.height;
  uint32_t* black = scratch.over_black.pixels.data();
  uint32_t* white = scratch.over_white.pixels.data();
  const size_t n = scratch.over_black.pixels.size();
  RunGatherer opaque{scratch.runs};
  RunGatherer blended{painted.blend_runs};
  size_t i = 0;
  while (i < n) {
    if (i % BLOCK == 0 && i + BLOCK <= n && untouched_block(black + i, white + i)) {
      i += BLOCK;
      continue;
    }
    if (black[i] == white[i]) {
      opaque.add(i);
      scratch.colours.push_back(black[i]);
    } else if (black[i] != BLACK || white[i] != WHITE) {
      blended.add(i);
    }
    black[i] = BLACK;
    white[i] = WHITE;
    ++i;
  }
  painted.beneath.resize(blended.count);
  painted.blended.resize(blended.count);
  painted.noted_count = 0;
  find_fills(scratch, painted);
}

// Draws `draw` with nothing of the canvas hidden: what it paints is noted
// for later frames, in which the hidden part may be seen.
void draw_unhidden(Canvas& canvas, LayerDrawing draw) {
  const Rect hidden = canvas.hidden;
  canvas.hidden = {};
  draw(canvas);
  canvas.hidden = hidden;
}

// A part of the canvas as pixel bounds, clipped to it; empty when x0 >= x1.
struct Bounds {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool holds(uint32_t at, uint32_t width) const {
    const uint32_t x = at % width, y = at / width;
    return x >= x0 && x < x1 && y >= y0 && y < y1;
  }
};

Rect whole(const Canvas& canvas) {
  return {0, 0, int32_t(canvas.width), int32_t(canvas.height)};
}

Bounds bounds_of(const Rect& r, const Canvas& canvas) {
  const Rect c = intersection(r, whole(canvas));
  return {uint32_t(c.x), uint32_t(c.y), uint32_t(c.x + c.w), uint32_t(c.y + c.h)};
}

// The part of the canvas this frame draws on: its clip, or all of it.
Rect drawn_area(const Canvas& canvas) {
  return canvas.clip.w > 0 && canvas.clip.h > 0 ? canvas.clip : whole(canvas);
}

bool noted_over(const PaintedPixels& painted, const Rect& part) {
  for (uint8_t i = 0; i < painted.noted_count; ++i) {
    if (contains(painted.noted[i], part)) return true;
  }
  return false;
}

// Notes that the blends hold this frame's pixels over `part`. Only whole
// parts are remembered, never their unions: pixels between two parts were
// noted in no frame.
void note_part(PaintedPixels& painted, const Rect& part) {
  auto& noted = painted.noted;
  uint8_t& count = painted.noted_count;
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i) {
    if (!contains(part, noted[i])) noted[kept++] = noted[i];
  }
  count = kept;
  if (count == noted.size()) {
    std::move(noted.begin() + 1, noted.end(), noted.begin());
    --count;
  }
  noted[count++] = part;
}

// Calls write(from, to) for the canvas pixels from..to-1 of the run
// at..at+length-1 that lie in `area` and not in `covered`.
template <typename Write>
void parts_of(uint32_t at, uint32_t length, uint32_t width, const Bounds& area,
              const Bounds& covered, Write write) {
  const uint32_t end = at + length;
  const bool all = area.x0 == 0 && area.y0 == 0 && area.x1 == width && covered.empty();
  if (all && end <= area.y1 * width) {
    write(at, end);
    return;
  }
  for (uint32_t pos = at; pos < end;) {
    const uint32_t y = pos / width, row = y * width;
    const uint32_t row_end = std::min(end, row + width);
    const uint32_t from = std::max(pos, row + area.x0), to = std::min(row_end, row + area.x1);
    pos = row_end;
    if (y < area.y0 || y >= area.y1 || from >= to) continue;
    if (y < covered.y0 || y >= covered.y1) {
      write(from, to);
      continue;
    }
    const uint32_t cut = std::min(to, row + covered.x0);
    const uint32_t resume = std::max(from, row + covered.x1);
    if (from < cut) write(from, cut);
    if (resume < to) write(resume, to);
  }
}

// Calls each(run) for the runs (in canvas order) that may reach the rows of `area`.
template <typename Each>
void runs_in_rows(const std::vector<PaintedPixels::Run>& runs, const Bounds& area, uint32_t width,
                  Each each) {
  const uint32_t first = area.y0 * width, last = area.y1 * width;
  auto it = std::partition_point(runs.begin(), runs.end(), [&](const PaintedPixels::Run& run) {
    return run.at + run.length <= first;
  });
  for (; it != runs.end() && it->at < last; ++it) each(*it);
}

// Draws the layer on the frame, keeping what lay beneath its blended pixels
// in the part drawn and what they became.
void draw_and_note_blends(PaintedPixels& painted, Canvas& canvas, LayerDrawing draw) {
  uint32_t* pixels = canvas.pixels.data();
  const uint32_t width = canvas.width;
  const Rect drawn = drawn_area(canvas);
  const Bounds area = bounds_of(drawn, canvas);
  const auto note = [&](std::vector<uint32_t>& notes) {
    runs_in_rows(painted.blend_runs, area, width, [&](const PaintedPixels::Run& run) {
      parts_of(run.at, run.length, width, area, {}, [&](uint32_t from, uint32_t to) {
        std::memcpy(notes.data() + run.from + (from - run.at), pixels + from, (to - from) * 4u);
      });
    });
  };
  note(painted.beneath);
  draw_unhidden(canvas, draw);
  note(painted.blended);
  note_part(painted, drawn);
}

enum class CopyBack : uint8_t {
  Copied,
  Changed,  // something new lies beneath a blended pixel
  Unnoted,  // the blends were not noted where this frame draws
};

// Copies the layer back into the part of the canvas drawn, touching nothing
// unless it is Copied. What is covered is left as it is.
CopyBack copy_back(const PaintedPixels& painted, Canvas& canvas, const Bounds& covered) {
  uint32_t* out = canvas.pixels.data();
  const uint32_t width = canvas.width;
  const Rect drawn = drawn_area(canvas);
  const Bounds area = bounds_of(drawn, canvas);
  if (!painted.blend_runs.empty() && !noted_over(painted, drawn)) return CopyBack::Unnoted;
  bool changed = false;
  runs_in_rows(painted.blend_runs, area, width, [&](const PaintedPixels::Run& run) {
    if (changed) return;
    const uint32_t* beneath = painted.beneath.data() + run.from - run.at;
    parts_of(run.at, run.length, width, area, {}, [&](uint32_t from, uint32_t to) {
      if (changed || std::memcmp(out + from, beneath + from, (to - from) * 4u) == 0) return;
      for (uint32_t i = from; i < to; ++i) {
        if (out[i] != beneath[i] && !covered.holds(i, width)) changed = true;
      }
    });
  });
  if (changed) return CopyBack::Changed;
  runs_in_rows(painted.blend_runs, area, width, [&](const PaintedPixels::Run& run) {
    const uint32_t* blended = painted.blended.data() + run.from - run.at;
    parts_of(run.at, run.length, width, area, {}, [&](uint32_t from, uint32_t to) {
      std::memcpy(out + from, blended + from, (to - from) * 4u);
    });
  });
  runs_in_rows(painted.fills, area, width, [&](const PaintedPixels::Run& fill) {
    parts_of(fill.at, fill.length, width, area, covered,
             [&](uint32_t from, uint32_t to) { fill_pixels(out + from, to - from, fill.from); });
  });
  runs_in_rows(painted.runs, area, width, [&](const PaintedPixels::Run& run) {
    const uint32_t* colours = painted.colours.data() + run.from - run.at;
    parts_of(run.at, run.length, width, area, covered, [&](uint32_t from, uint32_t to) {
      std::memcpy(out + from, colours + from, size_t(to - from) * 4);
    });
  });
  return CopyBack::Copied;
}

// Notes where a layer draws this frame, measuring its drawing unless its
// inputs held since the frame before; a layer with new inputs (or newly
// drawn) changes where it draws now and where it drew.
void measure_layer(KeptLayers& kept, DrawnPlace& place, Canvas& canvas, bool same,
                   LayerDrawing draw) {
  const bool before = place.drawn_in != 0 && place.drawn_in + 1 == kept.frame;
  if (place.measured_in == kept.frame) {
    // Drawn twice in a frame: nothing is known of where.
    kept.layer_changes.add(whole(canvas));
    return;
  }
  place.measured_in = kept.frame;
  if (before && same) {
    place.next = place.box;
    return;
  }
  const Patches live = canvas.touched;
  canvas.touched = {};
  draw(canvas);
  place.next = canvas.touched;
  canvas.touched = live;
  kept.layer_changes.add_all(place.next);
  if (before) kept.layer_changes.add_all(place.box);
}

}  // namespace

void LayerKey::put(const void* data, size_t n) {
  if (full_ || n > CAPACITY - size_) {
    full_ = true;
    return;
  }
  std::memcpy(bytes_.data() + size_, data, n);
  size_ += uint32_t(n);
}

LayerKey& LayerKey::add_text(std::string_view text) {
  add(text.size());
  put(text.data(), text.size());
  return *this;
}

LayerKey& LayerKey::add_fonts(const FontSet& fonts) {
  for (const std::optional<Font>& font : fonts.fonts) {
    add(font.has_value());
    if (!font) continue;
    add(font->atlas.rgba.data()).add(font->atlas.rgba.size()).add(font->glyphs.data());
    add(font->glyphs.size()).add(font->ascent).add(font->line_height).add(font->aa);
  }
  return *this;
}

LayerKey& LayerKey::add_pictures(const PictureSet& pictures) {
  add_picture(*this, pictures.stage_backdrop);
  for (const std::optional<Picture>& pose : pictures.fennick_poses) add_picture(*this, pose);
  add_picture(*this, pictures.fennick_shade);
  add_picture(*this, pictures.fennick_head);
  add_picture(*this, pictures.ghost);
  add_picture(*this, pictures.embers);
  add_picture(*this, pictures.smoke);
  for (const std::optional<Picture>& prop : pictures.prop_pictures) add_picture(*this, prop);
  return *this;
}

void draw_kept(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
               LayerDrawing draw) {
  if (!kept.enabled) {
    draw(canvas);
    return;
  }
  KeptLayer& layer = kept.layers[size_t(id)];
  const bool same = layer.seen && layer.key == key && layer.painted.width == canvas.width &&
                    layer.painted.height == canvas.height;
  if (canvas.measuring) {
    measure_layer(kept, layer.place, canvas, same, draw);
    return;
  }
  if (!same) {
    // A new key: drawn plainly, and kept once it has held long enough.
    if (layer.state == KeptLayer::State::Kept && layer.copies < WASTED) {
      layer.patience = uint8_t(std::min<uint32_t>(layer.patience * 2u, MOST_PATIENCE));
    } else if (layer.state == KeptLayer::State::Kept && layer.copies >= SERVED) {
      layer.patience = 1;
    }
    layer.key = key;
    layer.seen = true;
    layer.state = KeptLayer::State::Fresh;
    layer.held = 0;
    layer.misses = 0;
    layer.copies = 0;
    layer.painted.width = canvas.width;
    layer.painted.height = canvas.height;
    draw(canvas);
    return;
  }
  switch (layer.state) {
    case KeptLayer::State::Fresh:
      if (++layer.held < layer.patience) {
        draw(canvas);
        return;
      }
      capture(kept.scratch, canvas, draw, layer.painted);
      if (layer.painted.beneath.size() > MOST_BLENDED) {
        layer.state = KeptLayer::State::Blending;
        layer.held = 0;  // for good: this key always blends too widely
        draw(canvas);
        return;
      }
      layer.state = KeptLayer::State::Kept;
      draw_and_note_blends(layer.painted, canvas, draw);
      return;
    case KeptLayer::State::Kept:
      switch (copy_back(layer.painted, canvas, bounds_of(kept.covered, canvas))) {
        case CopyBack::Copied:
          layer.misses = 0;
          ++layer.copies;
          return;
        case CopyBack::Unnoted:
          draw_and_note_blends(layer.painted, canvas, draw);
          return;
        case CopyBack::Changed:
          break;
      }
      // Something new beneath a blend: drawn, and noted afresh.
      if (++layer.misses >= MOST_MISSES) {
        // Each rest lasts longer while the captures keep being wasted.
        layer.state = KeptLayer::State::Blending;
        layer.held = uint8_t(std::min<uint32_t>(REST_FRAMES * layer.patience, 255));
        layer.patience = uint8_t(std::min<uint32_t>(layer.patience * 2u, MOST_PATIENCE));
        draw(canvas);
        return;
      }
      draw_and_note_blends(layer.painted, canvas, draw);
      return;
    case KeptLayer::State::Blending:
      // Blending too widely for its key, or resting after misses.
      if (layer.held > 0 && --layer.held == 0) {
        layer.state = KeptLayer::State::Fresh;
        layer.misses = 0;
      }
      draw(canvas);
      return;
  }
}

void draw_keyed(KeptLayers& kept, KeptLayerId id, Canvas& canvas, const LayerKey& key,
                LayerDrawing draw) {
  KeptLayer& layer = kept.layers[size_t(id)];
  if (!canvas.measuring) {
    draw(canvas);
    return;
  }
  measure_layer(kept, layer.place, canvas, layer.seen && layer.key == key, draw);
  layer.key = key;
  layer.seen = true;
}

namespace {

// A layer drawn the frame before and not this one changes where it drew; one
// measured this frame has drawn where it draws now.
void settle_place(KeptLayers& kept, DrawnPlace& place) {
  if (place.measured_in == kept.frame) {
    place.box = place.next;
    place.drawn_in = kept.frame;
  } else if (place.drawn_in != 0 && place.drawn_in + 1 == kept.frame) {
    kept.layer_changes.add_all(place.box);
  }
}

// Redrawing a part this large costs about what redrawing the whole does.
constexpr int64_t MOST_PARTIAL_PER_MILLE = 600;

}  // namespace

void begin_measuring(KeptLayers& kept, Canvas& canvas) {
  ++kept.frame;
  kept.layer_changes = {};
  canvas.clip = {};
  canvas.touched = {};
  canvas.measuring = true;
}

const Patches& end_measuring(KeptLayers& kept, Canvas& canvas) {
  canvas.measuring = false;
  for (KeptLayer& layer : kept.layers) settle_place(kept, layer.place);
  for (KeptLights& lights : kept.lights) settle_place(kept, lights.place);
  Patches change = kept.layer_changes;
  change.add_all(canvas.touched);
  change.add_all(kept.live_before);
  kept.live_before = canvas.touched;
  const bool known = kept.measured_on == canvas.pixels.data();
  kept.measured_on = canvas.pixels.data();
  const int64_t area = int64_t(canvas.width) * canvas.height;
  if (!known || change.area() * 1000 > area * MOST_PARTIAL_PER_MILLE) {
    change = {};
    change.add(whole(canvas));
  }
  kept.changed = change;
  return kept.changed;
}

void finish_kept_frame(KeptLayers& kept) {
  CaptureScratch& scratch = kept.scratch;
  if (scratch.over_black.pixels.empty() || ++scratch.frames_unused < SCRATCH_KEPT_FRAMES) return;
  scratch = CaptureScratch{};
}

namespace {

// Each light's box as glow takes it, clipped to `area`, and room for the notes.
void lay_out_lights(KeptLights& memo, const Canvas& canvas, std::span<const SteadyLight> lights,
                    const Rect& area) {
  const auto clip = [](int64_t v, int32_t least, int32_t most) {
    return int32_t(std::clamp<int64_t>(v, least, most));
  };
  memo.area = area;
  memo.boxes.clear();
  size_t pixels = 0, rows = 0;
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = 0, y1 = 0;
  for (const SteadyLight& l : lights) {
    const int32_t left = clip(trunc_i32(l.cx - l.r), area.x, area.x + area.w);
    const int32_t top = clip(trunc_i32(l.cy - l.r), area.y, area.y + area.h);
    const int32_t right = clip(int64_t(trunc_i32(l.cx + l.r)) + 1, area.x, area.x + area.w);
    const int32_t bottom = clip(int64_t(trunc_i32(l.cy + l.r)) + 1, area.y, area.y + area.h);
    const Rect box =
        left < right && top < bottom ? Rect{left, top, right - left, bottom - top} : Rect{};
    memo.boxes.push_back(box);
    pixels += size_t(box.w) * size_t(box.h);
    rows += size_t(box.h);
    if (box.w == 0) continue;
    x0 = std::min(x0, left);
    y0 = std::min(y0, top);
    x1 = std::max(x1, right);
    y1 = std::max(y1, bottom);
  }
  memo.reach = x0 < x1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  const size_t reach = size_t(memo.reach.w) * size_t(memo.reach.h);
  memo.row_beneath.assign(reach, 0);
  memo.row_lit.assign(reach, 0);
  memo.row_noted.assign(size_t(memo.reach.h), 0);
  memo.beneath.assign(pixels, 0);
  memo.lit.assign(pixels, 0);
  memo.noted.assign(rows, 0);
  memo.width = canvas.width;
  memo.height = canvas.height;
}

// The columns x0 <= x < x1 of row y of the lights, light by light: each kept
// where its part of the row is as it was, lit afresh where not. A light's
// pixels depend only on the pixel beneath, so notes updated over part of a
// row stay true of it; a row not yet noted is noted only when lit whole.
void light_row(KeptLights& memo, Canvas& canvas, std::span<const SteadyLight> lights, int32_t y,
               int32_t x0, int32_t x1) {
  size_t at = 0, row_at = 0;  // where each light's notes start
  for (size_t k = 0; k < lights.size(); ++k) {
    const Rect& box = memo.boxes[k];
    const int32_t from = std::max(box.x, x0), to = std::min(box.x + box.w, x1);
    if (y >= box.y && y < box.y + box.h && from < to) {
      const size_t r = size_t(y - box.y);
      const size_t w = size_t(to - from);
      const size_t skip = size_t(from - box.x);
      uint32_t* row = canvas.pixels.data() + size_t(y) * canvas.width + size_t(from);
      uint32_t* beneath = memo.beneath.data() + at + r * size_t(box.w) + skip;
      uint32_t* lit = memo.lit.data() + at + r * size_t(box.w) + skip;
      uint8_t& noted = memo.noted[row_at + r];
      if (noted && std::memcmp(row, beneath, w * 4) == 0) {
        std::memcpy(row, lit, w * 4);
      } else {
        std::memcpy(beneath, row, w * 4);
        const SteadyLight& l = lights[k];
        glow_within(canvas, {from, y, to - from, 1}, l.cx, l.cy, l.r, l.colour, l.strength);
        std::memcpy(lit, row, w * 4);
        if (w == size_t(box.w)) noted = 1;
      }
    }
    at += size_t(box.w) * size_t(box.h);
    row_at += size_t(box.h);
  }
}

}  // namespace

void draw_kept_lights(KeptLayers& kept, KeptLightsId id, Canvas& canvas,
                      std::span<const SteadyLight> lights) {
  auto plain = [&](Canvas& c) {
    for (const SteadyLight& l : lights) glow(c, l.cx, l.cy, l.r, l.colour, l.strength);
  };
  if (!kept.enabled) {
    plain(canvas);
    return;
  }
  KeptLights& memo = kept.lights[size_t(id)];
  if (canvas.measuring) {
    measure_layer(kept, memo.place, canvas, true, LayerDrawing(plain));
    return;
  }
  // Within the part of the canvas drawn on, as the lights' glows would be
  // clipped; the notes grow to cover each part drawn on (the first frame
  // is drawn whole, so they are laid out once).
  const Rect area = drawn_area(canvas);
  const bool same_canvas = memo.width == canvas.width && memo.height == canvas.height;
  if (memo.boxes.size() != lights.size() || !same_canvas) {
    lay_out_lights(memo, canvas, lights, area);
  } else if (!contains(memo.area, area)) {
    lay_out_lights(memo, canvas, lights, bounding_box(memo.area, area));
  }
  const Rect& reach = memo.reach;
  const Rect lit_now = intersection(reach, area);
  const int32_t x0 = lit_now.x, x1 = lit_now.x + lit_now.w;
  const size_t w = size_t(lit_now.w);
  for (int32_t y = lit_now.y; y < lit_now.y + lit_now.h; ++y) {
    const size_t r = size_t(y - reach.y);
    const size_t at = r * size_t(reach.w) + size_t(x0 - reach.x);
    uint32_t* row = canvas.pixels.data() + size_t(y) * canvas.width + size_t(x0);
    uint32_t* beneath = memo.row_beneath.data() + at;
    uint32_t* lit = memo.row_lit.data() + at;
    if (memo.row_noted[r] && std::memcmp(row, beneath, w * 4) == 0) {
      std::memcpy(row, lit, w * 4);
      continue;
    }
    std::memcpy(beneath, row, w * 4);
    auto relight = [&](Canvas& c) { light_row(memo, c, lights, y, x0, x1); };
    draw_unhidden(canvas, LayerDrawing(relight));
    std::memcpy(lit, row, w * 4);
    if (w == size_t(reach.w)) memo.row_noted[r] = 1;
  }
}
