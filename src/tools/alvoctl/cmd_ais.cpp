// alvoctl ais: AIS payloads (arguments) or AIVDM/AIVDO sentences (standard
// input) decoded as the main program stores them, one JSON object a message:
// "type", "user_id", then the fields the message writes into ais.db in the
// table's order, then what the other position-bearing types add.
//
// Built for large inputs: standard input is read in big blocks, each line
// decoded in place (only fragments are copied to be joined), and the JSON is
// written into one buffer sent out in big blocks, without a string per
// position field.
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "alvo/targets/ais_cibles.hpp"
#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "alvo/intake/json.hpp"
#include "alvo/intake/phrase.hpp"
#include "commands.hpp"

namespace corvel::alvoctl {

namespace {

namespace in = alvo::intake;
namespace tg = alvo::targets;
using in::json::Sortie;

// The fields of champs_position, in its order and form.
void ecrire_position(Sortie& o, const tg::MessageAis& m) {
  const auto& p = *m.position;
  o.brut(",\"message_id\":").entier(m.type);
  o.brut(",\"navigational_status\":").texte(tg::nom_statut(p.statut));
  o.brut(",\"latitude\":").nombre(p.latitude);
  o.brut(",\"longitude\":").nombre(p.longitude);
  o.brut(",\"accurance\":").texte(p.precision ? "<10 m" : ">10 m");
  o.brut(",\"cog\":").nombre(p.cog);
  o.brut(",\"sog\":").nombre(p.sog);
  o.brut(",\"true_heading\":").entier(p.cap_vrai);
}

// The fields of champs_statiques, from it: static data are a few per cent of
// the messages, not worth a second copy of its rules (the ETA's above all).
void ecrire_statique(Sortie& o, const tg::MessageAis& m, int annee) {
  for (const auto& [champ, valeur] : tg::champs_statiques(m, annee)) {
    o.brut(',').texte(champ).brut(':');
    if (const auto* d = std::get_if<double>(&valeur)) o.nombre(*d);
    else if (const auto* t = std::get_if<std::string>(&valeur)) o.texte(*t);
    else if (const auto* i = std::get_if<std::int64_t>(&valeur)) o.entier(*i);
    else o.brut("null");
  }
}

void ecrire_complement(Sortie& o, const tg::ComplementAis& x) {
  if (x.utc) {
    char t[40];
    const auto& h = *x.utc;
    const int n = std::snprintf(t, sizeof t, "%04d-%02d-%02dT%02d:%02d:%02dZ", h.annee, h.mois, h.jour, h.heure,
                                h.minute, h.seconde);
    o.brut(",\"utc\":").texte(std::string_view(t, static_cast<std::size_t>(n)));
  }
  if (x.epfd) o.brut(",\"epfd\":").entier(*x.epfd);
  if (x.altitude) o.brut(",\"altitude\":").entier(*x.altitude);
  if (x.seconde) o.brut(",\"second\":").entier(*x.seconde);
  if (x.type_aide) o.brut(",\"aid_type\":").entier(*x.type_aide);
  if (x.hors_position) o.brut(",\"off_position\":").booleen(*x.hors_position);
  if (x.virtuelle) o.brut(",\"virtual_aid\":").booleen(*x.virtuelle);
  if (x.gnss) o.brut(",\"gnss\":").booleen(*x.gnss);
}

// Prints the message; false for a malformed payload (reported on stderr).
bool afficher(Sortie& o, std::string_view charge, int annee) {
  const auto d = tg::decoder_charge(charge);
  if (!d.message) {
    if (d.erreur == tg::ErreurAis::TypeIgnore) return true;
    std::fprintf(stderr, "alvoctl ais: %.*s : %s\n", int(charge.size()), charge.data(),
                 tg::texte_erreur(d.erreur).c_str());
    return false;
  }
  const auto& m = *d.message;
  o.brut("{\"type\":").entier(m.type).brut(",\"user_id\":\"MMSI ").entier(m.mmsi).brut('"');
  if (m.position) ecrire_position(o, m);
  if (m.statique) ecrire_statique(o, m, annee);
  if (m.complement) ecrire_complement(o, *m.complement);
  o.brut("}\n");
  return true;
}

class LecteurPhrases {
 public:
  explicit LecteurPhrases(Sortie& o) : o_(o), annee_(shared::DateTime::now().to_civil().year) {}

