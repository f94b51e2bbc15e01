// Decoding delivered Ogg Vorbis files and loading the whole bank, with the
// substitutes and problem lines for what is missing or broken.
#include "sfx/bank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../desk_gfx/fixtures.h"
#include "fixtures.h"

namespace {

using sfx_test::as_text;
using sfx_test::encode_ogg;
using sfx_test::tone;

double rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (const float s : samples) sum += double(s) * s;
  return std::sqrt(sum / double(samples.size()));
}

// The float samples of 16-bit ones.
std::vector<float> as_floats(const std::vector<int16_t>& samples) {
  std::vector<float> out;
  for (const int16_t s : samples) out.push_back(float(s) / 32768.0f);
  return out;
}

TEST(DecodeOgg, DecodesToTheLengthEncoded) {
  const std::vector<float> source = tone(12345, 2, 44100);
  const std::vector<uint8_t> ogg = encode_ogg(source, 2, 44100);
  std::string error;
  std::optional<DecodedAudio> decoded = decode_ogg(ogg, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->rate, 44100u);
  EXPECT_EQ(decoded->channels, 2u);
  EXPECT_EQ(decoded->samples.size(), source.size());
  // One vector of just the sound's size: no room left over from growing it.
  EXPECT_EQ(decoded->samples.capacity(), source.size());
  EXPECT_NEAR(rms(as_floats(decoded->samples)), rms(source), 0.02);
  const std::vector<int16_t> as_decoded = decoded->samples;
  to_engine_rate(*decoded);
  EXPECT_EQ(decoded->samples, as_decoded);  // at the engine's rate already
}

TEST(DecodeOgg, MonoStaysMonoAndOtherRatesComeToTheEngineRate) {
  const std::vector<float> source = tone(11025, 1, 22050);
  std::string error;
  std::optional<DecodedAudio> decoded = decode_ogg(encode_ogg(source, 1, 22050), error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->samples.size(), 11025u);
  const std::vector<int16_t> file = decoded->samples;
  to_engine_rate(*decoded);
  EXPECT_EQ(decoded->rate, SAMPLE_RATE);
  EXPECT_EQ(decoded->channels, 1u);
  ASSERT_EQ(decoded->samples.size(), 22050u);
  EXPECT_EQ(decoded->samples[0], file[0]);
  EXPECT_EQ(decoded->samples[100], file[50]);  // every second frame is a source frame
  // Between two source frames, their mean, rounded.
  EXPECT_NEAR(decoded->samples[101], (file[50] + file[51]) / 2.0, 0.5);
}

// A good file followed by a second link (its own serial number) whose first
// header is spoilt where only the Vorbis decoder can tell. Opening such a
// chain as a seekable file leaked.
std::vector<uint8_t> chain_with_broken_second_link(const std::vector<uint8_t>& good) {
  constexpr size_t SERIAL_AT = 14;  // the serial number's low byte in a page header
  std::vector<uint8_t> chain = good;
  std::vector<uint8_t> second = good;
  sfx_test::rewrite_pages(second, [](ogg_page& page, size_t index) {
    page.header[SERIAL_AT] = 2;
    if (index == 0) page.body[1] ^= 0xFF;  // "vorbis" no longer
  });
  chain.insert(chain.end(), second.begin(), second.end());
  return chain;
}

