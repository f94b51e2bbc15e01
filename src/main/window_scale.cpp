// Choosing the window's scale, placing the picture in a window of any size,
// and copying the canvas up to it, block by block.
#include "main/window_scale.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The window may take 9/10 of the usable desktop in each direction.
constexpr int64_t FIT_NUMERATOR = 9;
constexpr int64_t FIT_DENOMINATOR = 10;

bool fits(int64_t size, int64_t desktop) {
  return size * FIT_DENOMINATOR <= desktop * FIT_NUMERATOR;
}

uint32_t* target_row(const PixelTarget& target, uint32_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + target.pitch * y);
}

#if defined(__SSE2__)
// Lane l of the j-th group of four output pixels repeats source pixel
// (4j + l) / S of a group of four: the pshufd immediate that builds it. A
// variable, so it is a constant even in an unoptimised build.
template <uint32_t S, size_t J>
constexpr int REPEAT_LANES = int((4 * J) / S | (4 * J + 1) / S << 2 | (4 * J + 2) / S << 4 |
                                 (4 * J + 3) / S << 6);

// Four source pixels become S groups of four output pixels, one shuffle each.
template <uint32_t S, size_t... J>
void widen_four(const uint32_t* source, uint32_t* out, std::index_sequence<J...>) {
  const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
  (_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * J),
                    _mm_shuffle_epi32(four, (REPEAT_LANES<S, J>))),
   ...);
}
#endif

// Widens one canvas row into `out_width` pixels, each source pixel written S
// times: four source pixels at a time where SSE2 is there, then one by one.
template <uint32_t S>
void widen_row(const uint32_t* source, uint32_t* out, uint32_t out_width) {
  if constexpr (S == 1) {
    std::memcpy(out, source, size_t(out_width) * sizeof(uint32_t));
    return;
  }
  const uint32_t whole = out_width / S;  // source pixels whose block fits whole
  uint32_t x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= whole; x += 4)
    widen_four<S>(source + x, out + size_t(x) * S, std::make_index_sequence<S>{});
#endif
  for (; x < whole; ++x)
    for (uint32_t k = 0; k < S; ++k) out[x * S + k] = source[x];
  // A target that cuts the last block short.
  for (uint32_t i = whole * S; i < out_width; ++i) out[i] = source[i / S];
}

// Each canvas row of the box is widened once into the first row of its
// blocks; the other S - 1 rows are copies of that row, still warm in the cache.
template <uint32_t S>
void copy_rows(const Canvas& canvas, const PixelBox& box, const PixelTarget& target,
               uint32_t out_width, uint32_t out_height) {
  const size_t row_bytes = size_t(out_width) * sizeof(uint32_t);
  uint32_t y = 0;
  for (uint32_t row = box.top; y < out_height; ++row) {
    uint32_t* first = target_row(target, y++);
    widen_row<S>(canvas.pixels.data() + size_t(row) * canvas.width + box.left, first, out_width);
    for (uint32_t k = 1; k < S && y < out_height; ++k)
      std::memcpy(target_row(target, y++), first, row_bytes);
  }
}

// The loop for each scale, chosen once per copy.
static_assert(MAX_PICTURE_SCALE == 8, "one loop per scale");
using CopyRows = void (*)(const Canvas&, const PixelBox&, const PixelTarget&, uint32_t, uint32_t);
constexpr CopyRows COPY_ROWS[MAX_PICTURE_SCALE + 1] = {
    nullptr,      copy_rows<1>, copy_rows<2>, copy_rows<3>, copy_rows<4>,
    copy_rows<5>, copy_rows<6>, copy_rows<7>, copy_rows<8>};

constexpr uint32_t BLACK = 0x000000;

void paint_black(uint32_t* row, uint32_t from, uint32_t to) {
  if (from < to) std::fill(row + from, row + to, BLACK);
}

// The first and one past the last pixel at which two rows of `width` differ:
// a chunk of pixels at a time, where memcmp is quick, then pixel by pixel.
constexpr uint32_t SCAN_CHUNK = 16;

std::pair<uint32_t, uint32_t> differing_span(const uint32_t* a, const uint32_t* b, uint32_t width) {
  constexpr size_t chunk_bytes = SCAN_CHUNK * sizeof(uint32_t);
  uint32_t first = 0;
  while (first + SCAN_CHUNK <= width && std::memcmp(a + first, b + first, chunk_bytes) == 0)
    first += SCAN_CHUNK;
  while (first < width && a[first] == b[first]) ++first;
  uint32_t end = width;
  while (end >= first + SCAN_CHUNK &&
         std::memcmp(a + end - SCAN_CHUNK, b + end - SCAN_CHUNK, chunk_bytes) == 0)
    end -= SCAN_CHUNK;
  while (end > first && a[end - 1] == b[end - 1]) --end;
  return {first, end};
}

}  // namespace

uint8_t fit_scale(int32_t desktop_width, int32_t desktop_height, uint32_t canvas_width,
                  uint32_t canvas_height) {
  uint8_t scale = 1;
  while (scale < MAX_SCALE && fits(int64_t(canvas_width) * (scale + 1), desktop_width) &&
         fits(int64_t(canvas_height) * (scale + 1), desktop_height))
    ++scale;
  return scale;
}

