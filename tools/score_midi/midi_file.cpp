// Standard MIDI File writing: just the events the scores use.
#include "tools/score_midi/midi_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>

namespace {

// Channel status bytes: the low four bits are filled with the voice's channel number.
constexpr uint8_t NOTE_OFF = 0x80;
constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t CONTROL = 0xB0;
constexpr uint8_t PROGRAM = 0xC0;
constexpr uint8_t PITCH_BEND = 0xE0;
constexpr uint8_t CC_VOLUME = 7;
constexpr uint8_t CC_PAN = 10;
constexpr uint8_t CC_REVERB = 91;
constexpr uint8_t CC_CHORUS = 93;
// Pitch-bend values are 14 bits wide, and 8192 means no bend.
constexpr int BEND_CENTRE = 8192;

// Each event keeps its absolute tick and its raw bytes, so a track can be sorted before delta
// times are written.
struct Event {
  uint32_t tick;
  int order;  // at one tick: settings, note-offs, bends, note-ons
  std::vector<uint8_t> bytes;
};

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_tag(std::vector<uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(uint8_t(c));
}

// Writes a MIDI variable-length number: seven bits per byte, most significant group first, with
// the top bit set on every byte but the last. For example, 480 is split into groups 3 and 0x60 and
// written as 0x83 0x60. Zero gives a single 0 byte, and five groups are enough for 32 bits.
void put_varlen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) out.push_back(uint8_t(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

void put_track(std::vector<uint8_t>& file, std::vector<Event> events, uint32_t end_tick) {
  // The events are taken by value so they can be sorted. The stable sort keeps insertion order
  // among events with equal tick and order, so the five opening settings stay in the order they
  // were listed.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
  });
  std::vector<uint8_t> track;
  uint32_t now = 0;
  for (const Event& e : events) {
    put_varlen(track, e.tick - now);
    now = e.tick;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  // The end-of-track event lands at end_tick, unless the last event is later than that.
  put_varlen(track, std::max(end_tick, now) - now);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});  // end of track
  put_tag(file, "MTrk");
  put_u32(file, uint32_t(track.size()));
  file.insert(file.end(), track.begin(), track.end());
}

uint32_t microseconds_per_quarter(double quarters_per_minute) {
  // The tempo meta event holds microseconds per quarter note in three bytes; 120 per minute gives
  // 500000.
  return uint32_t(std::lround(60'000'000.0 / quarters_per_minute));
}

}  // namespace

std::vector<uint8_t> midi_file(const Score& score, double tail_seconds) {
  const double last_tempo = score.tempi.empty() ? 120.0 : score.tempi.back().quarters_per_minute;
  // The tail is converted to ticks at the last tempo: 2 seconds at 120 per minute is 2 * 120 / 60
  // * 480 = 1920 ticks after the last bar.
  const uint32_t end_tick =
      score.length_ticks +
      uint32_t(std::lround(tail_seconds * last_tempo / 60.0 * TICKS_PER_QUARTER));

  std::vector<uint8_t> file;
  put_tag(file, "MThd");
  put_u32(file, 6);
  // One tempo track comes before the voices' tracks. The header then carries format 1, the track
  // count and the ticks per quarter, each as two big-endian bytes.
  const uint16_t tracks = uint16_t(score.voices.size() + 1);
  file.insert(file.end(), {0, 1, uint8_t(tracks >> 8), uint8_t(tracks),
                           uint8_t(TICKS_PER_QUARTER >> 8), uint8_t(TICKS_PER_QUARTER & 0xFF)});

  std::vector<Event> tempo_track;
  for (const TempoChange& t : score.tempi) {
    const uint32_t us = microseconds_per_quarter(t.quarters_per_minute);
    tempo_track.push_back(
        {t.tick, 0, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}});
  }
  put_track(file, std::move(tempo_track), end_tick);

  for (const Voice& voice : score.voices) {
    const uint8_t ch = voice.channel;
    std::vector<Event> events = {
        {0, 0, {uint8_t(PROGRAM | ch), voice.program}},
        {0, 0, {uint8_t(CONTROL | ch), CC_VOLUME, voice.volume}},
        {0, 0, {uint8_t(CONTROL | ch), CC_PAN, voice.pan}},
        {0, 0, {uint8_t(CONTROL | ch), CC_REVERB, voice.reverb}},
        {0, 0, {uint8_t(CONTROL | ch), CC_CHORUS, 0}},
    };
    for (const PitchBend& b : voice.bends) {
      // The value is split into its low and high seven bits. A bend of -8192 becomes 0, the bottom
      // of the range.
      const int v = b.value + BEND_CENTRE;
      events.push_back({b.tick, 2, {uint8_t(PITCH_BEND | ch), uint8_t(v & 0x7F), uint8_t(v >> 7)}});
    }
    for (const Note& n : voice.notes) {
      // At one tick a note-off (order 1) sorts before a note-on (order 3). A note that ends where
      // the next one of the same key begins is therefore released first and does not cut the new
      // one off. Bends (order 2) fall between, so a straightening bend applies before the next
      // note sounds.
      events.push_back({n.start + n.length, 1, {uint8_t(NOTE_OFF | ch), n.key, 0}});
      events.push_back({n.start, 3, {uint8_t(NOTE_ON | ch), n.key, n.velocity}});
    }
    put_track(file, std::move(events), end_tick);
  }
  return file;
}
