#include "alvo/session/mobile.hpp"

#include "platform/paths.hpp"

namespace corvel::alvo::session {

using platform::FieldType;
using platform::Table;

namespace {

struct ChampSeuil {
  const char* actif;
  const char* valeur;
};
constexpr ChampSeuil kPwpMini{"MINI_pwp", "MINI_val_pwp"}, kPwpMaxi{"Maxi_pwp", "Maxi_val_pwp"},
    kVitMini{"MINI_vitfond", "MINI_val_vitfond"}, kVitMaxi{"Maxi_vitfond", "Maxi_val_vitfond"},
    kVentMini{"MINI_vent", "MINI_val_vent"}, kVentMaxi{"Maxi_vent", "Maxi_val_vent"},
    kSondMini{"MINI_sondeur", "MINI_val_sondeur"}, kSondMaxi{"Maxi_sondeur", "Maxi_val_sondeur"};

Table ouvrir(const std::filesystem::path& dossier) {
  auto t = Table::open_or_create(fichier_mobile(dossier), schema_mobile());
  if (t.is_empty()) {
    t.append();
    t.set_string("Nom_court", "Sans nom");
    t.post();
  }
  t.first();
  return t;
}

ownship::Seuil lire(const Table& t, ChampSeuil c) { return {t.as_boolean(c.actif), t.as_string(c.valeur)}; }
void ecrire(Table& t, ChampSeuil c, const ownship::Seuil& s) {
  t.set_boolean(c.actif, s.actif);
  t.set_string(c.valeur, s.texte);
}

}  // namespace

platform::TableSchema schema_mobile() {
  platform::TableSchema s;
  s.fields.push_back({"Nom_court", FieldType::Text, 20});
  s.fields.push_back({"Alarme", FieldType::Boolean, 0});
  for (auto c : {kPwpMini, kVitMini, kVentMini, kSondMini, kPwpMaxi, kVitMaxi, kVentMaxi, kSondMaxi})
    s.fields.push_back({c.actif, FieldType::Boolean, 0});
  for (auto c : {kPwpMini, kVitMini, kVentMini, kSondMini, kPwpMaxi, kVitMaxi, kVentMaxi, kSondMaxi})
    s.fields.push_back({c.valeur, FieldType::Text, 10});
  s.fields.push_back({"derniere latitude", FieldType::Float, 0});
  s.fields.push_back({"derniere longitude", FieldType::Float, 0});
  return s;
}

std::filesystem::path fichier_mobile(const std::filesystem::path& dossier) {
  return platform::resolve_path(dossier, "bd/mobile.db");
}

FicheMobile lire_mobile(const std::filesystem::path& dossier) {
  auto t = ouvrir(dossier);
  FicheMobile f;
  f.nom_court = t.as_string("Nom_court");
  f.alarme = t.as_boolean("Alarme");
  f.mini_pwp = lire(t, kPwpMini);
  f.maxi_pwp = lire(t, kPwpMaxi);
  f.seuils.mini_vitfond = lire(t, kVitMini);
  f.seuils.maxi_vitfond = lire(t, kVitMaxi);
  f.seuils.mini_vent = lire(t, kVentMini);
  f.seuils.maxi_vent = lire(t, kVentMaxi);
  f.seuils.mini_sondeur = lire(t, kSondMini);
  f.seuils.maxi_sondeur = lire(t, kSondMaxi);
  f.derniere = {t.as_float("derniere latitude"), t.as_float("derniere longitude")};
  return f;
}

void ecrire_mobile(const std::filesystem::path& dossier, const FicheMobile& f) {
  auto t = ouvrir(dossier);
  t.edit();
  t.set_boolean("Alarme", f.alarme);
  ecrire(t, kPwpMini, f.mini_pwp);
  ecrire(t, kPwpMaxi, f.maxi_pwp);
  ecrire(t, kVitMini, f.seuils.mini_vitfond);
  ecrire(t, kVitMaxi, f.seuils.maxi_vitfond);
  ecrire(t, kVentMini, f.seuils.mini_vent);
  ecrire(t, kVentMaxi, f.seuils.maxi_vent);
  ecrire(t, kSondMini, f.seuils.mini_sondeur);
  ecrire(t, kSondMaxi, f.seuils.maxi_sondeur);
  t.set_float("derniere latitude", f.derniere.latitude);
  t.set_float("derniere longitude", f.derniere.longitude);
  t.post();
}

void ecrire_nom_mobile(const std::filesystem::path& dossier, const std::string& nom) {
  auto t = ouvrir(dossier);
  t.edit();
  t.set_string("Nom_court", nom);
  t.post();
}

}  // namespace corvel::alvo::session
