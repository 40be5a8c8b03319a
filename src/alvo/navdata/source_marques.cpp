#include "alvo/navdata/source_marques.hpp"

#include <algorithm>
#include <system_error>

namespace corvel::alvo::navdata {

std::vector<long long> SourceMarquesTable::empreinte() const {
  std::vector<long long> e;
  const auto base = marques_.fichier();
  for (const auto& f : {base, std::filesystem::path(base.string() + "-wal")}) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(f, ec);
    const auto n = std::filesystem::file_size(f, ec);
    e.push_back(ec ? -1 : static_cast<long long>(t.time_since_epoch().count()));
    e.push_back(ec ? -1 : static_cast<long long>(n));
  }
  // Marks still waiting for the table show as if written.
  e.push_back(marques_.version_attente());
  return e;
}

void SourceMarquesTable::marques(std::vector<charts::MarqueCarte>& sortie) const {
  auto e = empreinte();
  if (e != empreinte_ || empreinte_.empty()) {
    try {
      auto toutes = marques_.toutes();
      const bool relatives = std::any_of(toutes.begin(), toutes.end(),
                                         [](const Marque& m) { return !m.icone.empty() && m.icone.front() == '.'; });
      if (relatives && marques_.icones_absolues() > 0) {
        toutes = marques_.toutes();
        e = empreinte();
      }
      std::vector<charts::MarqueCarte> lues;
      for (auto& m : toutes) lues.push_back({m.nom, m.position, m.calque, m.icone, m.route_suivie});
      cache_ = std::move(lues);
      empreinte_ = std::move(e);
    } catch (const platform::TableError&) {
      // Held by another program: the marks of the last read are drawn and
      // the table is read again next time.
    }
  }
  sortie.insert(sortie.end(), cache_.begin(), cache_.end());
}

}  // namespace corvel::alvo::navdata
