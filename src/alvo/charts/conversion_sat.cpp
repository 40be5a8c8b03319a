#include "alvo/charts/conversion_sat.hpp"

#include <string_view>

#include "alvo/charts/schemas.hpp"
#include "geodesy/donnee.hpp"
#include "geodesy/erreur.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::charts {

namespace {

constexpr int kZoneForcee = 100;

double lire_nombre(const std::string& texte, const std::string& carte) {
  std::string t = texte;
  // Angles come back with a degree sign.
  if (const auto pos = t.find(shared::kDegre); pos != std::string::npos) t.erase(pos);
  if (auto v = contrats::lire_nombre(t)) return *v;
  throw ErreurConversionSat("'" + texte + "' n'est pas une valeur numérique correcte (carte satellite " +
                            carte + ")");
}

}  // namespace

ConversionSat::ConversionSat() = default;
ConversionSat::~ConversionSat() = default;

bool ConversionSat::InitialiserSat(const std::filesystem::path& dossier_donnees, bool avec_table) {
  donnees_ = std::make_unique<geodesy::TDonnees>();
  bool lu = false;
  try {
    lu = donnees_->ChargerFichier(platform::resolve_path(dossier_donnees, "\\donnees.txt").string());
  } catch (const geodesy::EGeodesie&) {
    lu = false;
  }
  if (avec_table) {
    table_ = platform::resolve_path(dossier_donnees, kFichierCartesat);
    creer_table_absente(table_, schema_cartesat());
    fiches_.clear();
    auto table = platform::Table::open(table_);
    for (table.first(); !table.eof(); table.next()) {
      CalibrationSat c;
      c.fuseau = static_cast<int>(table.as_integer(champ::kFuseau));
      c.x_depart = table.as_float(champ::kXDepart);
      c.y_depart = table.as_float(champ::kYDepart);
      c.increment_x = table.as_float(champ::kIncrementX);
      c.increment_y = table.as_float(champ::kIncrementY);
      fiches_[table.as_string(champ::kCarte)] = c;
    }
  }
  return lu;
}

void ConversionSat::LibererSat(bool avec_table) {
  donnees_.reset();
  if (avec_table) {
    fiches_.clear();
    table_.clear();
  }
}

std::optional<CalibrationSat> ConversionSat::calibration(const std::string& carte) const {
  const auto it = fiches_.find(carte);
  if (it == fiches_.end()) return std::nullopt;
  return it->second;
}

std::string ConversionSat::systeme(int mode) const {
  if (mode == 2) return "UTM";
  if (mode == 3) return "LT 2+";
  return {};
}

PixelSat ConversionSat::GeoVersPixel(const std::string& carte, const shared::t_position& p, int mode) const {
  const auto c = calibration(carte);
  if (!c) return {};
  const int zone = c->fuseau + kZoneForcee;
  const std::string lat = shared::format_general(p.latitude) + std::string(shared::kDegre);
  const std::string lon = shared::format_general(p.longitude) + std::string(shared::kDegre);
  std::string est, nord;
  int zone_sortie = 0;
  const std::string sys = systeme(mode);
  if (donnees_ && !sys.empty()) {
    try {
      donnees_->Convertir("WGS84", sys, lat, lon, zone, zone_sortie, est, nord, 0);
    } catch (const geodesy::EGeodesie& e) {
      throw ErreurConversionSat(std::string("Carte satellite ") + carte + " : " + e.what());
    }
  }
  if (c->increment_x == 0.0 || c->increment_y == 0.0) {
    throw ErreurConversionSat("Carte satellite " + carte + " : taille de pixel nulle");
  }
  const double e = lire_nombre(est, carte);
  const double n = lire_nombre(nord, carte);
  PixelSat r;
  r.trouve = true;
  r.x = static_cast<int>(shared::round_half_even_int((e - c->x_depart) / c->increment_x));
  r.y = static_cast<int>(shared::round_half_even_int((n - c->y_depart) / c->increment_y));
  return r;
}

PositionSat ConversionSat::PixelVersGeo(const std::string& carte, int x, int y, int mode) const {
  const auto c = calibration(carte);
  if (!c) return {};
  const std::string est = shared::format_general(c->increment_x * x + c->x_depart);
  const std::string nord = shared::format_general(c->increment_y * y + c->y_depart);
  std::string lat, lon;
  int zone_sortie = 0;
  const std::string sys = systeme(mode);
  if (donnees_ && !sys.empty()) {
    try {
      donnees_->Convertir(sys, "WGS84", est, nord, c->fuseau, zone_sortie, lat, lon, 0);
    } catch (const geodesy::EGeodesie& e) {
      throw ErreurConversionSat(std::string("Carte satellite ") + carte + " : " + e.what());
    }
  }
  PositionSat r;
  r.trouve = true;
  r.position.latitude = lire_nombre(lat, carte);
  r.position.longitude = lire_nombre(lon, carte);
  return r;
}

bool ConversionSat::SupprimerSat(const std::string& carte, const std::function<bool()>& confirmer) {
  if (table_.empty()) return false;
  auto table = platform::Table::open(table_);
  if (!table.locate(champ::kCarte, platform::Value(carte))) return false;
  if (!confirmer || !confirmer()) return false;
  table.remove();
  fiches_.erase(carte);
  return true;
}

}  // namespace corvel::alvo::charts
