// Reading the plain-text scores of the game's music into timed notes.
#include "tools/score_midi/score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace {

constexpr uint8_t MELODIC_CHANNELS = 15;  // sixteen, less the drums' own
// A plain note lets go a moment before the next one so repeated notes speak.
constexpr uint32_t LEGATO_GAP_TICKS = 12;
// Added to the current velocity for a note marked ">", then capped at MAX_VELOCITY.
constexpr uint8_t ACCENT = 16;
constexpr uint8_t MAX_VELOCITY = 127;
constexpr double MAX_TEMPO = 400.0;
constexpr int MAX_REPEAT = 256;

// Bends, with the synthesiser's default range of two semitones either way.
constexpr int BEND_FULL = 8192;
// A wobble swings half a semitone either way six times a second, whatever the tempo.
constexpr double WOBBLE_HZ = 6.0;
constexpr double WOBBLE_SEMITONES = 0.5;
constexpr double BEND_STEP_SECONDS = 0.015;
constexpr double RISE_SHARE = 0.3;  // a scoop reaches the note in the first third of it

struct Dynamic {
  std::string_view word;
  uint8_t velocity;
};
// Each dynamic word replaces the running velocity outright; an accent then adds to it.
constexpr Dynamic DYNAMICS[] = {{"pp", 36}, {"p", 50}, {"mp", 64},
                                {"mf", 80}, {"f", 96}, {"ff", 112}};

struct DrumKey {
  std::string_view name;
  uint8_t key;
};
// The General MIDI percussion keys a music-hall pit band would have to hand.
constexpr DrumKey DRUMS[] = {{"kick", 36},    {"rim", 37},      {"snare", 38},   {"clap", 39},
                             {"lowtom", 45},  {"hat", 42},      {"pedal", 44},   {"openhat", 46},
                             {"hitom", 50},   {"crash", 49},    {"ride", 51},    {"china", 52},
                             {"tamb", 54},    {"splash", 55},   {"cowbell", 56}, {"bell", 53},
                             {"wood", 76},    {"block", 77},    {"tri", 81},     {"slap", 28},
                             {"whistle", 72}, {"vibraslap", 58}};

// A count of whole notes or units. fraction() only builds values with both parts above zero and
// never reduces them.
struct Fraction {
  uint32_t num = 1;
  uint32_t den = 4;
};

struct Line {
  int number = 0;
  std::vector<std::string> words;
};

// One voice's part in one section, as written.
struct Part {
  // An index into Reader::voices.
  size_t voice = 0;
  std::vector<std::pair<int, std::string>> tokens;  // line number, token
};

struct Section {
  std::string name;
  // The section line's number, used for errors about the whole section.
  int line = 0;
  double tempo = 0.0;
  Fraction meter;
  std::vector<Part> parts;
};

std::string at_line(int line, const std::string& message) {
  return "line " + std::to_string(line) + ": " + message;
}

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

constexpr const char* TEMPO_ERROR = "a tempo from 1 to 400";

std::optional<double> tempo_value(std::string_view text) {
  const auto t = number<double>(text);
  // Tempi above 0 and up to MAX_TEMPO are accepted.
  if (!t || *t <= 0.0 || *t > MAX_TEMPO) return std::nullopt;
  return t;
}

// "3" reads as 3/1 and "3/4" as 3/4. A zero or empty side, or any other character, rejects the
// text.
std::optional<Fraction> fraction(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    const auto whole = number<uint32_t>(text);
    if (!whole || *whole == 0) return std::nullopt;
    return Fraction{*whole, 1};
  }
  const auto num = number<uint32_t>(text.substr(0, slash));
  const auto den = number<uint32_t>(text.substr(slash + 1));
  if (!num || !den || *num == 0 || *den == 0) return std::nullopt;
  return Fraction{*num, *den};
}

// Ticks of a fraction of a whole note, when that is a whole number of ticks.
std::optional<uint32_t> whole_note_ticks(Fraction f) {
  // A whole note is 1920 ticks, so 1/8 gives 240 and 3/4 gives 1440, while 1/7 would be 1920/7 and
  // is refused. The product is formed in 64 bits before dividing.
  const uint64_t scaled = uint64_t(4 * TICKS_PER_QUARTER) * f.num;
  if (scaled % f.den != 0) return std::nullopt;
  return uint32_t(scaled / f.den);
}

