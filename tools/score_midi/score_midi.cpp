// score_midi: turns one of the game's plain-text scores into a MIDI file.
//
//   score_midi SCORE OUT.mid
//
// Prints the length of the piece in seconds (without the ring-out the file
// carries past its last bar), which the sound build needs to cut a loop.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/score_midi/midi_file.h"
#include "tools/score_midi/score.h"

namespace {

constexpr int EXIT_USAGE = 2;
// Long enough for a held chord and the hall's reverberation to die away.
constexpr double RING_OUT_SECONDS = 3.0;

int fail(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "score_midi: %s: %s\n", where.c_str(), message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: score_midi SCORE OUT.mid\n");
    return EXIT_USAGE;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return fail(argv[1], "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = parse_score(text.str());
  if (auto* error = std::get_if<std::string>(&parsed)) return fail(argv[1], *error);
  const Score& score = std::get<Score>(parsed);

  const std::vector<uint8_t> bytes = midi_file(score, RING_OUT_SECONDS);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) return fail(argv[2], "cannot be written");
  std::printf("%.6f\n", score.length_seconds);
  return 0;
}
