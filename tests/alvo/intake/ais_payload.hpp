#pragma once
// Builds AIS payloads bit by bit for the tests.
#include <cstdint>
#include <string>
#include <vector>

class PayloadBuilder {
 public:
  PayloadBuilder& put(std::uint64_t value, int bits) {
    for (int b = bits - 1; b >= 0; --b) bits_.push_back(static_cast<std::uint8_t>((value >> b) & 1));
    return *this;
  }
  PayloadBuilder& text(const std::string& s, int chars) {
    for (int i = 0; i < chars; ++i) {
      unsigned c = i < static_cast<int>(s.size()) ? static_cast<unsigned char>(s[i]) : '@';
      put(c >= 64 ? c - 64 : c, 6);
    }
    return *this;
  }
  std::string armoured() const {
    std::string out;
    for (std::size_t i = 0; i < bits_.size(); i += 6) {
      unsigned v = 0;
      for (std::size_t k = 0; k < 6; ++k) v = (v << 1) | (i + k < bits_.size() ? bits_[i + k] : 0);
      out += static_cast<char>(v < 40 ? v + 48 : v + 56);
    }
    return out;
  }

 private:
  std::vector<std::uint8_t> bits_;
};

// A type 1 position report.
inline std::string type1(std::uint32_t mmsi, std::uint64_t lon, std::uint64_t lat, unsigned sog, unsigned cog,
                         unsigned heading, unsigned status = 0) {
  PayloadBuilder b;
  b.put(1, 6).put(0, 2).put(mmsi, 30).put(status, 4).put(0, 8).put(sog, 10).put(1, 1).put(lon, 28).put(lat, 27)
      .put(cog, 12).put(heading, 9).put(0, 6).put(0, 2).put(0, 3).put(0, 1).put(0, 19);
  return b.armoured();
}

// A type 5 static and voyage report.
inline std::string type5(std::uint32_t mmsi, const std::string& name, unsigned month, unsigned day, unsigned hour,
                         unsigned minute, unsigned draught, const std::string& destination) {
  PayloadBuilder b;
  b.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 2).put(9134270, 30).text("3FOF8", 7).text(name, 20).put(70, 8)
      .put(225, 9).put(70, 9).put(1, 6).put(31, 6).put(1, 4).put(month, 4).put(day, 5).put(hour, 5).put(minute, 6)
      .put(draught, 8).text(destination, 20).put(0, 1).put(0, 1);
  return b.armoured();
}
