#pragma once
// The text of "expand.txt" for a list of objects found: for each, an empty
// line, "-> " and its class name, its attribute lines, then its parts with
// "--> ". Also the first title (for "Info") and, for depth areas when asked,
// their depth bounds.
#include <optional>
#include <string>
#include <vector>

#include "chartengine/moteur.hpp"

namespace corvel::chartsrv {

struct TexteObjets {
  std::string texte;                  // '\n' line breaks
  std::optional<std::string> titre;   // the first object's title block
  std::optional<double> profondeur1;  // last depth area's DRVAL1
  std::optional<double> profondeur2;
};

TexteObjets texte_objets(chartengine::Moteur& moteur, const std::vector<chartengine::Trouvaille>& liste,
                         bool profondeur);

}  // namespace corvel::chartsrv
