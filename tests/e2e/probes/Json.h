// A one-line JSON object writer for the probes: the driver reads one object per line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace probe {

class JsonLine {
public:
  JsonLine& str(std::string_view key, std::string_view value) {
    field(key);
    quote(value);
    return *this;
  }
  JsonLine& num(std::string_view key, long long value) {
    field(key);
    out_ += std::to_string(value);
    return *this;
  }
  JsonLine& flag(std::string_view key, bool value) {
    field(key);
    out_ += value ? "true" : "false";
    return *this;
  }
  JsonLine& ints(std::string_view key, std::initializer_list<long long> values) {
    field(key);
    out_ += '[';
    bool first = true;
    for (long long v : values) {
      if (!first) out_ += ',';
      out_ += std::to_string(v);
      first = false;
    }
    out_ += ']';
    return *this;
  }
  // A raw JSON value (an object written by another JsonLine, or null).
  JsonLine& raw(std::string_view key, std::string_view json) {
    field(key);
    out_ += json;
    return *this;
  }

  std::string text() const { return out_ + '}'; }

  // Flushes at once: the driver reads while the probe may still be waiting.
  void print() const {
    std::string line = text() + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }

private:
  void field(std::string_view key) {
    out_ += out_.size() > 1 ? "," : "";
    quote(key);
    out_ += ':';
  }
  void quote(std::string_view s) {
    out_ += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_ += buf;
          } else {
            out_ += static_cast<char>(c);
          }
      }
    }
    out_ += '"';
  }

  std::string out_ = "{";
};

}  // namespace probe