TEST(DecodeOgg, BrokenFilesSayWhy) {
  const std::vector<uint8_t> good = encode_ogg(tone(4410, 2, 44100), 2, 44100);
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + 100);
  const std::vector<uint8_t> garbage(3000, 0x5A);
  for (const std::vector<uint8_t>& bytes :
       {truncated, garbage, std::vector<uint8_t>{}, chain_with_broken_second_link(good)}) {
    std::string error;
    EXPECT_FALSE(decode_ogg(bytes, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(LoadBank, NothingDeliveredMeansSubstitutesAndNoMusic) {
  DeliveryReport report = open_delivery(std::filesystem::path("/nonexistent/gantrybell"));
  const std::optional<SoundBank> bank = load_bank(report);
  ASSERT_TRUE(bank);
  for (size_t i = 0; i < BANK_SIZE; ++i) {
    const CatalogueEntry& entry = SOUND_BANK_ENTRIES[i];
    const std::optional<Sound>& sound = bank->sounds[i];
    if (entry.substitute == Substitute::None) {
      EXPECT_FALSE(sound) << entry.name;
      continue;
    }
    ASSERT_TRUE(sound) << entry.name;
    EXPECT_EQ(sound->name, entry.name);
    EXPECT_EQ(sound->samples, synthesise(entry.substitute)) << entry.name;
    EXPECT_FALSE(sound->from_file);
  }
  EXPECT_EQ(catalogue_sounds_in_bank(*bank), 34u);
  EXPECT_EQ(catalogue_sounds_from_files(*bank), 0u);
  EXPECT_EQ(report.entries.size(), BANK_SIZE);
  EXPECT_EQ(report.problems.front(), "m-crowd-murmur-0: no ogg delivered");
  EXPECT_EQ(report.problems.back(), "m-snd-crank: no ogg delivered");
}

TEST(LoadBank, DeliveredFilesDecodeAndBrokenOnesFallBack) {
  DeliveryFolder folder;
  const std::vector<uint8_t> ogg = encode_ogg(tone(8820, 2, 44100), 2, 44100);
  const std::vector<uint8_t> truncated(ogg.begin(), ogg.begin() + 200);
  folder.write("snd/pickup.ogg", as_text(ogg));
  folder.write("snd/title.ogg", as_text(ogg));
  folder.write("snd/crank.ogg", as_text(encode_ogg(tone(4410, 1, 44100), 1, 44100)));
  folder.write("snd/putback.ogg", "this is not a sound at all");
  folder.write("snd/gasp.ogg", as_text(truncated));
  folder.write(std::string(MANIFEST_NAME), R"({"requests": [
    {"id": "m-sfx-pickup", "files": ["snd/pickup.ogg"]},
    {"id": "m-mus-title", "files": ["snd/title.ogg"]},
    {"id": "m-snd-crank", "files": ["snd/crank.ogg"]},
    {"id": "m-sfx-putback", "files": ["snd/putback.ogg"]},
    {"id": "m-crowd-gasp-1", "files": ["snd/gasp.ogg"]},
    {"id": "m-mus-show", "files": ["../outside.ogg"]}
  ]})");
  DeliveryReport report = open_delivery(folder.path());
  const std::optional<SoundBank> bank = load_bank(report);
  ASSERT_TRUE(bank);

  const Sound* pickup = find_sound(*bank, effect_sound(EffectKind::Pickup));
  ASSERT_TRUE(pickup);
  EXPECT_TRUE(pickup->from_file);
  EXPECT_EQ(pickup->frames(), 8820u);
  EXPECT_EQ(pickup->channels, 2u);
  EXPECT_EQ(pickup->pcm.size(), 2u * 8820);  // kept as 16-bit samples, and only so
  EXPECT_TRUE(pickup->samples.empty());
  ASSERT_TRUE(find_sound(*bank, music_sound(MusicTrack::Title)));
  EXPECT_FALSE(find_sound(*bank, music_sound(MusicTrack::Show)));
  const Sound* crank = find_sound(*bank, CRANK_SOUND);
  ASSERT_TRUE(crank);
  EXPECT_EQ(crank->channels, 1u);  // a mono file stays mono
  EXPECT_EQ(crank->pcm.size(), 4410u);

  // Broken files fall back to their substitutes, each with its line in the report.
  const Sound* putback = find_sound(*bank, effect_sound(EffectKind::Putback));
  ASSERT_TRUE(putback);
  EXPECT_FALSE(putback->from_file);
  EXPECT_EQ(putback->samples, synthesise(Substitute::Click));
  const Sound* gasp = find_sound(*bank, crowd_sound(1, uint8_t(Reaction::Gasp)));
  ASSERT_TRUE(gasp);
  EXPECT_EQ(gasp->samples, synthesise(Substitute::Chime));
  const auto has_problem = [&](std::string_view prefix) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
  };
  EXPECT_TRUE(has_problem("m-sfx-putback: not an Ogg Vorbis file"));
  EXPECT_TRUE(has_problem("m-crowd-gasp-1: "));
  EXPECT_TRUE(has_problem("../outside.ogg: path must stay inside the game folder"));
  EXPECT_FALSE(has_problem("m-sfx-pickup"));

  EXPECT_EQ(catalogue_sounds_in_bank(*bank), 35u);    // the substitutes and the title track
  EXPECT_EQ(catalogue_sounds_from_files(*bank), 2u);  // pickup and title
  EXPECT_EQ(bank_sounds_from_files(*bank), 3u);       // and the crank
  EXPECT_EQ(report.delivered_count, 3u);
}

TEST(LoadBank, GivesUpWhenAskedToStop) {
  DeliveryReport report = open_delivery(std::filesystem::path("/nonexistent/gantrybell"));
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(load_bank(report, stop.get_token()));
}

}  // namespace
