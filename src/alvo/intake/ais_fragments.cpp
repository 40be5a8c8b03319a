#include "alvo/intake/ais_fragments.hpp"

#include <algorithm>

namespace corvel::alvo::intake {

namespace {

constexpr std::size_t kPartielsMax = 16;      // messages being joined at once
constexpr std::size_t kChargeMax = 9 * 82;    // nine fragments of a full sentence

std::optional<int> chiffre(std::string_view t) {
  if (t.size() != 1 || t[0] < '1' || t[0] > '9') return std::nullopt;
  return t[0] - '0';
}

}  // namespace

std::optional<PhraseAis> lire_phrase_ais(std::string_view phrase, int position) {
  phrase = phrase.substr(0, phrase.find('*'));
  std::vector<std::string_view> champs;
  std::size_t d = 0;
  while (true) {
    const auto v = phrase.find(',', d);
    champs.push_back(phrase.substr(d, v == std::string_view::npos ? std::string_view::npos : v - d));
    if (v == std::string_view::npos) break;
    d = v + 1;
  }
  if (position < 5 || static_cast<std::size_t>(position) >= champs.size()) return std::nullopt;
  const auto nombre = chiffre(champs[1]);
  const auto numero = chiffre(champs[2]);
  if (!nombre || !numero || *numero > *nombre) return std::nullopt;
  PhraseAis p;
  p.nombre = *nombre;
  p.numero = *numero;
  p.sequence = std::string(champs[3]);
  p.canal = std::string(champs[4]);
  p.charge = std::string(champs[static_cast<std::size_t>(position)]);
  return p;
}

AssembleurAis::Resultat AssembleurAis::ajouter(const PhraseAis& p) {
  if (p.nombre == 1) return {Etat::Complet, p.charge};
  auto meme = std::find_if(attente_.begin(), attente_.end(), [&](const Partiel& e) {
    return e.nombre == p.nombre && e.sequence == p.sequence && e.canal == p.canal;
  });
  if (p.numero == 1) {
    if (meme != attente_.end()) attente_.erase(meme);  // its end never came
    if (attente_.size() >= kPartielsMax) attente_.erase(attente_.begin());
    attente_.push_back({p.nombre, 1, p.sequence, p.canal, p.charge});
    return {Etat::EnAttente, {}};
  }
  if (meme == attente_.end()) return {Etat::Rejete, {}};
  if (p.numero != meme->dernier + 1 || meme->charge.size() + p.charge.size() > kChargeMax) {
    attente_.erase(meme);  // hole or repeat: the message cannot be trusted
    return {Etat::Rejete, {}};
  }
  meme->charge += p.charge;
  meme->dernier = p.numero;
  if (p.numero < p.nombre) return {Etat::EnAttente, {}};
  Resultat r{Etat::Complet, std::move(meme->charge)};
  attente_.erase(meme);
  return r;
}

}  // namespace corvel::alvo::intake
