#include "repetiteurs/capteurs.hpp"

#include "platform/text.hpp"
#include "repetiteurs/pages.hpp"

namespace corvel::repetiteurs {

using platform::FieldType;

platform::TableSchema schema_capteurs() {
  platform::TableSchema s;
  s.fields = {{"Identification", FieldType::Text, 20}, {"Ecran", FieldType::Float, 0}};
  for (int i = 1; i <= 4; ++i) {
    s.fields.push_back({"AL" + std::to_string(i) + "_X", FieldType::Integer, 0});
    s.fields.push_back({"AL" + std::to_string(i) + "_Y", FieldType::Integer, 0});
  }
  for (int i = 1; i <= 2; ++i) {
    s.fields.push_back({"RE" + std::to_string(i) + "_X", FieldType::Integer, 0});
    s.fields.push_back({"RE" + std::to_string(i) + "_Y", FieldType::Integer, 0});
  }
  for (int i = 1; i <= 4; ++i) s.fields.push_back({"Alarme" + std::to_string(i), FieldType::Text, 20});
  for (int i = 1; i <= 2; ++i) s.fields.push_back({"Relais" + std::to_string(i), FieldType::Text, 20});
  s.fields.push_back({"Fond", FieldType::Integer, 0});
  for (const auto& j : jauges()) s.fields.push_back({std::string(j.cle), FieldType::Boolean, 0});
  return s;
}

std::set<std::string> lire_choix(const std::filesystem::path& table, const std::string& navire, int largeur_ecran) {
  std::set<std::string> r;
  if (navire.empty() || !std::filesystem::exists(table)) return r;
  auto t = platform::Table::open(table);
  if (!t.locate("Identification", navire)) return r;
  if (t.as_float("Ecran") != largeur_ecran) return r;
  for (const auto& j : jauges())
    if (t.has_field(j.cle) && t.as_boolean(j.cle)) r.insert(platform::fold_case(j.cle));
  return r;
}

}  // namespace corvel::repetiteurs
