#include "alvo/ownship/schemas.hpp"

#include <string>

namespace corvel::alvo::ownship {

using platform::FieldType;

const std::vector<std::string_view>& colonnes_instruments() {
  static const std::vector<std::string_view> colonnes{
      "Temp_eau",       "Angle_barre",          "Temp_air",             "Baro",
      "Moteur_1",       "Moteur_2",             "Temperature_moteur_1", "Temperature_moteur_2",
      "Huile_moteur_1", "Huile_moteur_2",       "Batterie_1",           "Batterie_2",
      "Batterie_3",     "Batterie_4",           "Eau_1",                "Eau_2",
      "Eau_3",          "Fuel_1",               "Fuel_2",               "Fuel_3",
      "Generateur_1",   "Generateur_2"};
  return colonnes;
}

platform::TableSchema schema_historique() {
  platform::TableSchema s;
  s.fields = {
      {"Identification", FieldType::Text, 20},
      {"latitude", FieldType::Float, 0},
      {"longitude", FieldType::Float, 0},
      {"Date", FieldType::DateTime, 0},
      {"Slatitude", FieldType::Text, 20},
      {"Slongitude", FieldType::Text, 20},
      {"vitesse_fond", FieldType::Float, 0},
      {"cap_fond", FieldType::Float, 0},
      {"vitesse_surface", FieldType::Float, 0},
      {"cap_surface", FieldType::Float, 0},
      {"vent_apparent_origine", FieldType::Float, 0},
      {"vent_apparent_vitesse", FieldType::Float, 0},
      {"vent_reel_origine", FieldType::Float, 0},
      {"vent_reel_vitesse", FieldType::Float, 0},
      {"sondeur", FieldType::Float, 0},
      {"VMG", FieldType::Float, 0},
      {"Vitesse_theorique", FieldType::Float, 0},
      {"Remonte_vent", FieldType::Float, 0},
      {"WP", FieldType::Text, 20},
      {"WP_position", FieldType::Text, 50},
      {"WP_route", FieldType::Float, 0},
      {"WP_dist", FieldType::Float, 0},
  };
  for (auto c : colonnes_instruments()) s.fields.push_back({std::string(c), FieldType::Float, 0});
  return s;
}

platform::TableSchema schema_trace() {
  return {{{"latitude", FieldType::Float, 0}, {"longitude", FieldType::Float, 0}}, {}};
}

platform::TableSchema schema_positions() {
  return {{{"Nom", FieldType::Text, 20},
           {"Latitude", FieldType::Float, 0},
           {"Longitude", FieldType::Float, 0},
           {"Cap_fond", FieldType::Float, 0}},
          {"Nom"}};
}

}  // namespace corvel::alvo::ownship
