/*
 * Maps an S-57 class acronym to the layer switch that governs it, using one blank-separated list
 * per switch. The lists are held in the order of the Couche enumerators, so the index of the list
 * that names a class is that switch's value. Classes found in no list get no switch.
 */
#include "chartengine/couches.hpp"

namespace corvel::chartengine {

namespace {
// One written list per switch, separated by blanks.
constexpr std::string_view kListes[kNombreCouches] = {
    "",                                                                        // grille: the graticule
    "ADMARE EXEZNE TERRSE CONZNE COSARE TESARE",                               // limites (and cell limits)
    "",                                                                        // etiquettes: DEPCNT values
    "",                                                                        // secteurs_feux: LIGHTS sectors
    "LNDMRK BUISGL SILTNK CTRPNT DAYMAR",                                      // amers
    "TS_FEB TS_PAD TS_PNH TS_PRH TS_TIS T_HMON T_NHMN T_TIMS CURENT TIDEWY",   // marees_courants
    "DEPARE DRGARE DEPCNT",                                                    // profondeurs (fill)
    "SOUNDG",                                                                  // sondes
    "SBDARE WEDKLP SNDWAV SPRING",                                             // nature_fond
    "HRBFAC SMCFAC HRBARE BERTHS MORFAC PONTON HULKES",                        // ports
    "RESARE MIPARE CTNARE ACHARE ACHBRT CBLARE PIPARE DMPGRD MARCUL PRCARE FSHFAC SPLARE",  // zones_prudence
    "FAIRWY NAVLNE RECTRC TSSLPT TSSBND TSELNE TSSRON TWRTPT DWRTCL DWRTPT RCRTCL RCTLPT ISTZNE",  // routes
    "LIGHTS LITFLT LITVES",                                                    // feux
    "BOYLAT BOYCAR BOYISD BOYSAW BOYSPP BOYINB BCNLAT BCNCAR BCNISD BCNSAW BCNSPP TOPMAR FOGSIG RTPBCN",  // balises
    "",                                                                        // noms: OBJNAM texts
};

bool dans_liste(std::string_view liste, std::string_view classe) {
  // Walks the list one token at a time: each pass compares the text up to the next blank with
  // classe, then drops that token and its blank. Matching is by whole token, so "DEPAR" does not
  // match "DEPARE". An empty list gives false.
  while (!liste.empty()) {
    const auto blanc = liste.find(' ');
    if (liste.substr(0, blanc) == classe) return true;
    if (blanc == std::string_view::npos) break;
    liste.remove_prefix(blanc + 1);
  }
  return false;
}
}  // namespace

std::string_view couche_de_classe_texte(Couche c) { return kListes[static_cast<std::size_t>(c)]; }

// The lists are tried in switch order and the first one that names the class wins. When no list
// names it, c is left as it was and false is returned.
bool couche_de_classe(std::string_view classe, Couche& c) {
  for (std::size_t i = 0; i < kNombreCouches; ++i)
    if (dans_liste(kListes[i], classe)) {
      c = static_cast<Couche>(i);
      return true;
    }
  return false;
}

}  // namespace corvel::chartengine