Placement place_picture(int32_t surface_width, int32_t surface_height, uint32_t canvas_width,
                        uint32_t canvas_height) {
  if (canvas_width == 0 || canvas_height == 0) return {};
  const int64_t width = std::max(surface_width, 0);
  const int64_t height = std::max(surface_height, 0);
  const int64_t fit = std::min(width / canvas_width, height / canvas_height);
  Placement placement;
  placement.scale = uint8_t(std::clamp<int64_t>(fit, 1, MAX_PICTURE_SCALE));
  placement.x = int32_t(std::max<int64_t>(0, (width - int64_t(canvas_width) * placement.scale) / 2));
  placement.y =
      int32_t(std::max<int64_t>(0, (height - int64_t(canvas_height) * placement.scale) / 2));
  return placement;
}

PixelTarget sub_target(const PixelTarget& target, uint32_t x, uint32_t y) {
  if (target.pixels == nullptr || x >= target.width || y >= target.height) return {};
  return {target_row(target, y) + x, target.width - x, target.height - y, target.pitch};
}

void paint_bars(const PixelTarget& target, const Placement& placement, uint32_t canvas_width,
                uint32_t canvas_height) {
  if (target.pixels == nullptr) return;
  const auto left = std::min(uint32_t(placement.x), target.width);
  const auto top = std::min(uint32_t(placement.y), target.height);
  const uint32_t right = left + std::min(canvas_width * placement.scale, target.width - left);
  const uint32_t bottom = top + std::min(canvas_height * placement.scale, target.height - top);
  for (uint32_t y = 0; y < target.height; ++y) {
    uint32_t* row = target_row(target, y);
    if (y < top || y >= bottom) {
      paint_black(row, 0, target.width);
    } else {
      paint_black(row, 0, left);
      paint_black(row, right, target.width);
    }
  }
}

PixelBox pixel_box(const Rect& r) {
  const auto at = [](int64_t v) { return uint32_t(std::max<int64_t>(v, 0)); };
  return {at(r.x), at(r.y), at(int64_t(r.x) + r.w), at(int64_t(r.y) + r.h)};
}

PixelBox take_changes(const PixelTarget& shown, const Canvas& canvas, const PixelBox& within) {
  if (shown.pixels == nullptr) return {};
  const uint32_t right = std::min({canvas.width, shown.width, within.right});
  const uint32_t bottom = std::min({canvas.height, shown.height, within.bottom});
  const uint32_t left = within.left;
  if (left >= right || within.top >= bottom) return {};
  const uint32_t width = right - left;
  PixelBox box{right, bottom, 0, 0};
  const size_t row_bytes = size_t(width) * sizeof(uint32_t);
  for (uint32_t y = within.top; y < bottom; ++y) {
    const uint32_t* now = canvas.pixels.data() + size_t(y) * canvas.width + left;
    uint32_t* before = target_row(shown, y) + left;
    if (std::memcmp(now, before, row_bytes) == 0) continue;
    const auto [first, end] = differing_span(now, before, width);
    box = {std::min(box.left, left + first), std::min(box.top, y), std::max(box.right, left + end),
           y + 1};
    std::memcpy(before + first, now + first, size_t(end - first) * sizeof(uint32_t));
  }
  return box.empty() ? PixelBox{} : box;
}

PixelBox update_picture(ShownPicture& shown, const Canvas& canvas, const PixelTarget& window,
                        const Placement& placement, bool repaint, const PixelBox& within) {
  const uint8_t scale = placement.scale;
  const PixelTarget picture = sub_target(window, uint32_t(placement.x), uint32_t(placement.y));
  if (scale == 1 && !repaint) return take_changes(picture, canvas, within);
  if (scale > 1 && !repaint && shown.copy.size() == canvas.pixels.size()) {
    const PixelBox box = take_changes(
        {shown.copy.data(), canvas.width, canvas.height, canvas.width * sizeof(uint32_t)}, canvas,
        within);
    if (!box.empty())
      copy_scaled(canvas, box, scale, sub_target(picture, box.left * scale, box.top * scale));
    return box;
  }
  paint_bars(window, placement, canvas.width, canvas.height);
  copy_scaled(canvas, scale, picture);
  if (scale > 1) shown.copy = canvas.pixels;
  return {0, 0, canvas.width, canvas.height};
}

void copy_scaled(const Canvas& canvas, uint8_t scale, const PixelTarget& target) {
  copy_scaled(canvas, PixelBox{0, 0, canvas.width, canvas.height}, scale, target);
}

void copy_scaled(const Canvas& canvas, const PixelBox& box, uint8_t scale,
                 const PixelTarget& target) {
  if (scale < 1 || scale > MAX_PICTURE_SCALE || target.pixels == nullptr) return;
  const PixelBox cut{box.left, box.top, std::min(box.right, canvas.width),
                     std::min(box.bottom, canvas.height)};
  if (cut.empty()) return;
  const uint32_t out_width = std::min((cut.right - cut.left) * scale, target.width);
  const uint32_t out_height = std::min((cut.bottom - cut.top) * scale, target.height);
  if (out_width == 0 || out_height == 0) return;
  COPY_ROWS[scale](canvas, cut, target, out_width, out_height);
}
