#pragma once
// The rule table "centrale.db" and the column map "i_centrale" as the decoder
// uses them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::intake {

// One decoding rule. "Message" holds the three letters searched in the
// sentence identifier; it may go on with a condition ":N=TEXT" that the
// sentence's field N must meet, so that one sentence kind can carry two
// meanings (MWV with reference R or T, XDR by transducer type).
struct Regle {
  std::string identifiant;  // first three characters of "Message"
  int code = 0;             // "IIndex"
  int position = 0;         // "Position"
  std::optional<int> champ_condition;
  std::string valeur_condition;
};

// Reads a rule from the texts of a row; the identifier is padded to nothing
// (a "Message" shorter than three characters never matches). A condition
// that is not of the form ":N=TEXT" with N >= 1 raises std::invalid_argument.
Regle regle_depuis(std::string_view message, long long code, long long position);

struct ColonneHistorique {
  int code = 0;       // "Index", 1 to 44
  std::string champ;  // "Champ": a numeric column of historique.db
};

// The rules in table order, and the column map, read from the data
// directory's tables (created empty when missing).
std::vector<Regle> lire_regles(const std::filesystem::path& dossier);
std::vector<ColonneHistorique> lire_colonnes(const std::filesystem::path& dossier);

}  // namespace corvel::alvo::intake
