/*
 * Keeps the checked gauge keys in case-folded form and writes a boat's choice to the sensor table.
 * A key counts only when it matches a known gauge regardless of case. charger rebuilds the set
 * without the maximum check, while cocher refuses a new key once the total has reached the
 * maximum. compte counts one page's checked gauges through coche. ecrire_choix folds the keys
 * itself, so it accepts the folded set from cles() as well as raw keys, and gives every known
 * gauge its own boolean column.
 */
#include "repetiteurs/choix_jauges.hpp"

#include <stdexcept>

#include "platform/table.hpp"
#include "platform/text.hpp"
#include "repetiteurs/capteurs.hpp"

namespace corvel::repetiteurs {

namespace {
// Linear search through jauges(), comparing without case; null when no gauge has that key.
const Jauge* trouver(std::string_view cle) {
  for (const auto& j : jauges())
    if (platform::equals_no_case(j.cle, cle)) return &j;
  return nullptr;
}
}  // namespace

void ChoixJauges::charger(const std::set<std::string>& cles) {
  cles_.clear();
  for (const auto& c : cles)
    if (trouver(c)) cles_.insert(platform::fold_case(c));
}

bool ChoixJauges::cocher(std::string_view cle) {
  if (!trouver(cle)) return false;
  const auto k = platform::fold_case(cle);
  // Already checked: the answer is true and it is not counted against the maximum a second time.
  if (cles_.count(k)) return true;
  // With maximum 6 and six keys checked, 6 + 1 > 6 refuses the seventh.
  if (total() + 1 > maximum_) return false;
  cles_.insert(k);
  return true;
}

void ChoixJauges::decocher(std::string_view cle) { cles_.erase(platform::fold_case(cle)); }

bool ChoixJauges::coche(std::string_view cle) const { return cles_.count(platform::fold_case(cle)) > 0; }

int ChoixJauges::compte(Page p) const {
  int n = 0;
  for (const auto* j : jauges_page(p)) n += coche(j->cle) ? 1 : 0;
  return n;
}

std::string message_refus(int maximum) {
  return "ATTENTION:\rCompte tenu de la taille de votre écran, vous ne pouvez sélectionner qu'au maximum " +
         std::to_string(maximum) + " capteurs";
}

void ecrire_choix(const std::filesystem::path& table, const std::string& navire, int largeur_ecran,
                  const std::set<std::string>& cles) {
  // An empty boat name throws before the table is opened or created.
  if (navire.empty()) throw std::invalid_argument("Aucun navire choisi");
  std::set<std::string> pliees;
  for (const auto& c : cles) pliees.insert(platform::fold_case(c));
  auto t = platform::Table::open_or_create(table, schema_capteurs());
  // The row edit and its post are committed together by tx.commit() at the end.
  platform::TableTransaction tx(t);
  if (t.locate("Identification", navire)) {
    t.edit();
  } else {
    // A new row gets the alarm board's defaults.
    t.append();
    t.set_string("Identification", navire);
    t.set_integer("Fond", 0);
    for (int i = 1; i <= 4; ++i) t.set_string("Alarme" + std::to_string(i), "AL" + std::to_string(i));
    for (int i = 1; i <= 2; ++i) t.set_string("Relais" + std::to_string(i), "Relais " + std::to_string(i));
  }
  t.set_float("Ecran", largeur_ecran);
  // Every gauge's column is written, so an unchecked gauge is stored as false rather than left
  // with its old value.
  for (const auto& j : jauges()) t.set_boolean(j.cle, pliees.count(platform::fold_case(j.cle)) > 0);
  t.post();
  tx.commit();
}

}  // namespace corvel::repetiteurs
