// Start-up cost of the pictures: decoding and preparing a full delivery, written once to a temp folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "desk_gfx/pictures.h"
#include "main/delivery/delivery.h"
#include "render/canvas/png.h"

namespace fs = std::filesystem;

namespace {

struct Painting {
  const char* name;
  uint32_t width;
  uint32_t height;
  bool cut_out;  // a figure on a transparent ground, as the magician and ghost are delivered
};

constexpr Painting PAINTINGS[] = {
    {"m-stage", 1920, 1080, false}, {"m-fennick", 720, 720, true}, {"m-ghost", 576, 576, true},
    {"m-embers", 1680, 1680, true}, {"m-smoke", 896, 896, true},   {"m-props", 2048, 1024, false},
};

// Broad gradients with a little grain, about as compressible as painted art.
std::vector<uint8_t> paint(const Painting& p) {
  std::vector<uint8_t> rgba(size_t(p.width) * p.height * 4);
  uint32_t grain = 0x9E3779B9u;
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < p.width; ++x) {
      grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;
      const int noise = int(grain & 15) - 8;
      uint8_t* px = &rgba[(size_t(y) * p.width + x) * 4];
      px[0] = uint8_t(std::clamp(int(x * 200 / p.width) + 30 + noise, 0, 255));
      px[1] = uint8_t(std::clamp(int(y * 160 / p.height) + 40 + noise, 0, 255));
      px[2] = uint8_t(std::clamp(int((x + y) * 90 / (p.width + p.height)) + 60 + noise, 0, 255));
      // Cut-outs are exported with a cleared ground, as paint programs do.
      const int64_t dx = int64_t(x) - p.width / 2, dy = int64_t(y) - p.height / 2;
      const bool inside = dx * dx * 4 + dy * dy < int64_t(p.width) * p.width / 4;
      if (p.cut_out && !inside) {
        std::memset(px, 0, 4);
      } else {
        px[3] = 255;
      }
    }
  }
  return rgba;
}

std::string encode(const Painting& p) {
  const std::vector<uint8_t> bytes = encode_png(Picture{paint(p), p.width, p.height});
  return std::string(bytes.begin(), bytes.end());
}

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The delivery folder, written on first use and removed at exit.
struct Delivery {
  fs::path folder = fs::temp_directory_path() / "gantrybell-bench-pictures";
  Delivery() {
    std::string requests;
    for (const Painting& p : PAINTINGS) {
      write(folder / "art" / (std::string(p.name) + ".png"), encode(p));
      requests += std::string(requests.empty() ? "" : ",") + "{\"id\":\"" + p.name +
                  "\",\"files\":[\"art/" + p.name + ".png\"" +
                  (std::string_view(p.name) == "m-props" ? ",\"art/m-props.json\"" : "") + "]}";
    }
    // The real atlas description's shape: frames of 4 x 2 cells on a 2048 x 1024 sheet.
    write(folder / "art" / "m-props.json",
          R"({"scales": [{"frames": {}}, {"frames": {
               "dark": {"rect": [0, 0, 1024, 512]},
               "farm": {"rect": [1024, 0, 1024, 512]},
               "medieval": {"rect": [0, 512, 1024, 512]}}}]})");
    write(folder / "desk-delivery.json", "{\"requests\":[" + requests + "]}");
  }
  ~Delivery() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Delivery& delivery() {
  static const Delivery instance;
  return instance;
}

void BM_LoadPictures(benchmark::State& state) {
  const fs::path& folder = delivery().folder;
  for (auto _ : state) {
    DeliveryReport report = open_delivery(folder);
    PictureSet set = load_pictures(report);
    benchmark::DoNotOptimize(set);
    if (report.delivered_count != 7) state.SkipWithError("the delivery did not load whole");
  }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7);

// The decoder's share: reading and decoding the same six files, nothing prepared.
void BM_DecodeOnly(benchmark::State& state) {
  const fs::path& folder = delivery().folder;
  for (auto _ : state) {
    DeliveryReport report = open_delivery(folder);
    for (const Painting& p : PAINTINGS) {
      load_delivered(report, p.name, ".png", [](std::vector<uint8_t>& bytes) {
        PngResult decoded = decode_png(bytes);
        benchmark::DoNotOptimize(decoded);
        return decoded.error;
      });
    }
  }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7);

// A 64 x 1,000,000 painting (inside the decoder's pixel cap) delivered as one
// asset at a time: what a hostile or mistaken delivery costs the start-up.
constexpr const char* TALL_NAMES[] = {"m-stage", "m-fennick", "m-ghost", "m-embers", "m-smoke",
                                      "m-props"};

struct TallDelivery {
  fs::path root = fs::temp_directory_path() / "gantrybell-bench-tall";
  TallDelivery() {
    const std::string bytes = encode({"tall", 64, 1'000'000, false});
    write(root / "art" / "tall.png", bytes);
    for (const char* name : TALL_NAMES) {
      write(root / name / "desk-delivery.json",
            std::string("{\"requests\":[{\"id\":\"") + name + "\",\"files\":[\"tall.png\"]}]}");
      fs::create_symlink(root / "art" / "tall.png", root / name / "tall.png");
    }
  }
  ~TallDelivery() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_LoadTallNarrowPicture(benchmark::State& state) {
  static const TallDelivery tall;
  const char* name = TALL_NAMES[state.range(0)];
  state.SetLabel(name);
  for (auto _ : state) {
    DeliveryReport report = open_delivery(tall.root / name);
    PictureSet set = load_pictures(report);
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_LoadTallNarrowPicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
