/*
 * Splits AIVDM/AIVDO sentences into their fields, writes a payload back out as sentences with a
 * checksum, and joins multi-sentence fragments into one payload. lire_vue_phrase_ais does the
 * field splitting. lire_phrase_ais copies its views into owned strings that can be handed to
 * AssembleurAis::ajouter. The assembler keeps partial messages in attente_ between calls, so
 * fragments must be fed in the order they arrive, and a single-fragment sentence never touches
 * that state.
 */
#include "alvo/targets/ais_fragments.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "alvo/intake/phrase.hpp"

namespace corvel::alvo::targets {

// The rule tables, the buffer and the targets' tables are the intake's.
using namespace intake;

namespace {

// When this many messages are pending, a new first fragment drops the oldest one to make room.
constexpr std::size_t kPartielsMax = 16;      // messages being joined at once
// 738 characters; a fragment that would take the joined payload past this drops the whole message.
constexpr std::size_t kChargeMax = 9 * 82;    // nine fragments of a full sentence

// Only a single digit from 1 to 9 is accepted, so "0", "10" and an empty field give nothing.
std::optional<int> chiffre(std::string_view t) {
  if (t.size() != 1 || t[0] < '1' || t[0] > '9') return std::nullopt;
  return t[0] - '0';
}

}  // namespace

std::optional<VuePhraseAis> lire_vue_phrase_ais(std::string_view phrase, int position) {
  // Fields 1 to 4 hold the count, number, sequence id and channel, so the payload cannot sit
  // before field 5.
  if (position < 5) return std::nullopt;
  // Without a '*' the find gives npos and the whole sentence is kept.
  phrase = phrase.substr(0, phrase.find('*'));
  // Fields 1 to `position`, field 0 being the address.
  std::array<std::string_view, 5> tete;
  std::string_view charge;
  std::size_t d = 0;
  // For "!AIVDM,2,1,3,A,55Mw,0" and position 5, the fields are "!AIVDM", "2", "1", "3", "A" and
  // "55Mw".
  for (int i = 0; i <= position; ++i) {
    // After the last field, d was set one past the end, so reaching it again means the sentence
    // has fewer fields than `position`.
    if (d > phrase.size()) return std::nullopt;  // fewer fields than that
    const auto v = phrase.find(',', d);
    const auto champ = phrase.substr(d, v == std::string_view::npos ? std::string_view::npos : v - d);
    if (i < 5) tete[static_cast<std::size_t>(i)] = champ;
    if (i == position) charge = champ;
    d = v == std::string_view::npos ? phrase.size() + 1 : v + 1;
  }
  const auto nombre = chiffre(tete[1]);
  const auto numero = chiffre(tete[2]);
  if (!nombre || !numero || *numero > *nombre) return std::nullopt;
  // The views point into `phrase`, which must outlive the result.
  return VuePhraseAis{*nombre, *numero, tete[3], tete[4], charge};
}

std::optional<PhraseAis> lire_phrase_ais(std::string_view phrase, int position) {
  const auto v = lire_vue_phrase_ais(phrase, position);
  if (!v) return std::nullopt;
  PhraseAis p;
  p.nombre = v->nombre;
  p.numero = v->numero;
  p.sequence = std::string(v->sequence);
  p.canal = std::string(v->canal);
  p.charge = std::string(v->charge);
  return p;
}

std::vector<std::string> phrases_ais(std::string_view charge, int remplissage, char canal, int sequence, bool propre) {
  constexpr std::size_t kParPhrase = 60;
  if (charge.empty()) throw std::invalid_argument("charge AIS vide");
  if (remplissage < 0 || remplissage > 5) throw std::invalid_argument("bits de remplissage AIS hors de 0 à 5");
  if (canal != 'A' && canal != 'B') throw std::invalid_argument("canal AIS autre que A ou B");
  // The payload is split into 60-character pieces, rounding up: 75 characters give (75 + 59) / 60
  // = 2 sentences of 60 and 15 characters.
  const std::size_t nombre = (charge.size() + kParPhrase - 1) / kParPhrase;
  if (nombre > 9) throw std::invalid_argument("charge AIS de plus de 9 phrases");
  if (nombre > 1 && (sequence < 0 || sequence > 9)) throw std::invalid_argument("identifiant de séquence AIS hors de 0 à 9");
  std::vector<std::string> r;
  for (std::size_t k = 0; k < nombre; ++k) {
    std::string corps = propre ? "AIVDO," : "AIVDM,";
    corps += static_cast<char>('0' + nombre);
    corps += ',';
    corps += static_cast<char>('0' + k + 1);
    corps += ',';
    if (nombre > 1) corps += static_cast<char>('0' + sequence);
    corps += ',';
    corps += canal;
    corps += ',';
    corps += charge.substr(k * kParPhrase, kParPhrase);
    corps += ',';
    // Only the last fragment carries the fill bits; the others end on whole characters and send 0.
    corps += static_cast<char>('0' + (k + 1 == nombre ? remplissage : 0));
    char somme[4];
    // The checksum covers `corps`, which has no leading '!'; the four-byte buffer holds "*", two
    // hex digits and the terminator.
    std::snprintf(somme, sizeof somme, "*%02X", static_cast<unsigned>(somme_controle(corps)));
    r.push_back("!" + corps + somme);
  }
  return r;
}

AssembleurAis::Resultat AssembleurAis::ajouter(const PhraseAis& p) {
  if (p.nombre == 1) return {Etat::Complet, p.charge};
  // A fragment belongs to a pending message only if the count, sequence id and channel all match.
  auto meme = std::find_if(attente_.begin(), attente_.end(), [&](const Partiel& e) {
    return e.nombre == p.nombre && e.sequence == p.sequence && e.canal == p.canal;
  });
  if (p.numero == 1) {
    if (meme != attente_.end()) attente_.erase(meme);  // its end never came
    // The oldest entry is at the front because new ones are pushed at the back.
    if (attente_.size() >= kPartielsMax) attente_.erase(attente_.begin());
    attente_.push_back({p.nombre, 1, p.sequence, p.canal, p.charge});
    return {Etat::EnAttente, {}};
  }
  // A later fragment whose first was never seen, or whose message was already dropped, is refused.
  if (meme == attente_.end()) return {Etat::Rejete, {}};
  if (p.numero != meme->dernier + 1 || meme->charge.size() + p.charge.size() > kChargeMax) {
    attente_.erase(meme);  // hole or repeat: the message cannot be trusted
    return {Etat::Rejete, {}};
  }
  meme->charge += p.charge;
  meme->dernier = p.numero;
  if (p.numero < p.nombre) return {Etat::EnAttente, {}};
  // The payload is moved out before erase, because erase destroys the element `meme` points to.
  Resultat r{Etat::Complet, std::move(meme->charge)};
  attente_.erase(meme);
  return r;
}

}  // namespace corvel::alvo::targets
