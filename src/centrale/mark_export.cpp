#include "centrale/mark_export.hpp"

#include "centrale/route_sentences.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/contrats/cp1252.hpp"

namespace corvel::centrale {

ExportMarques exporter_marques(const std::filesystem::path& data_dir) {
  auto table = platform::Table::open(platform::resolve_path(data_dir, "bd/mark.db"));
  ExportMarques out;
  for (table.first(); !table.eof(); table.next()) {
    const std::string nom = table.as_string("Nom_court");
    try {
      if (table.is_null("Latitude") || table.is_null("Longitude"))
        throw std::invalid_argument("position absente");
      // One byte per character, so an accented name keeps its length.
      out.phrases.push_back(phrase_wpl_marque(table.as_float("Latitude"), table.as_float("Longitude"),
                                              contrats::utf8_to_cp1252(nom)));
    } catch (const std::exception& e) {
      out.refus.push_back(nom + " : " + e.what());
    }
  }
  return out;
}

std::string bilan_export(const ExportMarques& ex, std::size_t non_envoyees, std::string_view obstacle) {
  std::string texte;
  if (non_envoyees > 0) {
    texte = std::string(obstacle) + " : " + std::to_string(non_envoyees) +
            (non_envoyees == 1 ? " marque non envoyée" : " marques non envoyées");
  }
  if (!ex.refus.empty()) {
    if (!texte.empty()) texte += "\n";
    texte += "Marques non exportées :";
    for (const auto& r : ex.refus) texte += "\n" + r;
  }
  return texte;
}

}  // namespace corvel::centrale
