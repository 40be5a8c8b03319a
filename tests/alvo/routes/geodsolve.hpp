#pragma once
// GeographicLib's GeodSolve as the reference for distances and courses, on
// the sphere where one nautical mile is one minute of arc (radius
// 6366707.0195 m, flattening 0).
#include <stdio.h>
#include <sys/wait.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../support/temp_dir.hpp"
#include "shared/types.hpp"

struct Geodesique {
  double cap = 0.0;       // initial azimuth, degrees in [0, 360)
  double distance = 0.0;  // nautical miles
};

// One inverse problem per pair, solved by one run of GeodSolve.
inline std::vector<Geodesique> geodsolve_inverse(
    const std::vector<std::pair<corvel::shared::t_position, corvel::shared::t_position>>& paires) {
  TempDir dir;
  std::ostringstream in;
  in.precision(12);
  for (auto& [a, b] : paires) in << a.latitude << ' ' << a.longitude << ' ' << b.latitude << ' ' << b.longitude << '\n';
  const auto fichier = dir.write("paires.txt", in.str());
  const std::string commande = "GeodSolve -i -e 6366707.0195 0 -p 9 --input-file '" + fichier.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(commande.c_str(), "r"), ::pclose);
  if (!p) throw std::runtime_error("GeodSolve ne démarre pas");
  std::string sortie;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) sortie.append(buf, n);
  const int statut = ::pclose(p.release());
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) throw std::runtime_error("GeodSolve a échoué : " + sortie);
  std::vector<Geodesique> r;
  std::istringstream out(sortie);
  double azi1, azi2, s12;
  while (out >> azi1 >> azi2 >> s12) {
    if (azi1 < 0) azi1 += 360.0;
    r.push_back({azi1, s12 / 1852.0});
  }
  if (r.size() != paires.size()) throw std::runtime_error("GeodSolve : réponse incomplète : " + sortie);
  return r;
}

// Whole-degree course difference, folded into [0, 180].
inline double ecart_cap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}
