#pragma once
// An independent parser for the sentences we send: python3-nmea2 (Debian),
// run with the system Python. Each sentence comes back as its type, followed
// by its data fields as the parser split them; a sentence it refuses (bad
// checksum, bad layout) comes back as "ERROR ..." on its line.
// pynmea_attributes reads named fields of one sentence as the parser names
// them (e.g. APB "heading_to_dest").
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "temp_dir.hpp"

namespace pynmea_detail {

inline std::vector<std::string> run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  std::string current;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) {
    current += buffer.data();
    if (!current.empty() && current.back() == '\n') {
      current.pop_back();
      lines.push_back(current);
      current.clear();
    }
  }
  return lines;
}

}  // namespace pynmea_detail

// One line per name: the attribute's value, or "ERROR ..." when the sentence
// is refused.
inline std::vector<std::string> pynmea_attributes(const std::string& sentence, const std::vector<std::string>& names) {
  TempDir dir;
  const auto input = dir.path() / "in.txt";
  const auto script = dir.path() / "attributes.py";
  std::ofstream(input, std::ios::binary) << sentence;
  {
    std::ofstream out(script);
    out << "import sys, pynmea2\n"
           "try:\n"
           "    m = pynmea2.parse(open(sys.argv[1], newline='').read(), check=True)\n"
           "    for name in sys.argv[2:]:\n"
           "        print(getattr(m, name))\n"
           "except Exception as e:\n"
           "    print('ERROR', type(e).__name__, e)\n";
  }
  std::string command = "/usr/bin/python3 " + script.string() + " " + input.string();
  for (const auto& n : names) command += " " + n;
  return pynmea_detail::run(command + " 2>&1");
}

inline std::vector<std::string> pynmea_parse(const std::vector<std::string>& sentences) {
  TempDir dir;
  const auto input = dir.path() / "in.txt";
  const auto script = dir.path() / "parse.py";
  {
    std::ofstream out(input, std::ios::binary);
    for (const auto& s : sentences) out << s << "\r\n";
  }
  {
    std::ofstream out(script);
    out << "import sys, pynmea2\n"
           "for line in open(sys.argv[1], newline='').read().split('\\r\\n')[:-1]:\n"
           "    try:\n"
           "        m = pynmea2.parse(line, check=True)\n"
           "        print('|'.join([m.sentence_type] + list(m.data)))\n"
           "    except Exception as e:\n"
           "        print('ERROR', type(e).__name__, e)\n";
  }
  return pynmea_detail::run("/usr/bin/python3 " + script.string() + " " + input.string() + " 2>&1");
}
