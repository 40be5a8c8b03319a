#include "peers.hpp"

#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

std::string shell_quote(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

std::string run_command(const std::string& command, bool any_status) {
  FILE* raw = popen(command.c_str(), "r");
  if (!raw) throw std::runtime_error("cannot start: " + command);
  std::string out;
  std::array<char, 65536> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), raw)) > 0) out.append(buf.data(), n);
  const int status = pclose(raw);
  if (!any_status && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
    throw std::runtime_error("failed (" + std::to_string(status) + "): " + command);
  return out;
}

bool has_program(const std::string& name) {
  return std::system(("command -v " + shell_quote(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}
