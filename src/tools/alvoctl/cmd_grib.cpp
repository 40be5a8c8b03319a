// alvoctl grib FICHIER [--echeance H]: the 10 m wind of a GRIB file written
// to "gribdata.db" of the current (data) directory, as AlvoGrib writes it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "commands.hpp"
#include "grib/gribdata.hpp"

namespace corvel::alvoctl {

namespace {
constexpr const char* kUsage = "usage: alvoctl grib FICHIER [--echeance H]\n";
}

int cmd_grib(const Args& args) {
  std::optional<std::string> fichier;
  std::optional<long> echeance;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--echeance" && i + 1 < args.size()) {
      const std::string& h = args[++i];
      char* fin = nullptr;
      const long v = std::strtol(h.c_str(), &fin, 10);
      if (h.empty() || *fin != '\0' || v < 0) {
        std::fprintf(stderr, "alvoctl grib: échéance invalide : %s\n", h.c_str());
        return 2;
      }
      echeance = v;
    } else if (!fichier && !args[i].starts_with("--")) {
      fichier = args[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!fichier) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto champ = grib::importer_grib(*fichier, std::filesystem::current_path(), echeance);
    std::printf("%s\n", grib::resume(champ).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "alvoctl grib: %s\n", e.what());
    return 1;
  }
}

}  // namespace corvel::alvoctl
