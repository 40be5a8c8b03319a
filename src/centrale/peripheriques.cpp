#include "centrale/peripheriques.hpp"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace corvel::centrale {

namespace fs = std::filesystem;

namespace {

// "ttyS2" before "ttyS10": runs of digits compare by value.
bool ordre_naturel(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  auto chiffre = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (chiffre(a[i]) && chiffre(b[j])) {
      std::size_t fi = i, fj = j;
      while (fi < a.size() && chiffre(a[fi])) ++fi;
      while (fj < b.size() && chiffre(b[fj])) ++fj;
      std::string_view na(a.data() + i, fi - i), nb(b.data() + j, fj - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = fi;
      j = fj;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

std::string decrire(const PortSysteme& p) {
  if (p.fabricant.empty() || p.description.find(p.fabricant) != std::string::npos) return p.description;
  if (p.description.empty()) return p.fabricant;
  return p.description + " (" + p.fabricant + ")";
}

}  // namespace

std::vector<Peripherique> fusionner_peripheriques(std::vector<LienStable> liens, std::vector<PortSysteme> ports) {
  std::sort(liens.begin(), liens.end(),
            [](const LienStable& a, const LienStable& b) { return ordre_naturel(a.chemin, b.chemin); });
  std::vector<Peripherique> out;
  std::set<std::string> cibles;
  for (auto& lien : liens) {
    if (std::any_of(out.begin(), out.end(), [&](const Peripherique& p) { return p.chemin == lien.chemin; })) continue;
    Peripherique p{lien.chemin, lien.cible, {}, true};
    const auto port = std::find_if(ports.begin(), ports.end(), [&](const PortSysteme& s) { return s.chemin == lien.cible; });
    if (port != ports.end()) p.description = decrire(*port);
    cibles.insert(lien.cible);
    out.push_back(std::move(p));
  }
  std::vector<Peripherique> decrits, nus;
  for (const auto& port : ports) {
    if (port.chemin.empty() || cibles.count(port.chemin)) continue;
    cibles.insert(port.chemin);
    Peripherique p{port.chemin, port.chemin, decrire(port), false};
    (p.description.empty() ? nus : decrits).push_back(std::move(p));
  }
  for (auto* groupe : {&decrits, &nus}) {
    std::sort(groupe->begin(), groupe->end(),
              [](const Peripherique& a, const Peripherique& b) { return ordre_naturel(a.chemin, b.chemin); });
    std::move(groupe->begin(), groupe->end(), std::back_inserter(out));
  }
  return out;
}

std::string libelle_peripherique(const Peripherique& p) {
  std::string texte = p.stable ? fs::path(p.chemin).filename().string() + " (" + p.cible + ")" : p.chemin;
  if (!p.description.empty()) texte += " : " + p.description;
  return texte;
}

std::vector<LienStable> liens_stables(const fs::path& dossier) {
  std::vector<LienStable> liens;
  std::error_code ec;
  for (const auto& entree : fs::directory_iterator(dossier, ec)) {
    std::error_code ec2;
    const fs::path cible = fs::canonical(entree.path(), ec2);
    if (ec2) continue;  // a link left by a device that is gone
    liens.push_back({entree.path().string(), cible.string()});
  }
  return liens;
}

std::vector<Peripherique> peripheriques_presents(const fs::path& dossier_par_id) {
  std::vector<PortSysteme> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({info.systemLocation().toStdString(), info.description().toStdString(),
                     info.manufacturer().toStdString()});
  return fusionner_peripheriques(liens_stables(dossier_par_id), std::move(ports));
}

bool peripherique_present(const std::string& chemin) {
  if (chemin.empty()) return false;
  std::error_code ec;
  return fs::exists(chemin, ec);
}

}  // namespace corvel::centrale
