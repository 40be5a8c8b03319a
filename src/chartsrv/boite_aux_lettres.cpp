/*
 * Wraps the registry for the chart server. Every read and write goes to key sc::kCle, in section
 * sc::kSection, except texte_ailleurs, which names its own section. Integers come either from a
 * text value parsed by its leading integer, or from a native registry integer.
 */
#include "chartsrv/boite_aux_lettres.hpp"

#include "chartsrv/entier_en_tete.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::chartsrv {

namespace sc = contrats::serveur_carte;

std::string BoiteAuxLettres::texte(std::string_view nom, std::string_view defaut) const {
  return registre_.read_string(sc::kCle, sc::kSection, nom, defaut);
}

std::int32_t BoiteAuxLettres::entier(std::string_view nom, std::string_view defaut) const {
  // The default is also text and goes through the same parse, so a default of "A" yields 0.
  return entier_en_tete(texte(nom, defaut));
}

std::int32_t BoiteAuxLettres::entier_registre(std::string_view nom, std::int32_t defaut) const {
  // This reads a native registry integer rather than text. The window placement values are stored
  // this way.
  return registre_.read_integer(sc::kCle, sc::kSection, nom, defaut);
}

void BoiteAuxLettres::ecrire(std::string_view nom, std::string_view valeur) {
  registre_.write_string(sc::kCle, sc::kSection, nom, valeur);
}

void BoiteAuxLettres::ecrire_entier(std::string_view nom, std::int32_t valeur) {
  // This writes a native integer, the counterpart of entier_registre.
  registre_.write_integer(sc::kCle, sc::kSection, nom, valeur);
}

std::string BoiteAuxLettres::texte_ailleurs(std::string_view section, std::string_view nom,
                                            std::string_view defaut) const {
  return registre_.read_string(sc::kCle, section, nom, defaut);
}

}  // namespace corvel::chartsrv
