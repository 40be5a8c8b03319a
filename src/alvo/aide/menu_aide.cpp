/*
 * Builds the help menu's item list from sponsor.ini and finds the help page through alvobase.ini.
 * contenu_menu opens sponsor.ini once per call and builds plain items, separators and web items
 * with the helpers below. page_aide joins the configured folder to the help file name.
 */
#include "alvo/aide/menu_aide.hpp"

#include "platform/ini_file.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::aide {

namespace {

ElementMenu separateur() {
  ElementMenu e;
  e.separateur = true;
  return e;
}

ElementMenu element(Commande c, std::string texte, std::string nom_objet) {
  ElementMenu e;
  e.commande = c;
  e.texte = std::move(texte);
  e.nom_objet = std::move(nom_objet);
  return e;
}

// cible keeps the value exactly as read. It is checked only when the item is triggered, through
// cible_document in ouvrir_page.
ElementMenu page_web(const platform::IniFile& sponsor, Commande c, std::string texte, std::string nom_objet,
                     std::string_view cle) {
  auto e = element(c, std::move(texte), std::move(nom_objet));
  e.cible = sponsor.read_string("Sponsor", cle, "");
  e.actif = !e.cible.empty();
  return e;
}

}  // namespace

std::vector<ElementMenu> contenu_menu(const std::filesystem::path& sponsor_ini) {
  const platform::IniFile sponsor(sponsor_ini);
  return {
      element(Commande::AideAlvo, "Aide Alvo", "Aide_alvo"),
      separateur(),
      page_web(sponsor, Commande::MeteoAlvo, "Météo Alvo", "Meteo_alvo", "Meteo"),
      page_web(sponsor, Commande::InstructionsNautiques, "Instructions nautiques", "Instructions_nautiques", "Ports"),
      separateur(),
      page_web(sponsor, Commande::Corvel, "Corvel", "Corvel", "Page"),
      separateur(),
      element(Commande::MiseAJour, "Mise à jour", "Mise_a_jour"),
      separateur(),
      element(Commande::Assistance, "Assistance à distance", "Assistance_a_distance"),
      element(Commande::ConfigurerAssistance, "Configurer l'assistance a distance", "Configurer_assistance"),
  };
}

std::filesystem::path page_aide(const std::filesystem::path& alvobase_ini) {
  const std::string dossier = platform::IniFile(alvobase_ini).read_string("Repertoires", "Easyalvo", "");
  // An empty path means there is no help page; aide_alvo tests for it before opening anything.
  if (dossier.empty()) return {};
  return platform::resolve_path(dossier, "easy_alvo.htm");
}

}  // namespace corvel::alvo::aide
