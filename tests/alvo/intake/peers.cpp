#include "peers.hpp"

#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/intake/phrase.hpp"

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

std::vector<corvel::alvo::targets::MessageAis> decode_ais_lines(const std::vector<std::string>& lines) {
  namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;
  std::vector<tg::MessageAis> out;
  tg::AssembleurAis assembler;
  for (const auto& line : lines) {
    const auto start = line.find('!');
    if (start == std::string::npos || line.front() == '#') continue;  // comment lines
    std::string_view s = std::string_view(line).substr(start);
    if (s.size() < 6 || (s.substr(3, 3) != "VDM" && s.substr(3, 3) != "VDO")) continue;
    const auto star = s.find('*');
    if (star != std::string_view::npos) s = s.substr(0, std::min(s.size(), star + 3));
    if (!in::controle_valide(s)) continue;
    const auto p = tg::lire_phrase_ais(s);
    if (!p) continue;
    const auto r = assembler.ajouter(*p);
    if (r.etat != tg::AssembleurAis::Etat::Complet) continue;
    const auto d = tg::decoder_charge(r.charge);
    if (d.message) out.push_back(*d.message);
  }
  return out;
}