// Lines are numbered from 1, counting blank and comment lines too, so messages point at the real
// line. Only lines with words are kept.
std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (const size_t hash = raw.find('#'); hash != std::string::npos) {
      // A sharp (F#4) is no comment: only a "#" at the start of a word is.
      if (hash == 0 || raw[hash - 1] == ' ' || raw[hash - 1] == '\t') raw.resize(hash);
    }
    std::istringstream words(raw);
    Line line{number, {}};
    for (std::string word; words >> word;) line.words.push_back(word);
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// Octaves follow the convention where C4 is key 60: (4 + 1) * 12 + 0. An accidental can cross into
// the next octave, so Cb4 is 59 and B#3 is 60.
std::optional<uint8_t> pitch(std::string_view text) {
  static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int semitone = SEMITONES[text[0] - 'A'];
  size_t at = 1;
  // At most one sharp or flat is allowed; whatever follows must be a whole octave number.
  if (text[at] == '#')
    ++semitone, ++at;
  else if (text[at] == 'b')
    --semitone, ++at;
  const auto octave = number<int>(text.substr(at));
  if (!octave) return std::nullopt;
  const int key = (*octave + 1) * 12 + semitone;
  if (key < 0 || key > 127) return std::nullopt;
  return uint8_t(key);
}

// Named drums are tried first, then "k" followed by a raw key from 0 to 127, so "k38" is the same
// as "snare".
std::optional<uint8_t> drum(std::string_view text) {
  for (const DrumKey& d : DRUMS)
    if (d.name == text) return d.key;
  if (text.size() > 1 && text[0] == 'k') {
    const auto key = number<int>(text.substr(1));
    if (key && *key >= 0 && *key <= 127) return uint8_t(*key);
  }
  return std::nullopt;
}

// One note, chord or rest as written, before it is placed in time.
struct Written {
  std::vector<uint8_t> keys;  // empty for a rest
  Fraction length{1, 1};      // in units
  bool accent = false, tie = false, staccato = false;
  Bend bend = Bend::None;
};

std::variant<Written, std::string> read_note(std::string_view token, bool drums) {
  // Decorations are peeled in a fixed order: the leading ">", then "@bend" to the end, then any
  // trailing "~" and "'", then ":length", leaving the pitch or chord. So ">C5:2~@fall" reads as an
  // accented, tied, falling C5 of 2 units, while "C5~:2" fails because "C5~" is left as the pitch.
  Written w;
  if (!token.empty() && token[0] == '>') {
    w.accent = true;
    token.remove_prefix(1);
  }
  if (const size_t at = token.find('@'); at != std::string_view::npos) {
    const std::string_view bend = token.substr(at + 1);
    if (bend == "fall")
      w.bend = Bend::Fall;
    else if (bend == "rise")
      w.bend = Bend::Rise;
    else if (bend == "wobble")
      w.bend = Bend::Wobble;
    else
      return "unknown bend @" + std::string(bend) + " (fall, rise or wobble)";
    token = token.substr(0, at);
  }
  while (!token.empty() && (token.back() == '~' || token.back() == '\'')) {
    (token.back() == '~' ? w.tie : w.staccato) = true;
    token.remove_suffix(1);
  }
  if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
    const auto length = fraction(token.substr(colon + 1));
    if (!length) return "a length is N or N/M units: " + std::string(token.substr(colon));
    w.length = *length;
    token = token.substr(0, colon);
  }
  if (token == "r") {
    // A staccato rest is accepted and changes nothing.
    if (w.tie || w.accent || w.bend != Bend::None) return "a rest cannot be tied, accented or bent";
    return w;
  }
  // The text is split on "+". Since start becomes end + 1, the loop runs once more after a
  // trailing "+", so "C4+", "+" or an empty token reads an empty key and is rejected.
  for (size_t start = 0; start <= token.size();) {
    size_t end = token.find('+', start);
    if (end == std::string_view::npos) end = token.size();
    const std::string_view one = token.substr(start, end - start);
    const auto key = drums ? drum(one) : pitch(one);
    if (!key)
      return drums ? "not a drum (kick, snare, hat, crash, ... or k<key>): " + std::string(one)
                   : "not a note (C4, F#3, Bb5, ...): " + std::string(one);
    w.keys.push_back(*key);
    start = end + 1;
  }
  return w;
}

