// Small things the sound tests build: Ogg files made here with the reference
// encoder, sounds of known samples and test banks.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/bank.h"

namespace sfx_test {

// Encodes interleaved float samples as an Ogg Vorbis file in memory.
inline std::vector<uint8_t> encode_ogg(const std::vector<float>& samples, int channels, long rate) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.3f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_page page;
  const auto append_page = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  while (ogg_stream_flush(&stream, &page)) append_page();

  const auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) append_page();
      }
    }
  };
  const size_t frames = samples.size() / size_t(channels);
  constexpr size_t CHUNK = 1024;
  for (size_t first = 0; first < frames; first += CHUNK) {
    const size_t count = std::min(CHUNK, frames - first);
    float** buffer = vorbis_analysis_buffer(&dsp, int(count));
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = samples[(first + i) * size_t(channels) + size_t(c)];
    vorbis_analysis_wrote(&dsp, int(count));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page)) append_page();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// Encoded bytes as the text a DeliveryFolder (tests/desk_gfx) writes.
inline std::string_view as_text(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Calls edit(page, index) for every whole Ogg page from the start of `bytes`
// on, then sets that page's checksum again, so that a change made to a page
// reaches the Vorbis decoder instead of failing the page's check. Stops at the
// first thing that is not a whole page.
template <typename Edit>
void rewrite_pages(std::vector<uint8_t>& bytes, Edit edit) {
  constexpr size_t FIXED_HEADER = 27;  // up to the segment count; the segment table follows
  constexpr size_t SEGMENT_COUNT_AT = 26;
  size_t at = 0;
  for (size_t index = 0; bytes.size() - at >= FIXED_HEADER; ++index) {
    if (std::memcmp(&bytes[at], "OggS", 4) != 0) break;
    const size_t header = FIXED_HEADER + bytes[at + SEGMENT_COUNT_AT];
    if (bytes.size() - at < header) break;
    size_t body = 0;
    for (size_t i = FIXED_HEADER; i < header; ++i) body += bytes[at + i];
    if (bytes.size() - at - header < body) break;
    ogg_page page{&bytes[at], long(header), &bytes[at + header], long(body)};
    edit(page, index);
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}

// A sine tone, interleaved, the same in every channel.
inline std::vector<float> tone(size_t frames, int channels, long rate, double hz = 440.0) {
  std::vector<float> out(frames * size_t(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[i * size_t(channels) + size_t(c)] =
          float(0.5 * std::sin(2.0 * std::numbers::pi * hz * double(i) / double(rate)));
  return out;
}

// A stereo sound of the given left-channel samples (right = -left).
inline Sound sound_of(std::vector<float> left) {
  Sound sound{.name = "test-sound"};
  for (const float s : left) {
    sound.samples.push_back(s);
    sound.samples.push_back(-s);
  }
  return sound;
}

// The bank of a game folder with nothing delivered: substitutes only.
inline const SoundBank& substitute_bank() {
  static const SoundBank bank = [] {
    DeliveryReport report = open_delivery(std::filesystem::path("/nonexistent/gantrybell"));
    return *load_bank(report);
  }();
  return bank;
}

// The substitutes plus a delivered-looking sound for every music track and the crank.
inline SoundBank bank_with_music() {
  SoundBank bank = substitute_bank();
  for (size_t i = 0; i < BANK_SIZE; ++i)
    if (!bank.sounds[i])
      bank.sounds[i] = Sound{.name = SOUND_BANK_ENTRIES[i].name,
                             .pcm = std::vector<int16_t>(2 * SAMPLE_RATE),
                             .from_file = true};
  return bank;
}

}  // namespace sfx_test
