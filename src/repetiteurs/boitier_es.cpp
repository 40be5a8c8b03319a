#include "repetiteurs/boitier_es.hpp"

#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::repetiteurs {

using platform::FieldType;

namespace {
std::optional<int> hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}
}  // namespace

std::optional<PaquetBoitier> lire_paquet(std::string_view p) {
  if (p.empty() || p.size() > kTaillePaquetBoitier) return std::nullopt;
  if (p[0] == 'F' || p[0] == 'N') return PaquetBoitier{PaquetBoitier::Sorte::Relire, 0};
  if (p[0] != 'I' && p[0] != 'S') return std::nullopt;
  if (p.size() < 6) return std::nullopt;
  const auto h = hexa(p[4]), l = hexa(p[5]);
  if (!h || !l) return std::nullopt;
  return PaquetBoitier{p[0] == 'I' ? PaquetBoitier::Sorte::Entrees : PaquetBoitier::Sorte::Relais,
                       static_cast<std::uint8_t>(*h * 16 + *l)};
}

std::string commande_relais(int relais, bool marche) {
  return "MT OUT" + std::to_string(relais) + (marche ? "=ON" : "=OFF");
}

void ecrire_relais_txt(const std::filesystem::path& fichier, const std::string& navire, const std::string& commande) {
  contrats::ecrire_fichier_atomique(fichier, navire + "\r\n" + commande + "\r\n");
}

platform::TableSchema schema_pcmar() {
  platform::TableSchema s;
  for (int i = 1; i <= 8; ++i) s.fields.push_back({"Relais" + std::to_string(i), FieldType::Text, 20});
  for (int i = 1; i <= 8; ++i) s.fields.push_back({"DateR" + std::to_string(i), FieldType::DateTime, 0});
  for (int i = 1; i <= 4; ++i) s.fields.push_back({"Ala" + std::to_string(i), FieldType::Float, 0});
  s.fields.push_back({"Com", FieldType::Text, 5});
  s.fields.push_back({"R1", FieldType::Boolean, 0});
  s.fields.push_back({"R2", FieldType::Boolean, 0});
  return s;
}

platform::Table ouvrir_pcmar(const std::filesystem::path& fichier) {
  auto t = platform::Table::open_or_create(fichier, schema_pcmar());
  if (t.is_empty()) {
    t.append();
    for (int i = 1; i <= 8; ++i) t.set_string("Relais" + std::to_string(i), "Relais " + std::to_string(i));
    for (int i = 1; i <= 4; ++i) t.set_float("Ala" + std::to_string(i), 0);
    t.set_string("Com", "COM0");
    t.set_boolean("R1", false);
    t.set_boolean("R2", false);
    t.post();
  }
  t.first();
  return t;
}

std::array<std::string, 21> noms_ports_boitier() {
  std::array<std::string, 21> r;
  for (int i = 0; i <= 20; ++i) r[i] = "COM" + std::to_string(i);
  return r;
}

}  // namespace corvel::repetiteurs
