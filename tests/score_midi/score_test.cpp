// The score reader and MIDI writer behind the game's music: timing, voices,
// the mistakes it must name by line, and the bytes the synthesiser reads.
#include "tools/score_midi/score.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tools/score_midi/midi_file.h"

namespace {

// A parse error is reported as a test failure and an empty Score is returned, so the test reaches
// its size assertions instead of reading a Score that is not there.
Score parsed(const std::string& text) {
  auto result = parse_score(text);
  if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  return std::get_if<Score>(&result) ? std::get<Score>(result) : Score{};
}

// Returns "(parsed)" when parsing succeeds, a text that contains none of the expected messages, so
// the substring check then fails.
std::string error_of(const std::string& text) {
  auto result = parse_score(text);
  return std::get_if<std::string>(&result) ? std::get<std::string>(result) : "(parsed)";
}

// At 120 quarters a minute in 2/4, a bar is four eighths and lasts one second, and a note with no
// length lasts one eighth.
constexpr const char* HEADER =
    "tempo 120\n"
    "meter 2/4\n"
    "unit 1/8\n";

// The length of a note written without a length under HEADER.
constexpr uint32_t EIGHTH = TICKS_PER_QUARTER / 2;

// In bar one, C4 lasts one eighth, E4 and G4 half an eighth each, the rest one eighth, and then
// comes the accented short C5, so C5 starts at 0 + 1 + 1/2 + 1/2 + 1 = 3 eighths. Bar two is a
// loud chord of four eighths. Six notes a pass times two passes makes twelve, and sixteen eighths
// are eight quarters, four seconds at 120. The # starts a comment.
TEST(Score, PlacesNotesChordsAndRestsInTicks) {
  const Score score = parsed(std::string(HEADER) +
                             "voice a program 3 velocity 70\n"
                             "section s\n"
                             "a | C4 E4:1/2 G4:1/2 r >C5' | f C4+E4:4 |  # a comment\n"
                             "play s s\n");
  ASSERT_EQ(score.voices.size(), 1u);
  const std::vector<Note>& notes = score.voices[0].notes;
  ASSERT_EQ(notes.size(), 12u);
  // A plain note lets go a little early; a short one plays half its length.
  EXPECT_EQ(notes[0].start, 0u);
  EXPECT_EQ(notes[0].key, 60);
  EXPECT_EQ(notes[0].length, EIGHTH - 12);
  EXPECT_EQ(notes[0].velocity, 70);
  EXPECT_EQ(notes[1].start, EIGHTH);
  EXPECT_EQ(notes[1].length, EIGHTH / 2 - 12);
  EXPECT_EQ(notes[3].start, 3 * EIGHTH);  // after the rest
  EXPECT_EQ(notes[3].key, 72);
  EXPECT_EQ(notes[3].length, EIGHTH / 2);
  EXPECT_EQ(notes[3].velocity, 86);  // accented
  // The chord, loud, on the second bar; then the section again.
  EXPECT_EQ(notes[4].start, 4 * EIGHTH);
  EXPECT_EQ(notes[5].start, 4 * EIGHTH);
  EXPECT_EQ(notes[5].key, 64);
  EXPECT_EQ(notes[5].velocity, 96);
  EXPECT_EQ(notes[6].start, 8 * EIGHTH);
  EXPECT_EQ(notes[6].velocity, 70);  // loudness starts afresh with each section
  EXPECT_EQ(score.length_ticks, 16 * EIGHTH);
  EXPECT_DOUBLE_EQ(score.length_seconds, 4.0);
}

// C4:4~ tied into C4:2 makes one note of six eighths. Four F#4 sixteenths follow at 6, 6.5, 7 and
// 7.5 eighths. The line starting with | continues voice a, so Bb3 opens the third bar at eight
// eighths, six notes in all.
TEST(Score, TiesRepeatsAndContinuedLinesMakeOneLine) {
  const Score score = parsed(std::string(HEADER) +
                             "voice a\n"
                             "section s\n"
                             "a | C4:4~ | C4:2 F#4:1/2*4 |\n"
                             "  | Bb3:4 |\n"
                             "play s\n");
  const std::vector<Note>& notes = score.voices[0].notes;
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[0].length, 6 * EIGHTH - 12);  // tied over the bar line
  EXPECT_EQ(notes[1].key, 66);                  // F#4, not a comment
  EXPECT_EQ(notes[1].start, 6 * EIGHTH);
  EXPECT_EQ(notes[4].start, 8 * EIGHTH - EIGHTH / 2);
  EXPECT_EQ(notes[5].key, 58);
  EXPECT_EQ(notes[5].start, 8 * EIGHTH);
}