// A part placed in time from the start of its section.
struct Placed {
  std::vector<Note> notes;
  uint32_t length = 0;
};

// The notes a "~" is still lengthening, and the keys that the next token must repeat exactly.
struct Tied {
  std::vector<size_t> notes;  // indices into Placed::notes still to be lengthened
  std::vector<uint8_t> keys;
};

void finish_lengths(Placed& placed, const std::vector<bool>& staccato) {
  // Staccato halves the sounding length, to at least 1 tick. Other notes lose the legato gap,
  // capped at half the note: a 240-tick eighth sounds for 228 ticks, and a 16-tick note for 8.
  for (size_t i = 0; i < placed.notes.size(); ++i) {
    Note& n = placed.notes[i];
    n.length = staccato[i] ? std::max(n.length / 2, 1u)
                           : n.length - std::min(LEGATO_GAP_TICKS, n.length / 2);
  }
}

std::variant<Placed, std::string> place_part(const Part& part, const Voice& voice,
                                             uint32_t unit_ticks, uint32_t bar_ticks) {
  Placed placed;
  std::vector<bool> staccato;
  // Loudness restarts from the voice's velocity in every part, since each part is placed on its
  // own.
  uint8_t velocity = voice.velocity;
  uint32_t bar_start = 0;
  std::optional<Tied> tied;
  int line = part.tokens.empty() ? 0 : part.tokens.front().first;
  for (const auto& [at, token] : part.tokens) {
    line = at;
    if (token == "|") {
      // A long note or rest may fill several bars, never part of one.
      if ((placed.length - bar_start) % bar_ticks != 0)
        return at_line(at, "a bar of " + voice.name + " lasts " +
                               std::to_string(placed.length - bar_start) + " ticks, the meter " +
                               std::to_string(bar_ticks));
      bar_start = placed.length;
      continue;
    }
    if (const auto* d = std::find_if(std::begin(DYNAMICS), std::end(DYNAMICS),
                                     [&word = token](const Dynamic& d) { return d.word == word; });
        d != std::end(DYNAMICS)) {
      velocity = d->velocity;
      continue;
    }
    auto read = read_note(token, voice.drums);
    if (auto* error = std::get_if<std::string>(&read)) return at_line(at, *error);
    const Written& w = std::get<Written>(read);
    // A length such as ":1/3" must come out whole at this unit: 240 * 1 / 3 = 80 ticks passes, but
    // ":1/7" is refused.
    const uint64_t ticks = uint64_t(unit_ticks) * w.length.num;
    if (ticks % w.length.den != 0)
      return at_line(at, "length " + token + " is not a whole number of ticks");
    const auto length = uint32_t(ticks / w.length.den);
    // A tied-into token adds its length to the held notes instead of starting new ones. Its accent
    // and bend are ignored, and its staccato shortens the combined note.
    if (tied) {
      if (w.keys != tied->keys) return at_line(at, "a tie must go on to the same notes: " + token);
      for (const size_t i : tied->notes) placed.notes[i].length += length;
      if (w.staccato)
        for (const size_t i : tied->notes) staccato[i] = true;
      if (!w.tie) tied.reset();
    } else if (!w.keys.empty()) {
      const auto v = uint8_t(std::min<int>(velocity + (w.accent ? ACCENT : 0), MAX_VELOCITY));
      Tied next{{}, w.keys};
      for (const uint8_t key : w.keys) {
        // The bend moves the whole channel: one note of a chord carries it.
        const Bend bend = next.notes.empty() ? w.bend : Bend::None;
        next.notes.push_back(placed.notes.size());
        placed.notes.push_back({placed.length, length, key, v, bend});
        staccato.push_back(w.staccato);
      }
      if (w.tie) tied = std::move(next);
    }
    // Notes, rests and tied continuations all move the part's clock on by their full written
    // length.
    placed.length += length;
  }
  // line holds the last token's line, so these errors point at the end of the part.
  if (tied) return at_line(line, "the tie at the end of " + voice.name + "'s part goes nowhere");
  if (placed.length % bar_ticks != 0)
    return at_line(line, voice.name + "'s part ends inside a bar");
  // Lengths are shortened only here, after ties have added all their pieces, so a tied note loses
  // its gap once.
  finish_lengths(placed, staccato);
  return placed;
}

