// Loading the delivered paintings: acceptance, the prepared sizes and cuts, the prop atlas.
#include <gtest/gtest.h>

#include "desk_gfx/pictures.h"
#include "fixtures.h"
#include "sim/content.h"

namespace {

constexpr Rgba GREY{100, 100, 100, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba BLACK{0, 0, 0, 255};

// Bitwise CRC-32 with the reflected polynomial that PNG chunks use: start from all ones, and
// finish by complementing. `0u - (crc & 1u)` is all ones when the low bit is set and zero
// otherwise, so the polynomial is XORed in only on a set bit, with no branch.
uint32_t crc32_of(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A valid PNG whose header claims another size, with the header's checksum fixed.
std::string with_claimed_size(std::string png, uint32_t width, uint32_t height) {
  // Writes `value` big-endian, most significant byte first, as PNG stores its integers.
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = char(value >> (24 - 8 * i));
  };
  put32(16, width);  // signature 8, length 4, "IHDR" 4
  put32(20, height);
  // A chunk's CRC covers its type and data but not its length. For IHDR that is the 4-byte type at
  // offset 12 plus 13 data bytes, so 17 bytes, and the CRC sits right after them at 12 + 17 = 29.
  put32(29, crc32_of(reinterpret_cast<const uint8_t*>(png.data()) + 12, 17));
  return png;
}

// Wraps the caller's `scales` JSON in an object beside an unrelated `meta` member, so each test
// only varies the scales part.
std::string atlas_description(const std::string& scales) {
  return R"({"meta": {"app": "x"}, "scales": )" + scales + "}";
}

// A 400 x 200 grey atlas whose "medieval" cell (220, 120, 60 x 60) holds a red
// square, with a green line hugging the cell on every side: a cut one pixel off
// would carry green into the prop's border.
Picture painted_atlas() {
  Picture atlas = solid(400, 200, GREY);
  // Paint spans are end-exclusive, so green covers 219..280. Grey painted over 220..279 then
  // leaves only a one-pixel green ring just outside the 60 x 60 cell.
  paint(atlas, 219, 119, 281, 181, {0, 255, 0, 255});
  paint(atlas, 220, 120, 280, 180, GREY);
  // A 30 x 30 red square centred in the cell, leaving a 15-pixel grey margin on each side that the
  // keying can clear.
  paint(atlas, 235, 135, 265, 165, {220, 40, 40, 255});
  return atlas;
}

}  // namespace

TEST(LoadPictures, NothingDeliveredRecordsEveryLookupAsMissing) {
  DeliveryFolder folder;
  // An empty delivery folder, so every lookup `load_pictures` makes finds nothing.
  DeliveryReport report = open_delivery(folder.path());
  const PictureSet set = load_pictures(report);
  EXPECT_FALSE(set.stage_backdrop || set.fennick_poses[0] || set.fennick_head || set.ghost ||
               set.embers || set.smoke);
  std::vector<std::string> names;
  for (const DeliveryEntry& entry : report.entries) {
    names.push_back(entry.name);
    EXPECT_EQ(entry.state, "missing");
  }
  // The entries follow the order in which `load_pictures` looks the paintings up, which this
  // expectation pins down.
  EXPECT_EQ(names, (std::vector<std::string>{"m-stage", "m-fennick", "m-ghost", "m-embers",
                                             "m-smoke", "m-props"}));
  EXPECT_EQ(report.problems[0], "m-stage: no png delivered");
}

TEST(LoadPictures, BrokenPngsAreProblemsNotPictures) {
  DeliveryFolder folder;
  const std::string good = png_bytes(solid(100, 100, WHITE));
  // The first half of a real PNG, so the signature is valid but the data ends early.
  folder.deliver("m-stage", ".png", std::string_view(good).substr(0, good.size() / 2));
  // A well-formed header with a correct checksum that claims 60000 x 60000, so only the size test
  // can refuse it.
  folder.deliver("m-ghost", ".png", with_claimed_size(good, 60000, 60000));
  folder.deliver("m-embers", ".png", "not a png at all");
  DeliveryReport report = folder.open();
  const PictureSet set = load_pictures(report);
  EXPECT_FALSE(set.stage_backdrop || set.ghost || set.embers);
  ASSERT_GE(report.problems.size(), 3u);
  EXPECT_EQ(report.problems[0].rfind("m-stage: ", 0), 0u);
  EXPECT_EQ(report.problems[2].rfind("m-ghost: ", 0), 0u);   // [1] is the absent m-fennick
  EXPECT_EQ(report.problems[3].rfind("m-embers: ", 0), 0u);
  // None of the three decodes, so nothing counts as delivered.
  EXPECT_EQ(report.delivered_count, 0u);
}

TEST(LoadPictures, HugePicturesForSmallUsesAreRefusedUndecoded) {
  // Only the header is real: a picture that gets past the size check fails to
  // decode with the decoder's own message instead.
  struct Case {
    const char* name;
    uint32_t width, height;
    bool refused;
  };
  const Case cases[] = {
      {"m-stage", 64, 1'000'000, true}, {"m-smoke", 64, 1'000'000, true},
      {"m-props", 64, 1'000'000, true}, {"m-stage", 4096, 4096, false},
      {"m-ghost", 4096, 4096, false},   {"m-ghost", 4097, 4096, true},
      {"m-stage", 5000, 5000, false},   {"m-stage", 6000, 5000, true},  // 256 x 624 x 184 between
      // Counted by what the painting itself prepares: figures of 322 x 136 and
      // 352 x 149 make this one about 87 decoded pixels to each prepared.
      {"m-fennick", 9200, 1840, false}, {"m-fennick", 7200, 7200, true},
  };
  // The body really holds 64 x 64 pixels and only the header lies, so no test case decodes a large
  // picture.
  const std::string small = png_bytes(solid(64, 64, WHITE));
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    SCOPED_TRACE(std::string(c.name) + " " + size);
    DeliveryFolder folder;
    folder.deliver(c.name, ".png", with_claimed_size(small, c.width, c.height));
    DeliveryReport report = folder.open();
    // Called only for its effect on the report; the returned set is not inspected.
    load_pictures(report);
    // Refused or not, the decode fails against the claimed size, so nothing is ever delivered.
    EXPECT_EQ(report.delivered_count, 0u);
    const std::string refusal =
        std::string(c.name) + ": picture of " + size + " pixels is too large for its use";
    // The bool converts to 0 or 1, so the refusal must appear exactly once or not at all. For the
    // stage, 624 x 184 = 114,816 prepared pixels, times 256 is 29,392,896. That lies between
    // 25,000,000, which passes, and 30,000,000, which is refused.
    EXPECT_EQ(std::count(report.problems.begin(), report.problems.end(), refusal), c.refused);
  }
}

