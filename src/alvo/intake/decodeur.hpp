#pragma once
// The table-driven decoder of a read cycle: each rule of "centrale.db", in
// table order, looks for the newest sentence of its kind in the buffer and
// stores one field as a quantity code.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alvo/intake/regles.hpp"
#include "alvo/intake/resultat.hpp"
#include "alvo/intake/tampon.hpp"

namespace corvel::alvo::intake {

// Where the target sentences go (codes 45 and 46). They are handed on only
// while the targets' layer is shown.
struct CiblesTampon {
  bool calque_visible = true;
  // A radar target sentence from its "$" up to (not including) its "*".
  std::function<void(std::string_view phrase)> radar;
  // An AIS sentence from its "!" to its end, and the field number of its
  // payload (the rule's "Position").
  std::function<void(std::string_view phrase, int position)> ais;
};

// Decoder context: the rule being applied and where its field lies.
struct t_nmea_se {
  std::string identifiant;
  int code = 0;
  int position = 0;
  std::size_t debut_champ = 0;
  std::size_t fin_champ = 0;
  std::size_t longueur = 0;
};

// Applies every rule to the buffer. Sentences whose checksum does not match
// are never decoded: the rule then takes the next older sentence of its kind.
// They are counted in `r.rejets_cycle` (with the buffer's ignored lines) and
// `r.rejets_total`. Target sentences handed on are marked in the buffer
// (one letter of their identifier becomes ".") so that each is handled once.
// Flags are not cleared here: the read cycle clears them first.
void decoder(TamponNmea& tampon, const std::vector<Regle>& regles, t_result_analyse& r,
             const CiblesTampon& cibles = {});

// The decimal number of a field as the rules read it: at most 10 characters,
// leading blanks and a sign allowed, "." as decimal point; nothing otherwise.
std::optional<double> valeur_champ(std::string_view champ);

}  // namespace corvel::alvo::intake