// Pitch-bend events for a bent note starting at `start` ticks, at this tempo.
void add_bends(Voice& voice, const Note& note, double quarters_per_minute) {
  const double ticks_per_second = quarters_per_minute / 60.0 * TICKS_PER_QUARTER;
  const double seconds = note.length / ticks_per_second;
  // The curve is sampled at least every 15 ms, and at least twice. A 480-tick note at 120 per
  // minute lasts 0.5 s and takes ceil(33.3) = 34 steps, giving 35 events at t = 0, 1/34, ..., 1.
  const int steps = std::max(2, int(std::ceil(seconds / BEND_STEP_SECONDS)));
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;  // share of the note
    double semitones = 0.0;
    switch (note.bend) {
      case Bend::Fall:
        // A fall slides evenly down two semitones and reaches the bottom of the range at the
        // note's end.
        semitones = -2.0 * t;
        break;
      case Bend::Rise:
        // A rise starts two semitones low and climbs evenly to pitch by 30% of the note; at t =
        // 0.15 it is one semitone flat.
        semitones = t < RISE_SHARE ? -2.0 * (1.0 - t / RISE_SHARE) : 0.0;
        break;
      case Bend::Wobble:
        // The wobble runs on elapsed seconds, so its speed does not depend on the note's length or
        // the tempo.
        semitones = WOBBLE_SEMITONES * std::sin(2.0 * std::numbers::pi * WOBBLE_HZ * t * seconds);
        break;
      case Bend::None:
        return;
    }
    const int value =
        std::clamp(int(std::lround(semitones / 2.0 * BEND_FULL)), -BEND_FULL, BEND_FULL - 1);
    // Events are spread over note.length, which is the sounding length after staccato or legato
    // shortening.
    voice.bends.push_back({note.start + uint32_t(std::lround(t * note.length)), int16_t(value)});
  }
}

// A bent note keeps its bend while it dies away; the channel is straightened
// as the voice's next note begins.
void straighten_bends(Voice& voice) {
  // Notes are in start order, so the first later-starting note is the next onset, and chord notes
  // sharing the bent note's start are skipped. A bent note with nothing after it leaves the
  // channel bent to the end of the file.
  for (size_t i = 0; i < voice.notes.size(); ++i) {
    const Note& bent = voice.notes[i];
    if (bent.bend == Bend::None) continue;
    const auto next = std::find_if(voice.notes.begin() + i + 1, voice.notes.end(),
                                   [&](const Note& n) { return n.start > bent.start; });
    if (next != voice.notes.end()) voice.bends.push_back({next->start, 0});
  }
}

// Collects the header settings, voices, sections and play list one line at a time. Tempo and meter
// are copied into each section as it opens, while the unit stays one value for the whole score.
struct Reader {
  double tempo = 120.0;
  Fraction meter{4, 4};
  Fraction unit{1, 8};
  std::vector<Voice> voices;
  std::vector<Section> sections;
  std::vector<std::pair<int, std::string>> play;  // line, section name
  std::optional<size_t> last_voice;               // the voice of the last line of notes

  std::optional<std::string> voice_line(const Line& line);
  std::optional<std::string> section_line(const Line& line);
  std::optional<std::string> read(const Line& line);
};

std::optional<std::string> Reader::voice_line(const Line& line) {
  if (line.words.size() < 2) return at_line(line.number, "voice NAME [program N] [drums] ...");
  Voice voice;
  voice.name = line.words[1];
  for (const Voice& v : voices)
    if (v.name == voice.name) return at_line(line.number, "voice " + v.name + " twice");
  for (size_t i = 2; i < line.words.size(); ++i) {
    const std::string& key = line.words[i];
    if (key == "drums") {
      voice.drums = true;
      continue;
    }
    // Every setting except "drums" consumes the next word as its value. A missing or non-numeric
    // value is reported under the setting's name.
    const auto value = i + 1 < line.words.size() ? number<int>(line.words[i + 1]) : std::nullopt;
    if (!value || *value < 0 || *value > 127)
      return at_line(line.number, key + " takes a number from 0 to 127");
    ++i;
    if (key == "program")
      voice.program = uint8_t(*value);
    else if (key == "volume")
      voice.volume = uint8_t(*value);
    else if (key == "pan")
      voice.pan = uint8_t(*value);
    else if (key == "reverb")
      voice.reverb = uint8_t(*value);
    else if (key == "velocity")
      voice.velocity = uint8_t(*value);
    else
      return at_line(line.number, "unknown voice setting " + key);
  }
  const auto melodic =
      std::count_if(voices.begin(), voices.end(), [](auto& v) { return !v.drums; });
  if (voice.drums) {
    voice.channel = DRUM_CHANNEL;
  } else {
    if (melodic == MELODIC_CHANNELS) return at_line(line.number, "more voices than channels");
    // Melodic voices take channels 0 to 8, then 10 to 15, skipping the drum channel: with nine
    // melodic voices before it, the next gets channel 10. All drum voices share DRUM_CHANNEL.
    voice.channel = uint8_t(melodic < DRUM_CHANNEL ? melodic : melodic + 1);
  }
  voices.push_back(std::move(voice));
  return std::nullopt;
}

