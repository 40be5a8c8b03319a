#pragma once
// Reading and writing AIVDM sentences, and joining the fragments of
// multi-sentence AIS messages. Fragments of one
// message share the fragment count, the sequence id and the channel and come
// with consecutive numbers; anything else (a hole, a repeat, a fragment
// without its first) drops the message being joined.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::targets {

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

// The same fields as views into the sentence, for readers that decode a
// single-sentence payload in place.
struct VuePhraseAis {
  int nombre = 0;
  int numero = 0;
  std::string_view sequence, canal, charge;
};
std::optional<VuePhraseAis> lire_vue_phrase_ais(std::string_view phrase, int position = 5);

// The sentences that carry one payload ("!AIVDM", or "!AIVDO" for the own
// ship's): fragments of at most 60 payload characters (a sentence then stays
// within 82 characters with its line end), the fill bits on the last one,
// the sequence id (0 to 9) only when there are several, the checksum
// appended; no line end. Throws std::invalid_argument for an empty payload,
// more than 9 fragments, a sequence id or fill outside its range, or a
// channel other than "A" or "B".
std::vector<std::string> phrases_ais(std::string_view charge, int remplissage, char canal, int sequence,
                                     bool propre = false);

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

}  // namespace corvel::alvo::targets