TEST(LoadPictures, AcceptanceSizesStatesAndTheSmokeException) {
  struct Case {
    const char* name;
    uint32_t width, height;
    const char* state;
    bool used;
  };
  // Both sides must reach 64 for the stage. The smoke needs only its width, and it is used even as
  // a 64 x 1 placeholder. A stage marked placeholder is dropped, while one marked draft is used.
  const Case cases[] = {
      {"m-stage", 63, 500, "", false},       {"m-stage", 500, 63, "", false},
      {"m-stage", 64, 64, "", true},         {"m-stage", 640, 640, "placeholder", false},
      {"m-stage", 640, 640, "draft", true},  {"m-smoke", 63, 500, "", false},
      {"m-smoke", 64, 10, "", true},         {"m-smoke", 64, 1, "placeholder", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height) + " " + c.state);
    DeliveryFolder folder;
    folder.deliver(c.name, solid(c.width, c.height, WHITE), c.state);
    DeliveryReport report = folder.open();
    const PictureSet set = load_pictures(report);
    const std::optional<Picture>& picture =
        std::string_view(c.name) == "m-stage" ? set.stage_backdrop : set.smoke;
    EXPECT_EQ(picture.has_value(), c.used);
    EXPECT_EQ(report.delivered_count, 1u);  // decoded is delivered, used or not
    if (picture) {
      const bool stage = std::string_view(c.name) == "m-stage";
      // Whatever size arrives, the prepared pictures are always 624 x 184 for the stage and 220 x
      // 270 for the smoke.
      EXPECT_EQ(picture->width, stage ? 624u : 220u);
      EXPECT_EQ(picture->height, stage ? 184u : 270u);
    }
  }
}

TEST(LoadPictures, StageBackdropIsCutFromTheMiddle) {
  // Only the cut region (200, 100) to (820, 290) is white; a cut off by a pixel shows black.
  Picture stage = solid(1000, 500, BLACK);
  // Paint spans are end-exclusive: a 620 x 190 white block in a 1000 x 500 black picture.
  paint(stage, 200, 100, 820, 290, WHITE);
  DeliveryFolder folder;
  folder.deliver("m-stage", stage);
  DeliveryReport report = folder.open();
  const PictureSet set = load_pictures(report);
  ASSERT_TRUE(set.stage_backdrop);
  for (uint32_t y = 0; y < 184; ++y) {
    for (uint32_t x = 0; x < 624; ++x) {
      // Every pixel must equal one recoloured value. Black carried in from outside the cut would
      // darken the edge pixels and fail here.
      ASSERT_EQ(at(*set.stage_backdrop, x, y), (Rgba{126, 107, 83, 255})) << x << "," << y;
    }
  }
}

