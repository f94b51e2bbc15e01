// The game's music and stings are written as plain-text scores; this reads
// one into timed notes per voice, ready to be written out as a MIDI file.
//
// A score, line by line ("#" starts a comment):
//
//   tempo 132                    quarter notes per minute
//   meter 2/4                    bar length, checked at every "|"
//   unit 1/8                     what a note without a length lasts
//   voice tune program 56 volume 100 pan 40 reverb 40 velocity 90
//   voice kit drums              channel 10, keys named (kick, snare, ...)
//   section A [tempo 120] [meter 3/4]
//   tune | E5 G5 C6:2 | >D6 C6' r B5:1/2 A5:1/2 | G5:4~ | G5:2 f C5+E5+G5:2
//        | C5:4 |                a line opening with "|" goes on with the voice above
//   play A A
//
// Notes are a letter, an optional # or b, and an octave (C4 is middle C);
// chords join pitches with "+"; "r" rests. ":N" or ":N/M" gives the length
// in units; "~" ties into the next note; a trailing "'" plays it short; a
// leading ">" accents it; "@fall", "@rise" and "@wobble" bend its pitch;
// a trailing "*N" writes the whole token N times (a drum roll: snare:1/4*16).
// pp, p, mp, mf, f and ff set the voice's loudness until its section ends.
// Every voice of a section must fill the same whole number of bars.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

constexpr uint32_t TICKS_PER_QUARTER = 480;
constexpr uint8_t DRUM_CHANNEL = 9;

enum class Bend : uint8_t { None, Fall, Rise, Wobble };

struct Note {
  uint32_t start = 0;   // ticks from the start of the piece
  uint32_t length = 0;  // sounding ticks
  uint8_t key = 60;
  uint8_t velocity = 80;
  Bend bend = Bend::None;
};

struct PitchBend {
  uint32_t tick = 0;
  int16_t value = 0;  // -8192..8191, 0 centred; the synthesiser's range is two semitones
};

struct Voice {
  std::string name;
  uint8_t channel = 0;
  uint8_t program = 0;
  uint8_t volume = 100;
  uint8_t pan = 64;
  uint8_t reverb = 40;
  uint8_t velocity = 80;  // loudness at the start of every section
  bool drums = false;
  std::vector<Note> notes;  // in start order
  std::vector<PitchBend> bends;
};

struct TempoChange {
  uint32_t tick = 0;
  double quarters_per_minute = 120.0;
};

struct Score {
  std::vector<Voice> voices;
  std::vector<TempoChange> tempi;  // the first at tick 0
  uint32_t length_ticks = 0;       // the whole piece, every played section
  double length_seconds = 0.0;
};

// The score, or a message naming the line that is wrong.
std::variant<Score, std::string> parse_score(std::string_view text);
