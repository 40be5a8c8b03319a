// alvoctl maree PORT AAAA-MM-JJ [--complet] [--image F.png]: the high and
// low waters of a UTC day at a reference port, by the tide window's method,
// from bd/reference.db of the current (data) directory; --complet by every
// constituent of bd/harmoniques.db; --image draws the day's curve as the
// window does.
#include <QApplication>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "alvo/tides/ui/courbe_maree.hpp"
#include "commands.hpp"
#include "marees/harmonique.hpp"
#include "marees/journee.hpp"
#include "marees/tables_maree.hpp"
#include "platform/paths.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvoctl {

namespace {

constexpr const char* kUsage = "usage: alvoctl maree PORT AAAA-MM-JJ [--complet] [--image F.png]\n";

bool lire_date(const std::string& texte, int& a, int& m, int& j) {
  if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (texte[i] < '0' || texte[i] > '9') return false;
  a = std::stoi(texte.substr(0, 4));
  m = std::stoi(texte.substr(5, 2));
  j = std::stoi(texte.substr(8, 2));
  using namespace std::chrono;
  return year_month_day{year{a}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(j)}}.ok();
}

int dessiner(const std::string& fichier, const std::string& port, const std::string& date,
             const marees::JourMaree& jour) {
  dessiner_sans_ecran();
  std::unique_ptr<QApplication> app;
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char nom[] = "alvoctl";
    static char* argv[] = {nom, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  const auto image = alvo::tides::ui::image_courbe(
      QString::fromStdString(port + " — " + date + " (UT)"), alvo::tides::ui::quarts_heure(jour), QSize(800, 400));
  if (!image.save(QString::fromStdString(fichier), "PNG")) {
    std::fprintf(stderr, "alvoctl maree: impossible d'écrire l'image « %s »\n", fichier.c_str());
    return 1;
  }
  return 0;
}

// Every constituent of the port's set ("bd/harmoniques.db"), extremes to the minute.
int maree_complete(const std::string& port, const std::string& date, const marees::tsmar& m, double z0_mm) {
  const auto table = platform::resolve_path(std::filesystem::current_path(), "bd/harmoniques.db");
  if (!std::filesystem::exists(table)) {
    std::fprintf(stderr, "alvoctl maree: table des constantes complètes absente : %s\n", table.string().c_str());
    return 1;
  }
  const auto ondes = marees::lire_harmoniques(table, port);
  if (ondes.empty()) {
    std::fprintf(stderr, "alvoctl maree: pas de constantes complètes pour le port « %s »\n", port.c_str());
    return 1;
  }
  const marees::PredicteurComplet p(ondes, z0_mm);
  for (const auto& e : marees::extremes_complets(p, m.annee, m.mois, m.jour)) {
    const int minute = static_cast<int>(std::lround(e.minute));
    if (minute >= 1440) continue;  // rounds into the next day
    std::printf("%s %sT%02d:%02dZ %s\n", e.pleine_mer ? "PM" : "BM", date.c_str(), minute / 60, minute % 60,
                shared::format_fixed(e.hauteur, 2, shared::kPoint).c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int cmd_maree(const Args& args) {
  Args pos;
  std::string image;
  bool complet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--complet") {
      complet = true;
    } else if (args[i] == "--image" && i + 1 < args.size()) {
      image = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::fprintf(stderr, "alvoctl maree: option inconnue « %s »\n%s", args[i].c_str(), kUsage);
      return 2;
    } else {
      pos.push_back(args[i]);
    }
  }
  if (pos.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& port = pos[0];
  marees::tsmar m;
  m.nom_port = port;
  m.decalage_ut = 0;  // the day and the times are UTC
  if (!lire_date(pos[1], m.annee, m.mois, m.jour)) {
    std::fprintf(stderr, "alvoctl maree: date invalide « %s » (attendu AAAA-MM-JJ)\n", pos[1].c_str());
    return 1;
  }
  if (!marees::port_reference(port)) {
    std::fprintf(stderr, "alvoctl maree: port inconnu « %s »\n", port.c_str());
    return 1;
  }
  const auto table = platform::resolve_path(std::filesystem::current_path(), "bd/reference.db");
  if (!std::filesystem::exists(table)) {
    std::fprintf(stderr, "alvoctl maree: table des ports absente : %s\n", table.string().c_str());
    return 1;
  }
  const auto a = marees::lire_constantes(table, port);
  if (!a) {
    std::fprintf(stderr, "alvoctl maree: pas de constantes pour le port « %s »\n", port.c_str());
    return 1;
  }
  m.a = *a;
  if (complet) return maree_complete(port, pos[1], m, (*a)[20]);
  const auto jour = marees::calculer_journee(marees::Predicteur(m));
  for (const auto& e : marees::en_ordre(marees::trouver_extremes(jour, marees::RegleExtreme::MilieuPalier))) {
    std::printf("%s %sT%02d:%02dZ %s\n", e.pleine_mer ? "PM" : "BM", pos[1].c_str(), e.minute / 60, e.minute % 60,
                shared::format_fixed(e.hauteur, 2, shared::kPoint).c_str());
  }
  if (std::fflush(stdout) != 0) return 1;
  return image.empty() ? 0 : dessiner(image, port, pos[1], jour);
}

}  // namespace corvel::alvoctl
