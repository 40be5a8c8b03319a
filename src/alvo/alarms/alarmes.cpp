/*
 * Holds the alarm texts and decides whether each alarm is shown, sounded, logged and passed on to
 * the GSM link. enregistrer_alarme writes rows into the events table and carries the alarm-box
 * levels and relays over from the boat's previous row. Alarmes tracks the button text and whether
 * the last recorded kind is an alarm proper. Its decider and enregistrer halves together make up
 * activation.
 */
#include "alvo/alarms/alarmes.hpp"

#include "alvo/intake/schemas.hpp"
#include "platform/ini_file.hpp"

namespace corvel::alvo::alarms {

using intake::ouvrir_log;

namespace {

// Indexed by kind minus one, so kind 1 is the first entry and kind 25 the last. Kinds 13 to 16
// share one text.
constexpr std::array<std::string_view, 25> kTextes = {
    "Boitier OVANTIR non accessible",
    "Informations du boitier OVANTIR non valides",
    "Proximite WP",
    "Vitesse fond < au seuil d'alarme MINIMUM",
    "Force vent apparent < au seuil d'alarme MINIMUM",
    "Profondeur < au seuil d'alarme MINIMUM",
    "Eloignement WP",
    "Vitesse fond > au seuil d'alarme MAXIMUM",
    "Force vent apparent > au seuil d'alarme MAXIMUM",
    "Profondeur > au seuil d'alarme MAXIMUM",
    "Zone de restrictions",
    "Profondeur cartographique",
    "Alarme OVANTIR",
    "Alarme OVANTIR",
    "Alarme OVANTIR",
    "Alarme OVANTIR",
    "HOMME A LA MER",
    "Alarme niveau 1 active",
    "Alarme niveau 2 active",
    "Alarme niveau 3 active",
    "Alarme niveau 4 active",
    "Alarme niveau 1 inactive",
    "Alarme niveau 2 inactive",
    "Alarme niveau 3 inactive",
    "Alarme niveau 4 inactive",
};

constexpr std::array<const char*, 4> kNiveaux = {"AL1", "AL2", "AL3", "AL4"};
constexpr std::array<const char*, 2> kRelais = {"R1", "R2"};

}  // namespace

std::string_view texte_alarme(int genre) {
  if (genre < kPremiereAlarme || genre > kDerniereAlarme) return {};
  return kTextes[static_cast<std::size_t>(genre - 1)];
}

std::string nom_bateau(const std::filesystem::path& sponsor_ini) {
  return platform::IniFile(sponsor_ini).read_string("Journal", "nom", kNomParDefaut);
}

int genre_boitier(std::int64_t niveau, std::int64_t lparam) {
  if (niveau < 1 || niveau > 4) return 0;
  // For example, level 2 on gives 19 and off gives 23. enregistrer_alarme then sets or clears AL2
  // for those kinds.
  return static_cast<int>(lparam != 0 ? 17 + niveau : 21 + niveau);
}

EtatsBoitier enregistrer_alarme(const std::filesystem::path& dossier, int genre, const std::string& bateau,
                                shared::DateTime date) {
  auto t = ouvrir_log(dossier);
  return enregistrer_alarme(t, genre, bateau, date);
}

EtatsBoitier enregistrer_alarme(platform::Table& t, int genre, const std::string& bateau, shared::DateTime date) {
  // The trim runs before the append, so up to 2001 rows remain afterwards.
  while (t.record_count() > kLignesLogGardees) {
    t.first();
    t.remove();
  }
  EtatsBoitier e;
  // The states of this boat's last event, wherever other boats' rows lie.
  for (t.last(); !t.bof() && !t.is_empty(); t.prior()) {
    if (t.as_string("Identification") != bateau) continue;
    for (std::size_t i = 0; i < 4; ++i) e.niveaux[i] = t.as_boolean(kNiveaux[i]);
    for (std::size_t i = 0; i < 2; ++i) e.relais[i] = t.as_boolean(kRelais[i]);
    break;
  }
  // Only level-change kinds alter the states; the relays are copied as found and never changed
  // here.
  if (genre >= 18 && genre <= 21) e.niveaux[static_cast<std::size_t>(genre - 18)] = true;
  if (genre >= 22 && genre <= 25) e.niveaux[static_cast<std::size_t>(genre - 22)] = false;
  t.append();
  t.set_string("Identification", bateau);
  t.set_float("Type", genre);
  t.set_string("Date", date.to_table_text());
  t.set_string("Nature", std::string(texte_alarme(genre)));
  for (std::size_t i = 0; i < 4; ++i) t.set_boolean(kNiveaux[i], e.niveaux[i]);
  for (std::size_t i = 0; i < 2; ++i) t.set_boolean(kRelais[i], e.relais[i]);
  t.post();
  return e;
}

ActionsAlarme Alarmes::activation(int genre, bool sonore, bool parametres_visibles, bool fenetre_visible) {
  auto a = decider(genre, sonore, parametres_visibles, fenetre_visible);
  enregistrer(genre, a);
  return a;
}

ActionsAlarme Alarmes::decider(int genre, bool sonore, bool parametres_visibles, bool fenetre_visible) {
  ActionsAlarme a;
  const auto texte = texte_alarme(genre);
  if (texte.empty()) return a;  // not a kind: nothing to show or record
  if (!fenetre_visible) bouton_actif_ = false;
  // An onset is a text different from the one shown. Since kinds 13 to 16 share a text, moving
  // between them, or repeating any kind before fermer(), records nothing and keeps propre_.
  if (texte_ != texte) {
    a.enregistree = true;
    propre_ = alarme_propre(genre);
  }
  texte_ = std::string(texte);
  bouton_actif_ = true;
  if (propre_) {
    a.jouer_son = sonore && !parametres_visibles;
    a.montrer_fenetre = true;
  }
  return a;
}

void Alarmes::enregistrer(int genre, ActionsAlarme& a) {
  if (!a.enregistree) return;
  const auto bateau = nom_bateau(env_.sponsor_ini);
  try {
    if (env_.enregistrer)
      env_.enregistrer(genre, bateau, env_.maintenant());
    else
      enregistrer_alarme(env_.dossier, genre, bateau, env_.maintenant());
  } catch (const platform::TableError& e) {
    // Only table errors are caught here. The alarm decision stands, and the message goes back to
    // the caller in a.erreur.
    a.enregistree = false;
    a.erreur = e.what();
  }
  // The GSM link is told whether or not the row could be written.
  const bool gsm_averti = env_.signaler_gsm && env_.signaler_gsm(genre);
  // The real-alarm notice follows only when the first notice was posted and the kind is an alarm
  // proper.
  if (gsm_averti && alarme_propre(genre) && env_.alarme_reelle_gsm) env_.alarme_reelle_gsm();
}

ActionsAlarme Alarmes::rappel(int genre, bool sonore, bool parametres_visibles) {
  ActionsAlarme a;
  const auto texte = texte_alarme(genre);
  // Level changes (18 to 25) and unknown kinds are never recalled.
  if (texte.empty() || !alarme_propre(genre)) return a;
  texte_ = std::string(texte);
  bouton_actif_ = true;
  propre_ = true;
  a.jouer_son = sonore && !parametres_visibles;
  a.montrer_fenetre = true;
  return a;
}

// Resetting the text makes the next activation's text differ from it, which decider treats as a
// new onset.
void Alarmes::fermer() { texte_ = std::string(kAucuneAlarme); }

}  // namespace corvel::alvo::alarms