TEST(LoadPictures, MagicianSizesAndCutAways) {
  DeliveryFolder folder;
  // Plain white, so every painted pixel is opaque and only the cut-aways show as transparent.
  folder.deliver("m-fennick", solid(720, 720, WHITE));
  DeliveryReport report = folder.open();
  const PictureSet set = load_pictures(report);
  const auto size_of = [](const std::optional<Picture>& p) {
    return p ? std::make_pair(p->width, p->height) : std::make_pair(0u, 0u);
  };
  EXPECT_EQ(size_of(set.fennick_poses[FENNICK_UPRIGHT]), std::make_pair(54u, 136u));
  EXPECT_EQ(size_of(set.fennick_poses[FENNICK_TILTED]), std::make_pair(54u, 136u));
  EXPECT_EQ(size_of(set.fennick_poses[FENNICK_TALL]), std::make_pair(59u, 149u));
  EXPECT_EQ(size_of(set.fennick_shade), std::make_pair(54u, 136u));
  EXPECT_EQ(size_of(set.fennick_head), std::make_pair(22u, 12u));  // 110 x 64 at 136 / 680
  const Picture& upright = *set.fennick_poses[FENNICK_UPRIGHT];
  const Picture& tilted = *set.fennick_poses[FENNICK_TILTED];
  // The stand, bottom right of the base crop, is gone; the rest of the bottom row stays.
  EXPECT_EQ(at(upright, 53, 135).a, 0);
  EXPECT_EQ(at(upright, 5, 135).a, 255);
  // The tilted pose has no head; the upright one does.
  EXPECT_EQ(at(tilted, 30, 2).a, 0);
  EXPECT_EQ(at(upright, 30, 2).a, 255);
  // Turned about the bottom centre: the top left corner swings in from outside.
  EXPECT_EQ(at(tilted, 0, 0).a, 0);
  EXPECT_EQ(at(tilted, 27, 120).a, 255);
}

TEST(LoadPictures, MagicianOfImpossibleProportionsIsNotPrepared) {
  DeliveryFolder folder;
  // This width and height leave a base crop with no rows, so preparation stops before producing
  // any pose, shade or head.
  folder.deliver("m-fennick", solid(7200, 64, WHITE));  // a base crop 2700 x 0
  DeliveryReport report = folder.open();
  const PictureSet set = load_pictures(report);
  EXPECT_FALSE(set.fennick_poses[0] || set.fennick_shade || set.fennick_head);
}

TEST(LoadPictures, SmokeIsTurnedUpsideDown) {
  // Red over the top half and blue over the bottom half.
  Picture smoke = solid(100, 100, {200, 0, 0, 255});
  paint(smoke, 0, 50, 100, 100, {0, 0, 200, 255});
  DeliveryFolder folder;
  folder.deliver("m-smoke", smoke);
  DeliveryReport report = folder.open();
  const PictureSet set = load_pictures(report);
  ASSERT_TRUE(set.smoke);
  // Column 110 is the middle of the 220-pixel smoke. After the turn, the top row shows the blue
  // half and the last row (269) shows the red one.
  EXPECT_GT(at(*set.smoke, 110, 0).b, at(*set.smoke, 110, 0).r);
  EXPECT_GT(at(*set.smoke, 110, 269).r, at(*set.smoke, 110, 269).b);
}

