#include "grib/gribdata.hpp"

#include <unistd.h>

#include <cmath>

#include "grib/lecture_isolee.hpp"

namespace corvel::grib {

platform::TableSchema schema_gribdata() {
  using platform::FieldType;
  namespace g = contrats::gribdata;
  return {{{std::string(g::kLatitude), FieldType::Float},
           {std::string(g::kLongitude), FieldType::Float},
           {std::string(g::kX), FieldType::Float},
           {std::string(g::kY), FieldType::Float},
           {std::string(g::kVitesse), FieldType::Float}},
          {}};
}

namespace {

// The side file and its SQLite companions, removed on every path out unless
// renamed into place.
struct FichierAPart {
  std::filesystem::path chemin;
  ~FichierAPart() {
    std::error_code ec;
    for (const char* suffixe : {"", "-wal", "-shm", "-journal"}) {
      auto p = chemin;
      p += suffixe;
      std::filesystem::remove(p, ec);
    }
  }
};

}  // namespace

void ecrire_gribdata(const std::filesystem::path& fichier, const ChampVent& champ) {
  FichierAPart temp{fichier};
  temp.chemin += ".tmp" + std::to_string(::getpid());
  {
    FichierAPart ancien{temp.chemin};  // a side file left by a killed writer of this pid
  }
  platform::Table::create(temp.chemin, schema_gribdata());
  {
    auto t = platform::Table::open(temp.chemin);
    platform::TableTransaction tr(t);
    for (const auto& p : champ.points) {
      t.append();
      t.set_float(contrats::gribdata::kLatitude, p.latitude);
      t.set_float(contrats::gribdata::kLongitude, p.longitude);
      t.set_float(contrats::gribdata::kX, p.est);
      t.set_float(contrats::gribdata::kY, p.nord);
      t.set_float(contrats::gribdata::kVitesse, std::hypot(p.est, p.nord));
    }
    tr.commit();
  }
  // The table is closed: its journal is folded back into the file.
  std::error_code ec;
  std::filesystem::rename(temp.chemin, fichier, ec);
  if (ec) throw platform::TableError("Écriture impossible : " + fichier.string() + " (" + ec.message() + ")");
  // Companions of the replaced table belong to the old file.
  for (const char* suffixe : {"-wal", "-shm"}) {
    auto p = fichier;
    p += suffixe;
    std::filesystem::remove(p, ec);
  }
}

ChampVent importer_grib(const std::filesystem::path& grib, const std::filesystem::path& dossier,
                        std::optional<long> echeance) {
  ChampVent champ = lire_vent_10m_isole(grib, echeance);
  ecrire_gribdata(dossier / kFichierGribdata, champ);
  return champ;
}

std::string resume(const ChampVent& champ) {
  return champ.fichier.filename().string() + " · échéance " + std::to_string(champ.echeance) + " h · valide le " +
         champ.validite + " · " + std::to_string(champ.points.size()) + " points";
}

}  // namespace corvel::grib
