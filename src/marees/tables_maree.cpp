#include "marees/tables_maree.hpp"

#include <string>

namespace corvel::marees {

namespace fs = std::filesystem;
using platform::FieldType;

bool port_reference(std::string_view nom) {
  for (auto p : kPortsReference)
    if (p == nom) return true;
  return false;
}

platform::TableSchema schema_reference() {
  platform::TableSchema s;
  s.fields.push_back({"Nom_port", FieldType::Text, 30});
  for (int k = 1; k <= 22; ++k) s.fields.push_back({"A" + std::to_string(k), FieldType::Integer, 0});
  s.fields.push_back({"A23", FieldType::Float, 0});
  s.fields.push_back({"A24", FieldType::Float, 0});
  return s;
}

platform::TableSchema schema_maree() {
  return {{{"Heure", FieldType::Float, 0}, {"hauteur", FieldType::Float, 0}}, {}};
}

std::optional<std::array<double, 24>> lire_constantes(platform::Table& reference, std::string_view port) {
  for (reference.first(); !reference.eof(); reference.next()) {
    if (reference.as_string("Nom_port") != port) continue;
    std::array<double, 24> a{};
    for (int k = 1; k <= 24; ++k) a[k - 1] = reference.as_float("A" + std::to_string(k));
    return a;
  }
  return std::nullopt;
}

std::optional<std::array<double, 24>> lire_constantes(const fs::path& reference, std::string_view port) {
  auto t = platform::Table::open(reference);
  return lire_constantes(t, port);
}

void ecrire_maree(platform::Table& maree, const JourMaree& j) {
  platform::TableTransaction tr(maree);
  if (maree.record_count() != kQuartsJour) {
    maree.empty();
    for (int k = 0; k < kQuartsJour; ++k) {
      maree.append();
      maree.set_float("Heure", k / 4.0);
      maree.set_float("hauteur", j.hauteurs[k * 15]);
      maree.post();
    }
  } else {
    int k = 0;
    for (maree.first(); !maree.eof(); maree.next(), ++k) {
      maree.edit();
      maree.set_float("hauteur", j.hauteurs[k * 15]);
      maree.post();
    }
  }
  tr.commit();
}

}  // namespace corvel::marees
