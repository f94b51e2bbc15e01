// The delivered paintings as the game meets them: prepared by load_pictures
// from the game folder next to the program. Skipped until
// scripts/build_delivery.sh has put pictures there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desk_gfx/pictures.h"
#include "fixtures.h"
#include "sim/content.h"

namespace {

struct Delivered {
  PictureSet pictures;
  std::vector<std::string> problems;
};

const Delivered& delivered() {
  static const Delivered loaded = [] {
    DeliveryReport report = open_delivery(GANTRYBELL_GAME_FOLDER);
    Delivered d;
    d.pictures = load_pictures(report);
    d.problems = report.problems;
    return d;
  }();
  return loaded;
}

std::pair<uint32_t, uint32_t> size_of(const std::optional<Picture>& picture) {
  return picture ? std::make_pair(picture->width, picture->height) : std::make_pair(0u, 0u);
}

bool column_clear(const Picture& picture, uint32_t x) {
  for (uint32_t y = 0; y < picture.height; ++y) {
    if (at(picture, x, y).a != 0) return false;
  }
  return true;
}

class DeliveredPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool present = find_file(open_delivery(GANTRYBELL_GAME_FOLDER), "m-stage", ".png")
                                    .has_value();
    if (!present) {
      GTEST_SKIP() << "no pictures delivered next to the program: run scripts/build_delivery.sh";
    }
  }
};

}  // namespace

TEST_F(DeliveredPictures, AllTwelvePreparedAtTheirSizes) {
  const PictureSet& set = delivered().pictures;
  EXPECT_EQ(delivered().problems, std::vector<std::string>{});
  using Size = std::pair<uint32_t, uint32_t>;
  const std::vector<std::pair<const char*, std::pair<Size, Size>>> sizes = {
      {"backdrop", {size_of(set.stage_backdrop), {624, 184}}},
      {"upright", {size_of(set.fennick_poses[FENNICK_UPRIGHT]), {54, 136}}},
      {"tilted", {size_of(set.fennick_poses[FENNICK_TILTED]), {54, 136}}},
      {"tall", {size_of(set.fennick_poses[FENNICK_TALL]), {59, 149}}},
      {"shade", {size_of(set.fennick_shade), {54, 136}}},
      {"head", {size_of(set.fennick_head), {22, 12}}},
      {"ghost", {size_of(set.ghost), {56, 135}}},
      {"embers", {size_of(set.embers), {300, 250}}},
      {"smoke", {size_of(set.smoke), {220, 270}}},
      {"key", {size_of(set.prop_pictures[prop_by_key("key")]), {48, 48}}},
      {"milk", {size_of(set.prop_pictures[prop_by_key("milk")]), {48, 48}}},
      {"candle", {size_of(set.prop_pictures[prop_by_key("candle")]), {48, 48}}},
  };
  for (const auto& [name, pair] : sizes) EXPECT_EQ(pair.first, pair.second) << name;
}

TEST_F(DeliveredPictures, PaintedToTheirCuts) {
  const PictureSet& set = delivered().pictures;
  // The head and hat lie wholly inside the piece lifted off as the floating
  // head, and nothing of them is left on the headless tilted figure's top rows.
  ASSERT_TRUE(set.fennick_head && set.fennick_poses[FENNICK_TILTED]);
  const Picture& head = *set.fennick_head;
  EXPECT_TRUE(column_clear(head, 0));
  EXPECT_TRUE(column_clear(head, head.width - 1));
  EXPECT_GT(at(head, head.width / 2 + 2, head.height / 2).a, 200);  // his face, opaque
  const Picture& tilted = *set.fennick_poses[FENNICK_TILTED];
  for (uint32_t y = 0; y < 12; ++y) {
    for (uint32_t x = 0; x < 40; ++x) EXPECT_EQ(at(tilted, x, y).a, 0) << x << "," << y;
  }
  // Each atlas prop stands on a ground the game keys out whole.
  for (const char* prop : {"key", "milk", "candle"}) {
    const std::optional<Picture>& picture = set.prop_pictures[prop_by_key(prop)];
    ASSERT_TRUE(picture) << prop;
    for (const auto& [x, y] : {std::pair{0u, 0u}, {47u, 0u}, {0u, 47u}, {47u, 47u}}) {
      EXPECT_EQ(at(*picture, x, y).a, 0) << prop << " " << x << "," << y;
    }
    uint32_t opaque = 0;
    for (size_t i = 3; i < picture->rgba.size(); i += 4) opaque += picture->rgba[i] == 255;
    EXPECT_GT(opaque, 48u * 48u / 6) << prop;
  }
}
