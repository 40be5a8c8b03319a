// alvoctl polaire: the boat's polar in the common folder, as alvo_exe keeps
// it: loaded from the archive, raised from a records table between two
// dates, and the target speed and best VMG for a wind and a heading.
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "alvo/performance/polaire.hpp"
#include "alvo/performance/tables_polaire.hpp"
#include "commands.hpp"
#include "platform/paths.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/date_time.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvoctl {

namespace {

namespace perf = alvo::performance;

constexpr const char* kUsage =
    "usage: alvoctl polaire charger NAVIRE [--reference]\n"
    "       alvoctl polaire maj RELEVES DEBUT FIN\n"
    "       alvoctl polaire cible VENT DIRECTION CAP\n"
    "  charger: the boat's current polar (or reference, NAVIRE.pol) of the archive\n"
    "           into valpol.db, valpolold.db, valpolinit.db of the common folder\n"
    "  maj:     valpol.db and valpolinit.db raised with the records of RELEVES dated\n"
    "           DEBUT to FIN (\"AAAA-MM-JJ HH:MM:SS\" or \"JJ/MM/AAAA HH:MM:SS\")\n"
    "  cible:   target speed, polar cell and best VMG of valpol.db for a true wind\n"
    "           of VENT knots from DIRECTION and a heading CAP (degrees)\n";

std::optional<shared::DateTime> date(const std::string& t) {
  if (auto d = shared::DateTime::from_table_text(t)) return d;
  return shared::DateTime::from_short_text(t);
}

std::optional<double> nombre(const std::string& t, double mini, double maxi) {
  const auto v = contrats::lire_nombre(t);
  if (!v || !std::isfinite(*v) || *v < mini || *v > maxi) return std::nullopt;
  return v;
}

std::string g(double v) { return shared::format_general(v, shared::kPoint); }

void record(const char* nom, const perf::Record& r) {
  if (!r.existe()) {
    std::printf("%s aucun\n", nom);
    return;
  }
  const double hors_vent = r.angle > 180 ? 360 - r.angle : r.angle;
  const double vmg = std::abs(std::cos(hors_vent * M_PI / 180.0) * r.vitesse);
  std::printf("%s %s° %s nd VMG %s nd\n", nom, g(r.angle).c_str(), g(r.vitesse).c_str(),
              g(std::round(vmg * 100) / 100).c_str());
}

}  // namespace

int cmd_polaire(const Args& args) {
  const auto commun = platform::common_folder();
  try {
    if (args.size() >= 2 && args.size() <= 3 && args[0] == "charger") {
      const bool reference = args.size() == 3 && args[2] == "--reference";
      if (args.size() == 3 && !reference) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      const auto grille = perf::ChargerPolaire(commun, args[1], !reference);
      double maxi = 0;
      for (const auto& r : grille)
        for (double v : r) maxi = std::max(maxi, v);
      std::printf("polaire %s de %s chargée (vitesse maxi %s nd)\n", reference ? "de référence" : "en cours",
                  args[1].c_str(), g(maxi).c_str());
      return 0;
    }
    if (args.size() == 4 && args[0] == "maj") {
      const auto debut = date(args[2]), fin = date(args[3]);
      if (!debut || !fin) {
        std::fprintf(stderr, "alvoctl polaire: date incorrecte : %s %s\n", args[2].c_str(), args[3].c_str());
        return 1;
      }
      const int n = perf::MettreAJourPolaire(commun, args[1], *debut, *fin);
      std::printf("%d relevés pris en compte\n", n);
      return 0;
    }
    if (args.size() == 4 && args[0] == "cible") {
      const auto vent = nombre(args[1], 0, 200), direction = nombre(args[2], -360, 720), cap = nombre(args[3], -360, 720);
      if (!vent || !direction || !cap) {
        std::fputs("alvoctl polaire: nombre incorrect\n", stderr);
        return 1;
      }
      const auto grille = perf::lire_table_polaire(platform::resolve_path(commun, perf::kValpol));
      std::printf("cible %s nd\n", g(perf::VitesseCible(grille, *vent, *direction, *cap)).c_str());
      std::printf("polaire %s nd\n", g(perf::VitessePolaire(grille, *vent, *direction, *cap)).c_str());
      const auto m = perf::meilleurs_vmg(grille, perf::colonne_affichee(*vent));
      record("pres tribord", m.tribord_pres);
      record("pres babord", m.babord_pres);
      record("portant tribord", m.tribord_portant);
      record("portant babord", m.babord_portant);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "alvoctl polaire: %s\n", e.what());
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace corvel::alvoctl
