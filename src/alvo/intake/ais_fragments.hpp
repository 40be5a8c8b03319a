#pragma once
// Joining the fragments of multi-sentence AIS messages. Fragments of one
// message share the fragment count, the sequence id and the channel and come
// with consecutive numbers; anything else (a hole, a repeat, a fragment
// without its first) drops the message being joined.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::intake {

// The fields of an AIVDM/AIVDO sentence, from its "!" up to its "*".
struct PhraseAis {
  int nombre = 0;  // fragment count
  int numero = 0;  // this fragment's number
  std::string sequence;
  std::string canal;
  std::string charge;
};

// Reads a sentence; `position` is the payload's field number (5 in a
// standard sentence, fields 1 to 4 being count, number, sequence id and
// channel). Nothing when the fields are missing or not numbers, or when the
// count or number is outside 1 to 9.
std::optional<PhraseAis> lire_phrase_ais(std::string_view phrase, int position = 5);

class AssembleurAis {
 public:
  enum class Etat { Complet, EnAttente, Rejete };
  struct Resultat {
    Etat etat = Etat::Rejete;
    std::string charge;  // the whole payload when Complet
  };

  Resultat ajouter(const PhraseAis& p);
  std::size_t en_attente() const { return attente_.size(); }

 private:
  struct Partiel {
    int nombre = 0;
    int dernier = 0;
    std::string sequence, canal, charge;
  };
  std::vector<Partiel> attente_;
};

}  // namespace corvel::alvo::intake
