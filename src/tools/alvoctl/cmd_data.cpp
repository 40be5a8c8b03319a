// alvoctl registre and alvoctl table: the registry and the tables for scripts.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "commands.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"

namespace corvel::alvoctl {

namespace {

// RFC 4180: a field holding a comma, a quote or a line break is quoted, with
// its quotes doubled.
std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace

int cmd_registre(const Args& args) {
  bool integer = false;
  Args rest;
  for (const auto& a : args) {
    if (a == "--entier") integer = true;
    else rest.push_back(a);
  }
  if (rest.size() != 3 && rest.size() != 4) {
    std::fputs("usage: alvoctl registre [--entier] KEY SECTION NAME [VALUE]\n", stderr);
    return 2;
  }
  platform::Registry reg;
  if (rest.size() == 4) {
    if (integer) {
      std::int32_t n = 0;
      const auto& v = rest[3];
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        std::fprintf(stderr, "alvoctl registre: « %s » n'est pas un entier 32 bits\n", v.c_str());
        return 2;
      }
      reg.write_integer(rest[0], rest[1], rest[2], n);
    } else {
      reg.write_string(rest[0], rest[1], rest[2], rest[3]);
    }
    return 0;
  }
  if (!reg.exists(rest[0], rest[1], rest[2])) {
    std::fprintf(stderr, "alvoctl registre: valeur absente : %s [%s] %s\n", rest[0].c_str(), rest[1].c_str(),
                 rest[2].c_str());
    return 1;
  }
  std::cout << reg.read_string(rest[0], rest[1], rest[2], "") << '\n';
  return 0;
}

int cmd_table(const Args& args) {
  if (args.size() != 1) {
    std::fputs("usage: alvoctl table FILE\n", stderr);
    return 2;
  }
  std::filesystem::path file = args[0];
  if (!std::filesystem::exists(file)) file = platform::resolve_path(std::filesystem::current_path(), args[0]);
  auto t = platform::Table::open(file);
  std::string out;
  const auto& fields = t.fields();
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + csv_field(fields[i].name);
  out += "\r\n";
  for (t.first(); !t.eof(); t.next()) {
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + csv_field(t.as_string(fields[i].name));
    out += "\r\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace corvel::alvoctl
