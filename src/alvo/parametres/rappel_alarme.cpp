#include "alvo/parametres/rappel_alarme.hpp"

#include <stdexcept>

#include "alvo/parametres/valeurs.hpp"

namespace corvel::alvo::parametres {

namespace {
bool dans_les_bornes(long long s) { return s >= 0 && s <= kRappelAlarmeMaxS; }
}  // namespace

int rappel_alarme_s(const platform::Registry& r) noexcept {
  try {
    const int s = r.read_integer(kCleRappelAlarme, kSectionRappelAlarme, kNomRappelAlarme, kRappelAlarmeDefautS);
    return dans_les_bornes(s) ? s : kRappelAlarmeDefautS;
  } catch (...) {
    return kRappelAlarmeDefautS;
  }
}

void ecrire_rappel_alarme(platform::Registry& r, int secondes) {
  if (!dans_les_bornes(secondes)) throw std::invalid_argument("rappel_alarme hors des bornes : " + std::to_string(secondes));
  r.write_integer(kCleRappelAlarme, kSectionRappelAlarme, kNomRappelAlarme, secondes);
}

LectureRappel lire_rappel(std::string_view saisi) {
  const std::string t(saisi);
  if (t.find_first_not_of(" \t") == std::string::npos) return {std::nullopt, "aucune valeur saisie"};
  if (const auto n = lire_entier(t)) {
    if (dans_les_bornes(*n)) return {*n, {}};
    if (*n < 0) return {std::nullopt, "« " + t + " » : une valeur négative n'est pas admise"};
  } else if (const auto v = lire_saisie(t); !v) {
    return {std::nullopt, "« " + t + " » n'est pas un nombre"};
  } else if (*v >= 0.0 && *v <= kRappelAlarmeMaxS) {
    return {std::nullopt, "« " + t + " » n'est pas un nombre entier de secondes"};
  } else if (*v < 0.0) {
    return {std::nullopt, "« " + t + " » : une valeur négative n'est pas admise"};
  }
  return {std::nullopt, "« " + t + " » dépasse le maximum (" + std::to_string(kRappelAlarmeMaxS) + " s)"};
}

std::string message_rappel_refuse(const LectureRappel& l, int conserve) {
  return "Rappel des alarmes refusé : " + l.motif + " ; la valeur enregistrée (" + std::to_string(conserve) +
         " s) est conservée.";
}

}  // namespace corvel::alvo::parametres
