#pragma once
// The four gauge pages and their gauges in placement order: what each one
// reads from the history, how it is scaled and labelled, and the box of the
// configuration that shows it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "repetiteurs/echelles.hpp"

namespace corvel::repetiteurs {

enum class Page { Energie = 1, Meteo = 2, Moteurs = 3, Route = 4 };

enum class Sorte {
  Cadran,       // TMoteur
  DemiCadran,   // Tdemi_analog
  Histo,        // THisto
  Thermometre,  // TTemperature
  Compas,       // TCompas
  Wp,           // Twp
  Reservoirs,   // Treservoir
};

// What the columns of a dial feed.
enum class RoleCadran { Aucun, VentApparent, VentReel, Vitesse, Moteur };

struct Jauge {
  Page page;
  std::string_view legende;   // caption of its box in the configuration window
  std::string_view cle;       // its boolean in capteurs.DB
  Sorte sorte;
  std::vector<std::string_view> colonnes;
  std::string_view etiquette;
  std::string_view unite;
  Echelle echelle;
  bool absolu = false;
  RoleCadran role = RoleCadran::Aucun;
};

struct DefinitionPage {
  Page page;
  int onglet;  // 4 to 7
  std::string_view titre;
  unsigned couleur;  // 0xRRGGBB
  unsigned couleur_texte;
};

const std::vector<Jauge>& jauges();
const std::vector<DefinitionPage>& definitions_pages();
const DefinitionPage& definition(Page p);
// The page shown by a tab; nothing for tabs outside 4-7.
const DefinitionPage* page_onglet(int onglet);
// The gauges of a page, in placement order.
std::vector<const Jauge*> jauges_page(Page p);
// Every column a page reads (each once, in order).
std::vector<std::string> colonnes_page(Page p);

}  // namespace corvel::repetiteurs
