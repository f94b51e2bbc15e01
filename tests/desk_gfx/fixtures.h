// Small pictures and delivery folders built inside the tests.
#pragma once


#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "main/delivery/delivery.h"
#include "render/canvas/canvas.h"
#include "render/canvas/png.h"

// The fields follow the order of the four bytes per pixel in Picture::rgba, and the defaulted ==
// lets EXPECT_EQ compare pixels directly.
struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Appends width*height pixels row by row, four bytes each; the size_t cast keeps the product from
// wrapping in 32 bits. A zero width or height leaves rgba empty.
inline Picture solid(uint32_t width, uint32_t height, Rgba colour) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    picture.rgba.insert(picture.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
  }
  return picture;
}

// There is no bounds check, so x must be below width and y below height. The byte offset is
// (y*width+x)*4, so (2,1) in a 3-wide picture starts at byte 20.
inline Rgba at(const Picture& picture, uint32_t x, uint32_t y) {
  const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Fills the half-open rectangle [x0,x1)×[y0,y1), clipped to the picture's edges, so an oversized
// rectangle stops at the border.
inline void paint(Picture& picture, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, Rgba colour) {
  for (uint32_t y = y0; y < y1 && y < picture.height; ++y) {
    for (uint32_t x = x0; x < x1 && x < picture.width; ++x) {
      uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
    }
  }
}

// Returns the PNG bytes as a std::string so they can be passed to write or deliver.
inline std::string png_bytes(const Picture& picture) {
  const std::vector<uint8_t> bytes = encode_png(picture);
  return std::string(bytes.begin(), bytes.end());
}

// A game folder under the temporary folder with its own desk-delivery.json.
class DeliveryFolder {
 public:
  // The random_device suffix gives each instance its own folder under the temporary folder.
  DeliveryFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("gantrybell-pictures-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  // The error_code form keeps a failed cleanup from throwing out of the destructor.
  ~DeliveryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes the bytes exactly as given.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  // Delivers `bytes` as a file of the asset `name` (one request per name, as
  // only the first request with an id counts); a state word goes into "files".
  void deliver(const std::string& name, const std::string& extension, std::string_view bytes,
               const std::string& state = "") {
    const std::string relative = "art/" + name + extension;
    write(relative, bytes);
    // Keyed by name, so repeat deliveries append to one request; std::map also puts requests in
    // the manifest in name order.
    std::string& files = requests_[name];
    files += (files.empty() ? "\"" : ",\"") + relative + "\"";
    // An empty state word adds no "files" entry, leaving the file's state to the loader's default.
    if (!state.empty()) {
      states_ += (states_.empty() ? "" : ",") + std::string("{\"path\":\"") + relative +
                 "\",\"state\":\"" + state + "\"}";
    }
  }
  void deliver(const std::string& name, const Picture& picture, const std::string& state = "") {
    deliver(name, ".png", png_bytes(picture), state);
  }
  // The manifest is assembled only here and overwrites any earlier one, so call open after every
  // deliver. Names and state words are inserted unescaped, so they must contain no quote or
  // backslash.
  DeliveryReport open() const {
    std::string requests;
    for (const auto& [name, files] : requests_) {
      requests += (requests.empty() ? "" : ",") + std::string("{\"id\":\"") + name +
                  "\",\"files\":[" + files + "]}";
    }
    write("desk-delivery.json", "{\"requests\":[" + requests + "],\"files\":[" + states_ + "]}");
    return open_delivery(path_);
  }

 private:
  std::filesystem::path path_;
  std::map<std::string, std::string> requests_;  // name -> quoted, comma-separated files
  std::string states_;
};