  // One input line, without its line end.
  void ligne(std::string_view ligne) {
    ++numero_;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    const auto debut = ligne.find('!');
    if (debut == std::string_view::npos || ligne.front() == '#') return;  // comments and other sentences
    std::string_view phrase = ligne.substr(debut);
    if (phrase.size() < 6 || (phrase.substr(3, 3) != "VDM" && phrase.substr(3, 3) != "VDO")) return;
    // Trailing fields after the checksum (receiver tags) are not part of it.
    const auto etoile = phrase.find('*');
    if (etoile != std::string_view::npos) phrase = phrase.substr(0, etoile + 3);
    if (!in::controle_valide(phrase)) return erreur("somme de contrôle fausse");
    const auto p = tg::lire_vue_phrase_ais(phrase);
    if (!p) return erreur("phrase AIS mal formée");
    if (p->nombre == 1) {  // the usual case: decoded where it lies
      ok_ = afficher(o_, p->charge, annee_) && ok_;
      return;
    }
    const auto r = assembleur_.ajouter(
        {p->nombre, p->numero, std::string(p->sequence), std::string(p->canal), std::string(p->charge)});
    if (r.etat == tg::AssembleurAis::Etat::Rejete) erreur("fragment hors séquence");
    if (r.etat == tg::AssembleurAis::Etat::Complet) ok_ = afficher(o_, r.charge, annee_) && ok_;
  }

  bool ok() const { return ok_; }

 private:
  void erreur(const char* quoi) {
    std::fprintf(stderr, "alvoctl ais: ligne %ld : %s\n", numero_, quoi);
    ok_ = false;
  }

  Sortie& o_;
  int annee_;
  tg::AssembleurAis assembleur_;
  long numero_ = 0;
  bool ok_ = true;
};

// Standard input in blocks of 1 MiB, cut into lines; the line cut by a
// block's end is carried over to the next.
bool lire_entree(LecteurPhrases& lecteur) {
  constexpr std::size_t kBloc = std::size_t{1} << 20;
  std::unique_ptr<char[]> bloc(new char[kBloc]);
  std::string reste;
  std::size_t n;
  while ((n = std::fread(bloc.get(), 1, kBloc, stdin)) > 0) {
    std::string_view texte(bloc.get(), n);
    auto fin = texte.find('\n');
    if (!reste.empty() && fin != std::string_view::npos) {
      reste.append(texte.substr(0, fin));
      lecteur.ligne(reste);
      reste.clear();
      texte.remove_prefix(fin + 1);
      fin = texte.find('\n');
    }
    while (fin != std::string_view::npos) {
      lecteur.ligne(texte.substr(0, fin));
      texte.remove_prefix(fin + 1);
      fin = texte.find('\n');
    }
    reste.append(texte);
  }
  if (std::ferror(stdin)) throw std::runtime_error("lecture de l'entrée standard impossible");
  if (!reste.empty()) lecteur.ligne(reste);
  return lecteur.ok();
}

}  // namespace

int cmd_ais(const Args& args) {
  Sortie sortie(stdout);
  bool ok = true;
  if (!args.empty()) {
    const int annee = shared::DateTime::now().to_civil().year;
    for (const auto& a : args) ok = afficher(sortie, a, annee) && ok;
  } else {
    LecteurPhrases lecteur(sortie);
    ok = lire_entree(lecteur);
  }
  sortie.vider();
  return ok ? 0 : 1;
}

}  // namespace corvel::alvoctl
