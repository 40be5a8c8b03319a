#pragma once
// The help menu of the three "Aide en ligne" buttons: its items in order, and
// where the help page and the maker's pages come from.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::alvo::aide {

enum class Commande {
  AideAlvo,
  MeteoAlvo,
  InstructionsNautiques,
  Corvel,
  MiseAJour,
  Assistance,
  ConfigurerAssistance,
};

struct ElementMenu {
  bool separateur = false;
  Commande commande = Commande::AideAlvo;
  std::string texte;      // the caption
  std::string nom_objet;  // object name of its action
  std::string cible;      // the page or document of the web items, as written
  bool actif = true;
};

// The three web items take their address from sponsor.ini, section
// "Sponsor": "Météo Alvo" = "Meteo", "Instructions nautiques" = "Ports" (the
// document message 1126 opens too), "Corvel" = "Page" (the home page). An
// item whose key is empty or missing is disabled. The file is read at each
// call, so an edited sponsor.ini is seen at the next opening.
std::vector<ElementMenu> contenu_menu(const std::filesystem::path& sponsor_ini);

// The help page: the "Easyalvo" folder of alvobase.ini's "Repertoires" +
// "easy_alvo.htm" (the file found without case in that folder); empty when
// the key is missing or empty.
std::filesystem::path page_aide(const std::filesystem::path& alvobase_ini);

}  // namespace corvel::alvo::aide
