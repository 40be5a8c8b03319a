#pragma once
// An independent parser for the sentences we send: python3-nmea2 (Debian),
// run with the system Python. Each sentence comes back as its type, followed
// by its data fields as the parser split them; a sentence it refuses (bad
// checksum, bad layout) comes back as "ERROR ..." on its line.
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "temp_dir.hpp"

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
  const std::string command = "/usr/bin/python3 " + script.string() + " " + input.string() + " 2>&1";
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
