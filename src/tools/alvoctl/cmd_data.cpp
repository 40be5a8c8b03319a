// alvoctl registre and alvoctl table: the registry and the tables for scripts.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "commands.hpp"
#include "schemas.hpp"
#include "platform/csv.hpp"
#include "platform/csv_import.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "platform/table_values.hpp"

namespace corvel::alvoctl {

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
  platform::csv::Record record;
  for (const auto& f : fields) record.push_back(f.name);
  out += platform::csv::format_record(record);
  for (t.first(); !t.eof(); t.next()) {
    record.clear();
    for (int i = 0; i < t.field_count(); ++i) record.push_back(platform::table_values::to_string(fields[i], t.value(i)));
    out += platform::csv::format_record(record);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace corvel::alvoctl

namespace corvel::alvoctl {

int cmd_importer(const Args& args) {
  if (args.size() != 2) {
    std::fputs("usage: alvoctl importer TABLE CSV\n", stderr);
    return 2;
  }
  const std::filesystem::path table = args[0];
  const auto schema = known_schema(table.filename().string());
  platform::import_csv(args[1], table, schema ? &*schema : nullptr);
  return 0;
}

}  // namespace corvel::alvoctl