// Each played section keeps its own tempo and meter: a fast bar of four eighths at 120 (1 s), a
// slow 3/8 bar of three eighths at 60 (1.5 s), then the fast bar again. That gives three tempo
// entries, the second at 4 eighths and the third at 4 + 3 = 7.
TEST(Score, TempoChangesTimeTheSections) {
  const Score score = parsed(std::string(HEADER) +
                             "voice a\n"
                             "section fast\n"
                             "a | C4:4 |\n"
                             "section slow tempo 60 meter 3/8\n"
                             "a | C4:3 |\n"
                             "play fast slow fast\n");
  ASSERT_EQ(score.tempi.size(), 3u);
  EXPECT_EQ(score.tempi[1].tick, 4 * EIGHTH);
  EXPECT_EQ(score.tempi[1].quarters_per_minute, 60.0);
  EXPECT_EQ(score.tempi[2].tick, 7 * EIGHTH);
  EXPECT_DOUBLE_EQ(score.length_seconds, 1.0 + 1.5 + 1.0);
}

// Ten plain voices, v0 to v9, come before the kit. v8 takes channel 8 but v9 takes 10, skipping
// the one between them, and the kit gets DRUM_CHANNEL. Drum names give keys: kick is 36, and k42
// is key 42 as written.
TEST(Score, DrumsTakeChannelTenAndTheOthersSkipIt) {
  std::string voices;
  for (int i = 0; i < 10; ++i) voices += "voice v" + std::to_string(i) + "\n";
  const Score score = parsed(std::string(HEADER) + voices +
                             "voice kit drums\n"
                             "section s\n"
                             "kit | kick snare k42 crash |\n"
                             "play s\n");
  EXPECT_EQ(score.voices[8].channel, 8);
  EXPECT_EQ(score.voices[9].channel, 10);
  EXPECT_EQ(score.voices[10].channel, DRUM_CHANNEL);
  ASSERT_EQ(score.voices[10].notes.size(), 4u);
  EXPECT_EQ(score.voices[10].notes[0].key, 36);
  EXPECT_EQ(score.voices[10].notes[2].key, 42);
}

// The bend list starts at 0 on tick 0 and reaches -8192, the lowest 14-bit bend value, in its
// next-to-last entry. It returns to 0 where D4 starts, two eighths in.
TEST(Score, AFallBendsDownTwoSemitonesAndStraightensForTheNextNote) {
  const Score score = parsed(std::string(HEADER) +
                             "voice a\n"
                             "section s\n"
                             "a | C4:2@fall D4:2 |\n"
                             "play s\n");
  const std::vector<PitchBend>& bends = score.voices[0].bends;
  ASSERT_GE(bends.size(), 3u);
  EXPECT_EQ(bends.front().tick, 0u);
  EXPECT_EQ(bends.front().value, 0);
  EXPECT_EQ(bends[bends.size() - 2].value, -8192);
  EXPECT_EQ(bends.back().tick, 2 * EIGHTH);
  EXPECT_EQ(bends.back().value, 0);
}

TEST(Score, MistakesAreNamedWithTheirLine) {
  const std::string voice = std::string(HEADER) + "voice a\nvoice b\nsection s\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {voice + "a | C4 D4 E4 |\nplay s\n", "line 7: a bar of a lasts 720 ticks, the meter 960"},
      {voice + "a | C4 H4 E4 F4 |\nplay s\n", "line 7: not a note (C4, F#3, Bb5, ...): H4"},
      {voice + "a | C4:2~ D4:2 |\nplay s\n", "line 7: a tie must go on to the same notes: D4:2"},
      {voice + "a | C4:4 |\nb | C4:4 | D4:4 |\nplay s\n", "line 6: the voices of section s"},
      {voice + "a | C4:4 |\nplay s t\n", "line 8: no section t"},
      {voice + "c | C4:4 |\nplay s\n", "line 7: no voice, section or setting c"},
      {voice + "a | C4:3/7 r:1/2 |\nplay s\n", "line 7: length C4:3/7 is not a whole number"},
      {voice + "a | C4:4 |\n", "the score plays nothing"},
      {voice + "a | snare:4 |\nplay s\n", "line 7: not a note"},
      {std::string(HEADER) + "voice a program 200\n", "line 4: program takes a number"},
  };
  // Only a substring of the message is checked, so more detail may surround it.
  for (const auto& c : cases) {
    const std::string error = error_of(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << error << "\n---\n" << c.text;
  }
}