TEST(PropAtlas, CellsRectFilterAndKeyedBackground) {
  // "farm" has a fifth, non-numeric rect entry and "dark" has a negative y. Neither yields a prop,
  // so only "medieval" does.
  const char* const frames = R"({
      "medieval": {"rect": [0, 0, 400, 200]},
      "farm": {"rect": [0, 0, 400, 200, "x"]},
      "dark": {"rect": [10, -20, 30, 40]}})";
  // The second scale is given both as array index 1 and as an object key "1". Both forms must give
  // the same props.
  for (const std::string& scales : {std::string("[{}, {\"frames\": ") + frames + "}]",
                                    std::string("{\"1\": {\"frames\": ") + frames + "}}"}) {
    SCOPED_TRACE(scales);
    DeliveryFolder folder;
    folder.deliver("m-props", painted_atlas());
    folder.deliver("m-props", ".json", atlas_description(scales));
    DeliveryReport report = folder.open();
    const PictureSet set = load_pictures(report);
    // The picture and its description both count as delivered.
    EXPECT_EQ(report.delivered_count, 2u);

    const uint8_t candle = prop_by_key("candle"), milk = prop_by_key("milk"), key = prop_by_key("key");
    ASSERT_EQ(candle, 7);
    EXPECT_EQ(milk, 16);
    EXPECT_EQ(key, 12);
    for (size_t slot = 0; slot < set.prop_pictures.size(); ++slot) {
      // Only the candle and milk slots receive a picture; every other slot, the key's included,
      // stays empty.
      EXPECT_EQ(set.prop_pictures[slot].has_value(), slot == candle || slot == milk) << slot;
    }
    const Picture& prop = *set.prop_pictures[candle];
    // The 60 x 60 cell is prepared at 48 x 48.
    ASSERT_EQ(prop.width, 48u);
    ASSERT_EQ(prop.height, 48u);
    for (uint32_t i = 0; i < 48; ++i) {
      EXPECT_EQ(at(prop, i, 0).a, 0) << i;   // no green: the cut is exact
      EXPECT_EQ(at(prop, i, 47).a, 0) << i;
      // The left and right columns are checked as well as the top and bottom rows.
      EXPECT_EQ(at(prop, 0, i).a, 0) << i;
      EXPECT_EQ(at(prop, 47, i).a, 0) << i;
    }
    // The painted square keeps its alpha, recoloured (saturation 0.85, brightness 0.95).
    const Rgba centre = at(prop, 24, 24);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 80);
  }
}

TEST(PropAtlas, UnusableDescriptionsLeaveEverySlotEmpty) {
  const std::vector<std::pair<const char*, std::string>> descriptions = {
      {"not JSON", "{\"scales\": ["},
      {"no second scale", atlas_description(R"([{"frames": {"medieval": {"rect": [0, 0, 400, 200]}}}])")},
      {"frames not an object", atlas_description(R"([{}, {"frames": [1, 2]}])")},
      {"three numbers", atlas_description(R"([{}, {"frames": {"medieval": {"rect": [0, 0, 400]}}}])")},
      {"five numbers", atlas_description(R"([{}, {"frames": {"medieval": {"rect": [0, 0, 400, 200, 1]}}}])")},
      {"frame not an object", atlas_description(R"([{}, {"frames": {"medieval": [0, 0, 400, 200]}}])")},
      {"cell too small", atlas_description(R"([{}, {"frames": {"medieval": {"rect": [0, 0, 400, 12]}}}])")},
      {"far outside", atlas_description(R"([{}, {"frames": {"medieval": {"rect": [99999999999999, 0, 400, 200]}}}])")},
  };
  for (const auto& [label, description] : descriptions) {
    SCOPED_TRACE(label);
    DeliveryFolder folder;
    folder.deliver("m-props", painted_atlas());
    folder.deliver("m-props", ".json", description);
    DeliveryReport report = folder.open();
    const PictureSet set = load_pictures(report);
    for (const auto& slot : set.prop_pictures) EXPECT_FALSE(slot.has_value());
    const bool parsed = std::string_view(label) != "not JSON";
    // A description that parses still counts as delivered even when no frame in it is usable. Only
    // the malformed JSON is left out of the count, and it adds a problem.
    EXPECT_EQ(report.delivered_count, parsed ? 2u : 1u);
    if (!parsed) {
      EXPECT_EQ(report.problems.back().rfind("m-props: ", 0), 0u);
    }
  }
  // The description is not even read when the atlas picture is a placeholder.
  DeliveryFolder folder;
  folder.deliver("m-props", painted_atlas(), "placeholder");
  DeliveryReport report = folder.open();
  load_pictures(report);
  // The last entry looked up is the PNG itself, so no lookup for the JSON was ever recorded.
  EXPECT_EQ(report.entries.back().name, "m-props");
  EXPECT_EQ(report.entries.back().path, "art/m-props.png");
}

TEST(LicenceNotice, ExactCaseSensitiveSuffixInData) {
  const std::vector<std::pair<const char*, bool>> names = {
      {"Rye_OFL.txt", true}, {"_OFL.txt", true}, {"rye_ofl.txt", false}, {"Rye_OFL.txt.bak", false}};
  for (const auto& [name, expected] : names) {
    DeliveryFolder folder;
    folder.write(std::string("data/") + name, "licence");
    EXPECT_EQ(find_licence_notice(folder.path()), expected) << name;
  }
  DeliveryFolder empty;
  EXPECT_FALSE(find_licence_notice(empty.path()));
  // A folder that does not exist gives false rather than an error.
  EXPECT_FALSE(find_licence_notice(empty.path() / "no-such-folder"));
}