std::optional<std::string> Reader::section_line(const Line& line) {
  if (line.words.size() < 2) return at_line(line.number, "section NAME [tempo N] [meter A/B]");
  // Tempo and meter start from the header values in force when the section line is read.
  Section section{line.words[1], line.number, tempo, meter, {}};
  for (const Section& s : sections)
    if (s.name == section.name) return at_line(line.number, "section " + s.name + " twice");
  // The settings come in key-value pairs; an odd word left at the end has no value.
  for (size_t i = 2; i < line.words.size(); i += 2) {
    if (i + 1 >= line.words.size()) return at_line(line.number, line.words[i] + " needs a value");
    const std::string& key = line.words[i];
    const std::string& value = line.words[i + 1];
    if (key == "tempo") {
      const auto t = tempo_value(value);
      if (!t) return at_line(line.number, TEMPO_ERROR);
      section.tempo = *t;
    } else if (key == "meter") {
      const auto m = fraction(value);
      if (!m) return at_line(line.number, "a meter is written 3/4");
      section.meter = *m;
    } else {
      return at_line(line.number, "unknown section setting " + key);
    }
  }
  sections.push_back(std::move(section));
  return std::nullopt;
}

std::optional<std::string> Reader::read(const Line& line) {
  const std::string& head = line.words[0];
  // The first section line ends the header, so settings and voices after it are refused.
  const bool in_sections = !sections.empty();
  if (head == "tempo" || head == "meter" || head == "unit") {
    if (in_sections)
      return at_line(line.number, head + " comes before the first section (or on a section line)");
    if (line.words.size() != 2) return at_line(line.number, head + " takes one value");
    if (head == "tempo") {
      const auto t = tempo_value(line.words[1]);
      if (!t) return at_line(line.number, TEMPO_ERROR);
      tempo = *t;
      return std::nullopt;
    }
    const auto f = fraction(line.words[1]);
    if (!f) return at_line(line.number, head + " is written as 1/8");
    (head == "meter" ? meter : unit) = *f;
    return std::nullopt;
  }
  if (head == "voice") {
    if (in_sections) return at_line(line.number, "voices come before the first section");
    return voice_line(line);
  }
  if (head == "section") {
    // A new section breaks the chain of lines that continue with "|".
    last_voice.reset();
    return section_line(line);
  }
  if (head == "play") {
    // Names are only recorded here and resolved in parse_score, so a play line may name a section
    // defined further down.
    for (size_t i = 1; i < line.words.size(); ++i) play.emplace_back(line.number, line.words[i]);
    return std::nullopt;
  }
  // A line that opens with a bar line goes on with the voice of the line before.
  const bool continued = head == "|";
  if (continued && !last_voice) return at_line(line.number, "a bar line with no voice before it");
  const auto voice = continued ? voices.begin() + ptrdiff_t(*last_voice)
                               : std::find_if(voices.begin(), voices.end(),
                                              [&](const Voice& v) { return v.name == head; });
  if (voice == voices.end()) return at_line(line.number, "no voice, section or setting " + head);
  if (!in_sections) return at_line(line.number, "notes come inside a section");
  Section& section = sections.back();
  const auto index = size_t(voice - voices.begin());
  auto part = std::find_if(section.parts.begin(), section.parts.end(),
                           [&](const Part& p) { return p.voice == index; });
  // Each voice gets one Part per section, created at its first line there, so a voice's lines
  // within a section are joined in order.
  if (part == section.parts.end()) part = section.parts.insert(part, Part{index, {}});
  for (size_t i = continued ? 0 : 1; i < line.words.size(); ++i) {
    // "snare:1/4*16" is sixteen of them: rolls and repeated chords.
    std::string_view word = line.words[i];
    int times = 1;
    // The last "*" marks the repeat count.
    if (const size_t star = word.rfind('*'); star != std::string_view::npos) {
      const auto n = number<int>(word.substr(star + 1));
      if (!n || *n < 1 || *n > MAX_REPEAT)
        return at_line(line.number, "a repeat is *N, N from 1 to " + std::to_string(MAX_REPEAT));
      times = *n;
      word = word.substr(0, star);
    }
    // Repeats are expanded into separate tokens before placing, so "snare:1/4*16" is checked bar
    // by bar like sixteen written notes.
    for (int k = 0; k < times; ++k) part->tokens.emplace_back(line.number, std::string(word));
  }
  last_voice = index;
  return std::nullopt;
}

}  // namespace

