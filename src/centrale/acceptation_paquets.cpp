/*
 * Implements packet intake for the nine port slots. accepter_paquet decides whether a packet
 * becomes a buffer line. Liaisons holds each slot's flags and moves them through marking, opening,
 * waiting, release and loss. recevoir chains these steps for one packet. Opening and closing real
 * ports is left to the callbacks given to activer, reessayer and liberer; Liaisons only records
 * their outcomes. Each opening sets ignorer_prochain, and paquet_recu clears it by dropping that
 * slot's next packet.
 */
#include "centrale/acceptation_paquets.hpp"

#include <charconv>
#include <stdexcept>

namespace corvel::centrale {

std::optional<PaquetAccepte> accepter_paquet(std::string_view p) {
  if (p.empty()) return std::nullopt;
  const char first = p.front();
  if (first != '$' && first != '!' && first != '\r' && first != '\n') return std::nullopt;
  PaquetAccepte out;
  // A "!" in second position counts too, so "\n!AIVDM..." is still placed at the end.
  out.a_la_fin = first == '!' || (p.size() > 1 && p[1] == '!');
  const auto begin = p.find_first_not_of("\r\n");
  // A packet made only of CR and LF has nothing left after trimming and is refused.
  if (begin == std::string_view::npos) return std::nullopt;
  const auto end = p.find_last_not_of("\r\n");
  const std::string_view line = p.substr(begin, end - begin + 1);
  // The explicit length 3 puts the NUL in the searched set; a plain literal would end before it.
  if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return std::nullopt;
  out.ligne.assign(line);
  return out;
}

EtatSlot& Liaisons::at(int n) {
  if (n < 1 || n > kSlotCount) throw std::out_of_range("slot " + std::to_string(n));
  return slots_[static_cast<std::size_t>(n - 1)];
}

// Goes through at so that the const read gets the same 1..9 check and out_of_range.
const EtatSlot& Liaisons::slot(int n) const { return const_cast<Liaisons*>(this)->at(n); }

void Liaisons::set_disponible(int n, bool disponible) { at(n).disponible = disponible; }

bool Liaisons::basculer(int n) {
  EtatSlot& s = at(n);
  if (!s.disponible) return false;
  marquer(n, !s.marque);
  return true;
}

void Liaisons::marquer(int n, bool actif) {
  EtatSlot& s = at(n);
  s.marque = actif;
  s.lumiere = actif;
  if (!actif) {
    s.ouvert = false;  // the caller closes the port
    s.attente = false;
  }
}

namespace {

void ouvert(EtatSlot& s) {
  s.ouvert = true;
  s.attente = false;
  s.lumiere = false;
  // Each opening drops the slot's next packet; the light stays off until that packet arrives.
  s.ignorer_prochain = true;
  s.perte.clear();
}

}  // namespace

BilanActivation Liaisons::activer(const std::function<Ouverture(int)>& ouvrir) {
  BilanActivation bilan;
  for (int n = 1; n <= kSlotCount; ++n) {
    EtatSlot& s = at(n);
    // Slots already open are skipped and keep their port.
    if (!s.marque || s.ouvert) continue;
    switch (ouvrir(n)) {
      case Ouverture::ouvert:
        ouvert(s);
        bilan.ouverts.push_back(n);
        break;
      case Ouverture::absent:
        s.attente = true;
        s.lumiere = false;
        bilan.attentes.push_back(n);
        break;
      case Ouverture::refus:
        // A refusal unmarks the slot, unlike an absent device, which keeps it marked.
        s.marque = false;
        s.attente = false;
        s.lumiere = false;
        bilan.echecs.push_back(n);
        break;
    }
  }
  // Waiting counts as running, so aucun_ouvert is true only when no slot is open and none waits.
  bilan.aucun_ouvert = !en_marche();
  return bilan;
}

std::vector<int> Liaisons::reessayer(const std::function<Ouverture(int)>& ouvrir) {
  std::vector<int> ouverts;
  for (int n = 1; n <= kSlotCount; ++n) {
    EtatSlot& s = at(n);
    if (!s.attente || !s.marque || s.ouvert) continue;
    // Any outcome other than ouvert leaves the slot waiting as it was, refusals included.
    if (ouvrir(n) != Ouverture::ouvert) continue;
    ouvert(s);
    ouverts.push_back(n);
  }
  return ouverts;
}

std::vector<int> Liaisons::liberer(const std::function<void(int)>& fermer) {
  std::vector<int> fermes;
  for (int n = 1; n <= kSlotCount; ++n) {
    EtatSlot& s = at(n);
    if (s.attente) {
      s.attente = false;
      // A slot that stops waiting keeps its light on only if it is still marked.
      s.lumiere = s.marque;
    }
    // A marked slot that is closed here keeps its light on, showing it is still marked but idle.
    if (!s.marque || !s.ouvert) continue;
    fermer(n);
    s.ouvert = false;
    s.lumiere = true;
    fermes.push_back(n);
  }
  return fermes;
}

void Liaisons::port_perdu(int n, std::string raison) {
  EtatSlot& s = at(n);
  s.ouvert = false;
  s.lumiere = false;
  // Only a marked slot goes back to waiting.
  s.attente = s.marque;
  s.perte = std::move(raison);
}

std::optional<int> Liaisons::premier_ferme() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (!slot(n).ouvert) return n;
  return std::nullopt;
}

bool Liaisons::un_ouvert() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (slot(n).ouvert) return true;
  return false;
}

bool Liaisons::une_attente() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (slot(n).attente) return true;
  return false;
}

bool Liaisons::paquet_recu(int n) {
  EtatSlot& s = at(n);
  s.lumiere = true;
  if (s.ignorer_prochain) {
    s.ignorer_prochain = false;
    return true;
  }
  return false;
}

std::optional<std::int64_t> seuil_lignes(std::string_view lignes) {
  // Only spaces are trimmed: " 12 " gives 12, while "12a", "1 2" or a tab give nothing. A negative
  // such as "-1" parses and makes every accepted packet report full.
  const auto begin = lignes.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  const auto end = lignes.find_last_not_of(' ');
  const std::string_view t = lignes.substr(begin, end - begin + 1);
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

ResultatPaquet recevoir(Liaisons& liaisons, ReceptionBuffer& tampon, int n, std::string_view packet,
                        std::string_view lignes) {
  ResultatPaquet r;
  // With empty "Lignes", it returns before paquet_recu, so the slot's light and drop flag are left
  // untouched.
  if (lignes.empty()) return r;
  // The dropped first packet after opening is reported as not accepted.
  if (liaisons.paquet_recu(n)) return r;
  r.paquet = accepter_paquet(packet);
  if (!r.paquet) return r;
  r.accepte = true;
  tampon.add(r.paquet->ligne, r.paquet->a_la_fin);
  if (const auto seuil = seuil_lignes(lignes))
    r.plein = static_cast<std::int64_t>(tampon.size()) >= *seuil;
  return r;
}

}  // namespace corvel::centrale
