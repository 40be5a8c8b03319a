/*
 * Turns the six typed fields of a position into decimal degrees and back. remplir writes a stored
 * position into the fields, and latitude, longitude and position read them back. Each read goes
 * through the anonymous helper valeur, which hands the trimmed texts to the shared degree-minute
 * conversion. The fields are created on a parent widget given by the caller, and that caller
 * places them in its own layout.
 */
#include "alvo/navdata/ui/champs_position.hpp"

#include <string>

#include "shared/conversion.hpp"

namespace corvel::alvo::navdata::ui {

namespace {

// Builds one named line edit with a maximum width in pixels; the object name lets each field be
// found by name.
QLineEdit* champ(QWidget* parent, const char* nom, int largeur) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  e->setMaximumWidth(largeur);
  return e;
}

// Returns nothing as soon as one of the three texts is blank, and nothing when
// shared::saisie_vers_deg_min rejects them. Otherwise the degree-minute result is converted to
// decimal degrees with shared::deg_min_vers_decimal.
std::optional<double> valeur(const QLineEdit* deg, const QLineEdit* min, const QLineEdit* hem, int genre) {
  if (deg->text().trimmed().isEmpty() || min->text().trimmed().isEmpty() || hem->text().trimmed().isEmpty())
    return std::nullopt;
  shared::t_deg_min r;
  std::string minutes = min->text().trimmed().toStdString();
  // Points become commas before parsing, so "12.5" and "12,5" reach the converter as the same
  // "12,5".
  for (char& c : minutes)
    if (c == '.') c = ',';
  if (!shared::saisie_vers_deg_min(deg->text().trimmed().toStdString(), minutes, hem->text().trimmed().toStdString(),
                                   genre, r))
    return std::nullopt;
  return shared::deg_min_vers_decimal(r);
}

}  // namespace

ChampsPosition::ChampsPosition(QWidget* parent)
    : Edit_lat_deg(champ(parent, "Edit_lat_deg", 40)),
      Edit_lat_min(champ(parent, "Edit_lat_min", 70)),
      Edit_lat_hem(champ(parent, "Edit_lat_hem", 24)),
      Edit_long_deg(champ(parent, "Edit_long_deg", 40)),
      Edit_long_min(champ(parent, "Edit_long_min", 70)),
      Edit_long_hem(champ(parent, "Edit_long_hem", 24)) {
  Edit_lat_hem->setMaxLength(1);
  Edit_long_hem->setMaxLength(1);
}

void ChampsPosition::remplir(const shared::t_position& p) {
  // Minutes are always written with four decimals and shared::kVirgule as separator. The degree
  // text is trimmed, so the field holds no padding from deg_min_vers_texte.
  const auto ecrire = [](double v, int genre, QLineEdit* d, QLineEdit* m, QLineEdit* h) {
    const auto r = shared::decimal_vers_deg_min(v);
    const auto t = shared::deg_min_vers_texte(r, genre);
    d->setText(QString::fromStdString(t.degres).trimmed());
    m->setText(QString::fromStdString(shared::format_fixed(r.minutes, 4, shared::kVirgule)));
    h->setText(QString::fromStdString(t.hemisphere));
  };
  ecrire(p.latitude, shared::kLatitude, Edit_lat_deg, Edit_lat_min, Edit_lat_hem);
  ecrire(p.longitude, shared::kLongitude, Edit_long_deg, Edit_long_min, Edit_long_hem);
}

void ChampsPosition::vider() {
  for (auto* e : {Edit_lat_deg, Edit_lat_min, Edit_lat_hem, Edit_long_deg, Edit_long_min, Edit_long_hem}) e->clear();
}

bool ChampsPosition::latitude_saisie() const {
  return !Edit_lat_deg->text().trimmed().isEmpty() && !Edit_lat_min->text().trimmed().isEmpty() &&
         !Edit_lat_hem->text().trimmed().isEmpty();
}

bool ChampsPosition::longitude_saisie() const {
  return !Edit_long_deg->text().trimmed().isEmpty() && !Edit_long_min->text().trimmed().isEmpty() &&
         !Edit_long_hem->text().trimmed().isEmpty();
}

std::optional<double> ChampsPosition::latitude() const {
  return valeur(Edit_lat_deg, Edit_lat_min, Edit_lat_hem, shared::kLatitude);
}

std::optional<double> ChampsPosition::longitude() const {
  return valeur(Edit_long_deg, Edit_long_min, Edit_long_hem, shared::kLongitude);
}

std::optional<shared::t_position> ChampsPosition::position() const {
  const auto la = latitude();
  const auto lo = longitude();
  // Bounds are inclusive: exactly 90 or -180 is accepted, while 90.0001 makes the whole position
  // empty even though each value was read.
  if (!la || !lo || *la < -90.0 || *la > 90.0 || *lo < -180.0 || *lo > 180.0) return std::nullopt;
  return shared::t_position{*la, *lo};
}

}  // namespace corvel::alvo::navdata::ui
