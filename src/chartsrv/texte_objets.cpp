#include "chartsrv/texte_objets.hpp"

namespace corvel::chartsrv {

namespace ce = chartengine;

TexteObjets texte_objets(ce::Moteur& moteur, const std::vector<ce::Trouvaille>& liste, bool profondeur) {
  TexteObjets r;
  auto attributs = [&r](const ce::ObjetDeveloppe& d, bool zone_profondeur) {
    for (const auto& a : d.attributs) {
      if (zone_profondeur && a.code == ce::kAttributProfondeur1) r.profondeur1 = a.reel;
      if (zone_profondeur && a.code == ce::kAttributProfondeur2) r.profondeur2 = a.reel;
      r.texte += a.description + ": " + ce::formater_valeur(a, 1000);
    }
  };
  for (const auto& t : liste) {
    const auto d = moteur.developper_objet(t);
    if (!d.nom.empty()) {
      const std::string titre = "\n-> " + d.nom + "\n";
      r.texte += titre;
      if (!r.titre) r.titre = titre;
    }
    attributs(d, profondeur && t.code_classe == ce::kClasseZoneProfondeur);
    for (const auto& partie : d.parties) {
      const auto p = moteur.developper_objet(partie);
      r.texte += "\n--> " + p.nom + "\n";
      attributs(p, false);
    }
  }
  return r;
}

}  // namespace corvel::chartsrv
