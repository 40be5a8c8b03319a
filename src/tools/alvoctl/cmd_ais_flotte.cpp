// alvoctl ais-flotte: a few vessels sailing around a place, sent as AIVDM
// sentences at a steady pace, for the demo's AIS port and for tests. Each
// vessel follows a closed track at its own speed; every round sends one
// position report per vessel, and the static and voyage data (type 5, two
// sentences) on the first round and then every few rounds.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "commands.hpp"

namespace corvel::alvoctl {

namespace {

namespace tg = alvo::targets;

constexpr const char* kUsage =
    "usage: alvoctl ais-flotte [--centre LAT LON] [--navires N] [--periode SECONDES] [--cycles N]\n"
    "                          [--statiques N] [--sortie FICHIER] [--sans-attente]\n"
    "  N vessels (1 to 5, default 5) around LAT LON (decimal degrees, default off Groix,\n"
    "  47.675 -3.40); a round every SECONDES (default 2), static data every N rounds\n"
    "  (default 15); N rounds in all (default 0: until stopped); sentences to FICHIER (a\n"
    "  file or a serial device) instead of standard output; --sans-attente: the rounds\n"
    "  at once, the vessels' time still advancing by the period.\n";

constexpr double kPi = 3.14159265358979323846;

// A point of a track, in nautical miles east and north of the centre.
struct Point {
  double est = 0.0, nord = 0.0;
};

struct Navire {
  std::uint32_t mmsi;
  int type_rapport;  // 1, 2 or 3
  const char* nom;
  const char* indicatif;
  int type_navire;
  int statut;
  double vitesse;  // knots
  double derive;   // heading minus course, degrees
  int proue, poupe, babord, tribord;
  double tirant;   // metres
  const char* destination;
  std::vector<Point> route;  // closed: the last point leads back to the first
};

// Around the Coureaux de Groix, between Port-Tudy and the Lorient entrance
// (offsets from 47.675 N 3.40 W).
std::vector<Navire> flotte() {
  return {
      {227006610, 1, "KREIZ AR MOR", "FGRX", 60, 0, 12.0, 1.0, 30, 15, 6, 6, 2.8, "PORT TUDY",
       {{-1.86, -1.86}, {-0.30, 0.20}, {1.37, 1.68}, {-0.30, 0.20}}},
      {227318450, 3, "AR BESKED", "FHBK", 30, 7, 3.5, -3.0, 12, 8, 3, 3, 3.2, "LORIENT",
       {{0.5, -2.5}, {2.5, -2.5}, {2.5, -3.5}, {0.5, -3.5}}},
      {228004371, 1, "SKOL VOR", "FJSV", 36, 8, 6.2, -6.0, 7, 5, 2, 2, 1.9, "BELLE ILE",
       {{-2.5, 0.5}, {-1.0, 2.0}, {-0.5, 0.0}}},
      {226015900, 1, "PENFRET", "FNPF", 70, 0, 9.5, 2.0, 70, 18, 8, 8, 5.6, "LORIENT KERGROISE",
       {{4.0, -4.0}, {1.8, 0.9}}},
      {227004560, 2, "PILOTE 56", "FPLT", 50, 0, 14.0, 0.0, 9, 5, 2, 2, 1.2, "LORIENT",
       {{1.3, 1.5}, {3.0, -1.0}, {2.0, -2.0}, {0.5, 0.0}}},
  };
}

double distance(Point a, Point b) { return std::hypot(b.est - a.est, b.nord - a.nord); }

// Where a vessel is after `secondes` of sailing from its first point, and its
// course over ground.
struct Etat {
  Point point;
  double route = 0.0;
};
Etat etat(const Navire& n, double secondes) {
  const auto& r = n.route;
  double perimetre = 0.0;
  for (std::size_t i = 0; i < r.size(); ++i) perimetre += distance(r[i], r[(i + 1) % r.size()]);
  double s = std::fmod(n.vitesse * secondes / 3600.0, perimetre);
  for (std::size_t i = 0;; i = (i + 1) % r.size()) {
    const Point a = r[i], b = r[(i + 1) % r.size()];
    const double l = distance(a, b);
    if (s <= l || l == 0.0) {
      const double f = l > 0.0 ? s / l : 0.0;
      double route = std::atan2(b.est - a.est, b.nord - a.nord) * 180.0 / kPi;
      if (route < 0.0) route += 360.0;
      return {{a.est + f * (b.est - a.est), a.nord + f * (b.nord - a.nord)}, route};
    }
    s -= l;
  }
}

double angle_360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

// The sentences of one vessel at `secondes` into the run.
std::vector<std::string> phrases_navire(const Navire& n, std::size_t rang, double lat0, double lon0, double secondes,
                                        bool statiques, int& sequence) {
  const Etat e = etat(n, secondes);
  tg::PositionAis p;
  p.statut = n.statut;
  p.latitude = lat0 + e.point.nord / 60.0;
  p.longitude = lon0 + e.point.est / (60.0 * std::cos(lat0 * kPi / 180.0));
  // Reported speed and course wander a little around the track's, as a
  // real receiver's do.
  const double t = secondes + 37.0 * static_cast<double>(rang);
  p.sog = std::round(std::max(0.0, n.vitesse + 0.2 * std::sin(t / 23.0)) * 10.0) / 10.0;
  p.cog = std::round(angle_360(e.route + 1.5 * std::sin(t / 17.0)) * 10.0) / 10.0;
  if (p.cog >= 360.0) p.cog = 0.0;
  p.cap_vrai = static_cast<int>(std::lround(angle_360(e.route + n.derive))) % 360;
  p.precision = true;
  const int seconde = static_cast<int>(std::fmod(secondes, 60.0));
  const char canal = rang % 2 == 0 ? 'A' : 'B';
  const auto position = tg::encoder_position(n.type_rapport, n.mmsi, p, seconde);
  auto r = tg::phrases_ais(position.charge, position.remplissage, canal, 0);
  if (statiques) {
    tg::StatiqueAis s;
    s.imo = 0;
    s.indicatif = n.indicatif;
    s.nom = n.nom;
    s.type_navire = n.type_navire;
    s.proue = n.proue;
    s.poupe = n.poupe;
    s.babord = n.babord;
    s.tribord = n.tribord;
    s.tirant_eau = n.tirant;
    s.destination = n.destination;
    s.eta = tg::EtaAis{0, 0, 24, 60};  // not available
    const auto statique = tg::encoder_statique(n.mmsi, s);
    sequence = (sequence + 1) % 10;
    for (auto& f : tg::phrases_ais(statique.charge, statique.remplissage, canal, sequence)) r.push_back(std::move(f));
  }
  return r;
}

// Where the sentences go: standard output, or a file or device opened once.
class Destination {
 public:
  explicit Destination(const std::string& chemin) {
    if (chemin.empty()) return;
    fd_ = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error(chemin + " : " + std::strerror(errno));
  }
  ~Destination() {
    if (fd_ != STDOUT_FILENO) ::close(fd_);
  }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  void ecrire(const std::string& texte) {
    std::size_t fait = 0;
    while (fait < texte.size()) {
      const auto n = ::write(fd_, texte.data() + fait, texte.size() - fait);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw std::runtime_error(std::string("écriture impossible : ") + std::strerror(errno));
      fait += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_ = STDOUT_FILENO;
};

struct Options {
  double lat = 47.675, lon = -3.40;
  int navires = 5;
  double periode = 2.0;
  bool attendre = true;
  long cycles = 0;
  int statiques = 15;
  std::string sortie;
};

double nombre(const std::string& t, const char* quoi) {
  std::size_t fin = 0;
  double v = 0.0;
  try {
    v = std::stod(t, &fin);
  } catch (const std::exception&) {
    fin = 0;
  }
  if (fin != t.size() || t.empty() || !std::isfinite(v)) throw std::invalid_argument(std::string(quoi) + " : « " + t + " » n'est pas un nombre");
  return v;
}

Options lire_options(const Args& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::size_t valeurs = a == "--centre" ? 2 : 1;
    if (a == "--sans-attente") {
      o.attendre = false;
      continue;
    }
    if (i + valeurs >= args.size()) throw std::invalid_argument("option " + a + " sans sa valeur");
    if (a == "--centre") {
      o.lat = nombre(args[i + 1], "latitude");
      o.lon = nombre(args[i + 2], "longitude");
      if (std::fabs(o.lat) > 80.0 || std::fabs(o.lon) > 180.0) throw std::invalid_argument("centre hors limites");
      i += 2;
    } else if (a == "--navires") {
      o.navires = static_cast<int>(nombre(args[++i], "navires"));
      if (o.navires < 1 || o.navires > 5) throw std::invalid_argument("de 1 à 5 navires");
    } else if (a == "--periode") {
      o.periode = nombre(args[++i], "période");
      if (o.periode <= 0.0 || o.periode > 3600.0) throw std::invalid_argument("période hors de 0 à 3600 s");
    } else if (a == "--cycles") {
      const double c = nombre(args[++i], "cycles");
      if (c < 0.0 || c != std::floor(c)) throw std::invalid_argument("nombre de cycles invalide");
      o.cycles = static_cast<long>(c);
    } else if (a == "--statiques") {
      const double s = nombre(args[++i], "statiques");
      if (s < 1.0 || s != std::floor(s) || s > 1000.0) throw std::invalid_argument("--statiques hors de 1 à 1000");
      o.statiques = static_cast<int>(s);
    } else if (a == "--sortie") {
      o.sortie = args[++i];
    } else {
      throw std::invalid_argument("option inconnue " + a);
    }
  }
  return o;
}

}  // namespace

int cmd_ais_flotte(const Args& args) {
  Options o;
  try {
    o = lire_options(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "alvoctl ais-flotte: %s\n%s", e.what(), kUsage);
    return 2;
  }
  auto navires = flotte();
  navires.resize(static_cast<std::size_t>(o.navires));
  Destination sortie(o.sortie);
  // Each round's sentences are spread over the period, vessel by vessel.
  const auto pas = std::chrono::duration<double>(o.periode / static_cast<double>(navires.size()));
  auto echeance = std::chrono::steady_clock::now();
  int sequence = 0;
  for (long cycle = 0; o.cycles == 0 || cycle < o.cycles; ++cycle) {
    const bool statiques = cycle % o.statiques == 0;
    for (std::size_t k = 0; k < navires.size(); ++k) {
      const double secondes = static_cast<double>(cycle) * o.periode + static_cast<double>(k) * pas.count();
      std::string texte;
      for (const auto& p : phrases_navire(navires[k], k, o.lat, o.lon, secondes, statiques, sequence))
        texte += p + "\r\n";
      sortie.ecrire(texte);
      if (o.attendre) {
        echeance += std::chrono::duration_cast<std::chrono::steady_clock::duration>(pas);
        const auto maintenant = std::chrono::steady_clock::now();
        if (echeance > maintenant) std::this_thread::sleep_until(echeance);
        else echeance = maintenant;  // late (a stalled port): no burst afterwards
      }
    }
  }
  return 0;
}

}  // namespace corvel::alvoctl