// All lines are read first. Each played section is then placed once, checked so that every part
// has the same length, and its notes are shifted to the running tick of the piece.
std::variant<Score, std::string> parse_score(std::string_view text) {
  Reader reader;
  for (const Line& line : split_lines(text))
    if (auto error = reader.read(line)) return *error;
  if (reader.voices.empty()) return std::string("the score has no voices");
  if (reader.play.empty()) return std::string("the score plays nothing (add a play line)");
  // The unit is checked only here, once every line is read, since it applies to every section.
  const auto unit_ticks = whole_note_ticks(reader.unit);
  if (!unit_ticks) return std::string("the unit is too short to be counted in ticks");

  Score score;
  score.voices = reader.voices;
  // Each section is placed once and copied to every place it is played.
  std::map<std::string, std::vector<std::pair<size_t, Placed>>> placed_sections;
  uint32_t tick = 0;
  for (const auto& [line, name] : reader.play) {
    const auto section =
        std::find_if(reader.sections.begin(), reader.sections.end(),
                     [&wanted = name](const Section& s) { return s.name == wanted; });
    if (section == reader.sections.end()) return at_line(line, "no section " + name);
    // A meter that cannot be counted in ticks is reported at its section line, and only when that
    // section is played.
    const auto bar_ticks = whole_note_ticks(section->meter);
    if (!bar_ticks) return at_line(section->line, "the meter cannot be counted in ticks");
    // The placed parts are cached by section name, so a second "play A" reuses the first placing
    // and its errors are found only once.
    auto [cached, fresh] = placed_sections.try_emplace(name);
    if (fresh) {
      for (const Part& part : section->parts) {
        auto placed = place_part(part, reader.voices[part.voice], *unit_ticks, *bar_ticks);
        if (auto* error = std::get_if<std::string>(&placed)) return *error;
        cached->second.emplace_back(part.voice, std::get<Placed>(std::move(placed)));
      }
    }
    uint32_t length = 0;
    for (const auto& [voice, placed] : cached->second) {
      // Only voices with a part in the section must agree on its length; voices without one are
      // silent for it.
      if (length != 0 && placed.length != length)
        return at_line(section->line, "the voices of section " + name + " differ in length (" +
                                          reader.voices[voice].name + ")");
      length = placed.length;
    }
    if (length == 0) return at_line(section->line, "section " + name + " holds no notes");
    // A tempo change is recorded only when it differs from the tempo in force, so "play A A" at
    // one tempo gives a single event. The first played section adds one at tick 0.
    if (score.tempi.empty() || score.tempi.back().quarters_per_minute != section->tempo)
      score.tempi.push_back({tick, section->tempo});
    for (const auto& [voice, placed] : cached->second) {
      for (Note note : placed.notes) {
        note.start += tick;
        score.voices[voice].notes.push_back(note);
        // Bends are made for every played copy, because they need absolute ticks and the tempo of
        // the section.
        if (note.bend != Bend::None) add_bends(score.voices[voice], note, section->tempo);
      }
    }
    // For example, eight bars of 2/4 at 120 per minute are 8 * 960 = 7680 ticks, which is 16
    // quarters, or 8 seconds.
    score.length_seconds += double(length) / TICKS_PER_QUARTER * 60.0 / section->tempo;
    tick += length;
  }
  score.length_ticks = tick;
  // Straightening runs after every section is laid out, so a bent note ending one section is
  // straightened at the first note of the next.
  for (Voice& voice : score.voices) straighten_bends(voice);
  return score;
}
