// Font description reading: nlohmann-json's SAX parser with repeated-key detection and positions.
#include "text/font_description.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

using nlohmann::json;

namespace {

// Walks the description for the parser and remembers how far it has read, so
// the handler can say where each value ended.
struct TrackingIterator {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The parser copies iterators, so every copy shares `furthest` and raises it to the highest
  // position any copy has reached.
  const char* at = nullptr;
  const char** furthest = nullptr;

  reference operator*() const { return *at; }
  TrackingIterator& operator++() {
    ++at;
    if (at > *furthest) *furthest = at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  // Only positions are compared, which is all the parser needs to detect the end at `last`.
  bool operator==(const TrackingIterator& other) const { return at == other.at; }
};

// Line and column (both from 1) of the last byte read before `offset`.
std::string position_text(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' && i + 1 < offset) {
      ++line;
      line_start = i + 1;
    }
  }
  return " at line " + std::to_string(line) + " column " + std::to_string(offset - line_start);
}

// A key as one JSON pointer token: "~" as "~0", "/" as "~1".
std::string pointer_token(const std::string& key) {
  // Each character is escaped on its own, so "a/b" gives "a~1b" and "~1" gives "~01" without
  // double escaping.
  std::string token;
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

// Builds the document as nlohmann's DOM parser does, but refuses a key already
// present in its object, and records where every value ended, by JSON pointer.
class DescriptionReader {
 public:
  // `furthest` is the iterators' shared maximum, which offset() turns into the number of bytes
  // read so far.
  DescriptionReader(std::string_view text, const char** furthest)
      : text_(text), furthest_(furthest) {}

  json document;
  std::unordered_map<std::string, size_t> end_of;  // pointer -> offset after the value
  std::string error;

  // Each scalar callback places its value and closes it at once; returning true lets the parse go
  // on.
  bool null() { return value(nullptr); }
  bool boolean(bool v) { return value(v); }
  bool number_integer(json::number_integer_t v) { return value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return value(v); }
  bool number_float(json::number_float_t v, const std::string&) { return value(v); }
  bool string(json::string_t& v) { return value(v); }
  bool binary(json::binary_t& v) { return value(json::binary(v)); }

  // The new object's path token stays pushed until end_object() records where the object ended.
  bool start_object(size_t) {
    open_.push_back({place(json::object()), 0});
    return true;
  }
  bool key(json::string_t& name) {
    json& object = *open_.back().node;
    // Returning false stops sax_parse, and read_font_description then reports this message; the
    // position is how far the parser had read when the key arrived.
    if (object.contains(name)) {
      error = "duplicate field `" + name + "`" + position_text(text_, offset());
      return false;
    }
    pending_key_ = name;
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(size_t) {
    open_.push_back({place(json::array()), 0});
    return true;
  }
  bool end_array() { return close(); }

  // When the message has no "column " or no ": " after it, the whole text is kept.
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // nlohmann's text reads "[json.exception...] parse error at line L, column C: <what>";
    // keep <what> and give the position in the description's own form.
    std::string message = e.what();
    // Only the part after the column's colon is kept, so nlohmann's prefix and its own position
    // are replaced by the description's line and column.
    const size_t column = message.find("column ");
    const size_t colon =
        column == std::string::npos ? std::string::npos : message.find(": ", column);
    if (colon != std::string::npos) message = message.substr(colon + 2);
    error = message + position_text(text_, position);
    return false;
  }

 private:
  // Values are only added to the innermost open container, so the nodes of the outer open
  // containers stay where they are while it is filled.
  struct Open {
    json* node;
    size_t next_index;  // for arrays: the index the next element takes
  };

  size_t offset() const { return size_t(*furthest_ - text_.data()); }

  // A path {"glyphs", "3", "uv", "1"} gives "/glyphs/3/uv/1"; an empty path gives "", the pointer
  // of the whole document.
  std::string pointer_of_child() {
    std::string pointer;
    for (size_t i = 0; i < path_.size(); ++i) pointer += "/" + path_[i];
    return pointer;
  }

  // Puts a new value into the open container (or makes it the document) and
  // pushes its name onto the path.
  json* place(json v) {
    // The first value of the text becomes the document itself, with an empty path.
    if (open_.empty()) {
      document = std::move(v);
      path_.clear();
      return &document;
    }
    Open& parent = open_.back();
    if (parent.node->is_object()) {
      path_.push_back(pointer_token(pending_key_));
      // The key was already checked by key() not to be present, so this inserts rather than
      // overwrites.
      return &((*parent.node)[pending_key_] = std::move(v));
    }
    // Array elements are named by their index in order of arrival, counted in the Open entry.
    path_.push_back(std::to_string(parent.next_index++));
    parent.node->push_back(std::move(v));
    return &parent.node->back();
  }

  bool value(json v) {
    place(std::move(v));
    finish();
    return true;
  }

  // The container is popped before finish(), so its end is recorded under its own pointer and then
  // its token is removed.
  bool close() {
    open_.pop_back();
    finish();
    return true;
  }

  void finish() {
    // Values too deep or with too long a token get no entry; where() then falls back to the end of
    // the text.
    if (reportable()) end_of[pointer_of_child()] = offset();
    if (!path_.empty()) path_.pop_back();
  }

  // Errors point at most four levels down (/glyphs/i/uv/k), through field
  // names and indices. Only such values are remembered, so a deeply nested or
  // long-keyed description costs memory in proportion to its size.
  static constexpr size_t DEEPEST_REPORTED = 4;
  static constexpr size_t LONGEST_TOKEN = 20;  // digits of the largest index
  bool reportable() const {
    if (path_.size() > DEEPEST_REPORTED) return false;
    for (const std::string& token : path_) {
      if (token.size() > LONGEST_TOKEN) return false;
    }
    return true;
  }

  std::string_view text_;
  const char** furthest_;
  std::vector<Open> open_;
  std::vector<std::string> path_;
  std::string pending_key_;
};

// Turns the document into records, with the reader's kind of messages.
class RecordMapper {
 public:
  RecordMapper(std::string_view text, const DescriptionReader& reader)
      : text_(text), reader_(reader) {}

  std::string error;

  // Field 4, "aa", may be missing, which leaves out.aa untouched; the metrics may also be given as
  // a 6-element array in field order, and errors at this level point at "", the document.
  bool metrics(const json& v, FontDescription& out) {
    static constexpr const char* FIELDS[] = {"schema",    "ascent", "lineHeight",
                                             "atlasSize", "aa",     "glyphs"};
    return record(
        v, "", "struct Metrics", FIELDS, 6,
        [&](size_t field, const json& f, const std::string& at) {
          switch (field) {
            case 0:
              return text(f, at, out.schema);
            case 1:
              return integer(f, at, out.ascent);
            case 2:
              return integer(f, at, out.line_height);
            case 3:
              return integers(f, at, out.atlas_size);
            case 4:
              return flag(f, at, out.aa);
            default:
              return glyph_list(f, at, out.glyphs);
          }
        },
        /*optional_field=*/4);
  }

 private:
  static constexpr size_t NONE = size_t(-1);

  std::string where(const std::string& pointer) const {
    const auto found = reader_.end_of.find(pointer);
    // A pointer with no recorded end, such as a missing field or a value too deep to record, is
    // placed at the end of the text.
    return position_text(text_, found == reader_.end_of.end() ? text_.size() : found->second);
  }

  bool fail(const std::string& message, const std::string& pointer) {
    error = message + where(pointer);
    return false;
  }

  // These descriptions go into the messages, e.g. "integer `-3`" or a string quoted by dump().
  static std::string kind(const json& v) {
    switch (v.type()) {
      case json::value_t::null:
        return "null";
      case json::value_t::boolean:
        return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
      case json::value_t::string:
        return "string " + v.dump();
      case json::value_t::number_integer:
      case json::value_t::number_unsigned:
        return "integer `" + v.dump() + "`";
      case json::value_t::number_float:
        return "floating point `" + v.dump() + "`";
      case json::value_t::array:
        return "sequence";
      case json::value_t::object:
        return "map";
      default:
        return "value";
    }
  }

  // A record from an object (named fields) or an array (values in field order).
  template <typename Field>
  bool record(const json& v, const std::string& at, const char* name, const char* const* fields,
              size_t count, Field field, size_t optional_field = NONE) {
    // Only the listed fields are looked up, so keys not in the list are ignored rather than
    // refused.
    if (v.is_object()) {
      for (size_t i = 0; i < count; ++i) {
        const auto found = v.find(fields[i]);
        if (found == v.end()) {
          if (i == optional_field) continue;
          // A missing field is reported at the record's own pointer, since the field itself has no
          // position.
          return fail(std::string("missing field `") + fields[i] + "`", at);
        }
        if (!field(i, *found, at + "/" + fields[i])) return false;
      }
      return true;
    }
    if (v.is_array()) {
      // An array form must have exactly one element per field.
      if (v.size() != count) {
        return fail("invalid length " + std::to_string(v.size()) + ", expected " + name + " with " +
                        std::to_string(count) + " elements",
                    at);
      }
      for (size_t i = 0; i < count; ++i) {
        if (!field(i, v[i], at + "/" + std::to_string(i))) return false;
      }
      return true;
    }
    return fail("invalid type: " + kind(v) + ", expected " + name, at);
  }

  bool text(const json& v, const std::string& at, std::string& out) {
    if (!v.is_string()) return fail("invalid type: " + kind(v) + ", expected a string", at);
    out = v.get<std::string>();
    return true;
  }

  bool flag(const json& v, const std::string& at, bool& out) {
    if (!v.is_boolean()) return fail("invalid type: " + kind(v) + ", expected a boolean", at);
    out = v.get<bool>();
    return true;
  }

  template <typename T>
  bool integer(const json& v, const std::string& at, T& out) {
    // Only 4-byte types get the 32-bit labels; any other size is named as 64-bit.
    const char* expected =
        std::is_signed_v<T> ? (sizeof(T) == 4 ? "i32" : "i64") : (sizeof(T) == 4 ? "u32" : "u64");
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      // Non-negative numbers arrive as unsigned, e.g. 3000000000 fits a uint32_t but fails an
      // int32_t with "invalid value".
      if (u <= uint64_t(std::numeric_limits<T>::max())) {
        out = T(u);
        return true;
      }
    } else if (v.is_number_integer()) {
      const int64_t s = v.get<int64_t>();
      // A negative number is refused for an unsigned T (e.g. -1 for a code), and for a signed T it
      // must not fall below T's minimum.
      if (s >= 0 || std::is_signed_v<T>) {
        if (s >= int64_t(std::numeric_limits<T>::min()) &&
            (s < 0 || uint64_t(s) <= uint64_t(std::numeric_limits<T>::max()))) {
          out = T(s);
          return true;
        }
      }
    } else {
      // Non-numbers, floats included, are a type error; in-range failures fall through to the
      // value error below.
      return fail("invalid type: " + kind(v) + ", expected " + expected, at);
    }
    return fail("invalid value: " + kind(v) + ", expected " + expected, at);
  }

  template <size_t N>
  bool integers(const json& v, const std::string& at, std::array<uint64_t, N>& out) {
    if (!v.is_array()) return fail("invalid type: " + kind(v) + ", expected an array", at);
    // The array must have exactly N elements, and each element is checked at its own pointer at +
    // "/" + index.
    if (v.size() != N) {
      return fail("invalid length " + std::to_string(v.size()) + ", expected an array of length " +
                      std::to_string(N),
                  at);
    }
    for (size_t i = 0; i < N; ++i) {
      if (!integer(v[i], at + "/" + std::to_string(i), out[i])) return false;
    }
    return true;
  }

  bool glyph_list(const json& v, const std::string& at, std::vector<Glyph>& out) {
    if (!v.is_array()) return fail("invalid type: " + kind(v) + ", expected a sequence", at);
    static constexpr const char* FIELDS[] = {"code", "uv", "advance", "bearingX", "bearingY"};
    // The list is sized up front and filled in place; every glyph field is required, since no
    // optional field is passed.
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      Glyph& g = out[i];
      const bool ok = record(v[i], at + "/" + std::to_string(i), "struct Glyph", FIELDS, 5,
                             [&](size_t field, const json& f, const std::string& fat) {
                               switch (field) {
                                 case 0:
                                   return integer(f, fat, g.code);
                                 case 1:
                                   return integers(f, fat, g.uv);
                                 case 2:
                                   return integer(f, fat, g.advance);
                                 case 3:
                                   return integer(f, fat, g.bearing_x);
                                 default:
                                   return integer(f, fat, g.bearing_y);
                               }
                             });
      if (!ok) return false;
    }
    return true;
  }

  std::string_view text_;
  const DescriptionReader& reader_;
};

}  // namespace

bool read_font_description(std::string_view text, FontDescription& out, std::string& error) {
  // Both iterators share `furthest`, starting at the first byte, so the reader's offsets count
  // from the start of the text.
  const char* furthest = text.data();
  DescriptionReader reader(text, &furthest);
  const TrackingIterator first{text.data(), &furthest};
  const TrackingIterator last{text.data() + text.size(), &furthest};
  if (!json::sax_parse(first, last, &reader)) {
    // A failure without a message from the handler gets a generic reason.
    error = reader.error.empty() ? "unreadable description" : reader.error;
    return false;
  }
  RecordMapper mapper(text, reader);
  // The records are built in a local and moved into `out` only on success, so a failed read leaves
  // `out` as it was.
  FontDescription description;
  if (!mapper.metrics(reader.document, description)) {
    error = mapper.error;
    return false;
  }
  out = std::move(description);
  return true;
}