// The events of a track as (delta, bytes) pairs, read back from the file.
struct Track {
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events;
};

// Skips the 14-byte header chunk and walks each following chunk by its 4-byte big-endian length,
// without checking chunk names. Within a track, each event starts with a variable-length delta of
// seven bits a byte, where a set high bit means more bytes follow. A meta event is then taken as
// FF, type, one length byte and data, a program change as two bytes, and anything else as three.
// Every event must carry its own status byte.
std::vector<Track> read_tracks(const std::vector<uint8_t>& file) {
  std::vector<Track> tracks;
  size_t at = 14;
  while (at + 8 <= file.size()) {
    const uint32_t size = uint32_t(file[at + 4]) << 24 | uint32_t(file[at + 5]) << 16 |
                          uint32_t(file[at + 6]) << 8 | file[at + 7];
    size_t p = at + 8;
    const size_t end = p + size;
    Track track;
    while (p < end) {
      uint32_t delta = 0;
      do delta = delta << 7 | (file[p] & 0x7F);
      while (file[p++] & 0x80);
      const uint8_t status = file[p];
      size_t length = status == 0xFF ? 3 + file[p + 2] : (status & 0xF0) == 0xC0 ? 2 : 3;
      track.events.emplace_back(delta, std::vector<uint8_t>(file.begin() + ptrdiff_t(p),
                                                            file.begin() + ptrdiff_t(p + length)));
      p += length;
    }
    tracks.push_back(track);
    at = end;
  }
  return tracks;
}

TEST(MidiFile, WritesATempoTrackAndOneTrackPerVoiceEndingAfterTheTail) {
  const Score score = parsed(std::string(HEADER) +
                             "voice a program 56 volume 90 pan 20 reverb 10\n"
                             "section s\n"
                             "a | C4:4 |\n"
                             "play s\n");
  const std::vector<uint8_t> file = midi_file(score, 1.0);
  ASSERT_GE(file.size(), 14u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
  // Bytes 8-9 hold the format, 10-11 the track count and 12-13 the ticks per quarter, all
  // big-endian; the high bytes of the first two are zero here.
  EXPECT_EQ(file[9], 1);   // format 1
  EXPECT_EQ(file[11], 2);  // tempo track and one voice
  EXPECT_EQ(file[12] << 8 | file[13], int(TICKS_PER_QUARTER));

  const std::vector<Track> tracks = read_tracks(file);
  ASSERT_EQ(tracks.size(), 2u);
  // 120 quarters a minute: 500000 microseconds each.
  EXPECT_EQ(tracks[0].events[0].second, (std::vector<uint8_t>{0xFF, 0x51, 3, 0x07, 0xA1, 0x20}));
  // Program 56 comes on channel 0, then volume (controller 7) at 90 and pan (controller 10) at 20.
  // Events 3 and 4 are left unchecked, and the note comes at index 5.
  const auto& voice = tracks[1].events;
  EXPECT_EQ(voice[0].second, (std::vector<uint8_t>{0xC0, 56}));
  EXPECT_EQ(voice[1].second, (std::vector<uint8_t>{0xB0, 7, 90}));
  EXPECT_EQ(voice[2].second, (std::vector<uint8_t>{0xB0, 10, 20}));
  const size_t on = 5;
  // The velocity is 80 when the voice line gives none.
  EXPECT_EQ(voice[on].second, (std::vector<uint8_t>{0x90, 60, 80}));
  // The note-off comes four eighths less the 12-tick early release after the note-on.
  EXPECT_EQ(voice[on + 1].first, 4 * EIGHTH - 12);
  EXPECT_EQ(voice[on + 1].second, (std::vector<uint8_t>{0x80, 60, 0}));
  // One second of ring-out past the bar: the end of track at 2 s.
  EXPECT_EQ(voice.back().second, (std::vector<uint8_t>{0xFF, 0x2F, 0}));
  // The note-off falls at two quarters less 12 ticks, so a delta of two quarters plus 12 puts the
  // end at four quarters, which is two seconds at 120.
  EXPECT_EQ(voice.back().first, 2 * TICKS_PER_QUARTER + 12);
}

}  // namespace
