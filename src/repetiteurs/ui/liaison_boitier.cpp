/*
 * Keeps the link with the I/O box: a timer polls the inputs over the serial link, and paquet
 * parses and dispatches each answer. An input change is posted to alvo_exe before it is stored in
 * the PCMAR table, and a relay change gets its time stored there. lire_table opens the table once.
 * Every later access goes through lire or ecrire_table, which turn exceptions into an error text
 * and erreur_changee. A lost port stops the link until rouvrir or changer_port opens it again.
 */
#include "repetiteurs/ui/liaison_boitier.hpp"

#include <cstdio>
#include <exception>

#include "platform/com_ports.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "repetiteurs/boitier_es.hpp"
#include "repetiteurs/compagnons.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/date_time.hpp"

namespace corvel::repetiteurs {

namespace {

constexpr int kSondageMs = 2000;

std::string date_courte(const std::string& texte_table) {
  const auto d = shared::DateTime::from_table_text(texte_table);
  // A date that cannot be read gives an empty text rather than an error.
  return d ? d->to_short_text() : std::string();
}

std::string champ(const char* prefixe, int n) { return prefixe + std::to_string(n); }

}  // namespace

LiaisonBoitier::LiaisonBoitier(std::filesystem::path dossier, std::function<std::string()> navire, QObject* parent)
    : QObject(parent), dossier_(std::move(dossier)), navire_(std::move(navire)), lien_(0) {
  sondage_.setInterval(kSondageMs);
  connect(&sondage_, &QTimer::timeout, this, [this] { interroger(); });
  connect(&lien_, &platform::SerialLink::packetReceived, this, [this](int, const QByteArray& p) { paquet(p); });
  connect(&lien_, &platform::SerialLink::portLost, this, [this](int, const QString& raison) {
    // Closed on the first error (a vanished device must not loop on errors);
    // rouvrir() or another port choice opens it again.
    lien_.close();
    sondage_.stop();
    avertir(raison);
    emit port_change();
  });

  // Order matters: the table gives port_ before ouvrir_port uses it, and the relay request goes
  // out only after the port is open, because envoyer drops commands on a closed link.
  lire_table();
  ouvrir_port();
  envoyer(kCommandeRelais);
}

// Stores relays 1 and 2. Without a table this does nothing, because ecrire_table returns false.
LiaisonBoitier::~LiaisonBoitier() { garder_relais(); }

void LiaisonBoitier::signaler(const std::string& texte) {
  std::fprintf(stderr, "repetiteurs: %s\n", texte.c_str());
  erreur_ = texte;
  emit erreur_changee();
}

// Field by field: one bad value leaves the others read. Without the table the
// box is still watched, on "COM0" (none) unless another port is chosen.
void LiaisonBoitier::lire_table() {
  try {
    // A table that cannot be opened leaves table_ empty. Every later ecrire_table then returns
    // false, and the defaults stay: no names, no dates, port "COM0".
    table_.emplace(ouvrir_pcmar(platform::resolve_path(dossier_, "bd/PCMAR.db")));
  } catch (const std::exception& e) {
    signaler(std::string("PCMAR.db : ouverture impossible : ") + e.what());
    return;
  }
  for (int n = 1; n <= 8; ++n) {
    lire([&](const platform::Table& t) { noms_[n - 1] = t.as_string(champ("Relais", n)); });
    lire([&](const platform::Table& t) { dates_[n - 1] = date_courte(t.as_string(champ("DateR", n))); });
  }
  // An input whose stored state cannot be read stays unknown: its first
  // reading is told to alvo_exe whatever it is.
  for (int n = 1; n <= 4; ++n)
    lire([&](const platform::Table& t) { stockees_[n - 1] = t.as_float(champ("Ala", n)) != 0.0; });
  lire([&](const platform::Table& t) { port_ = t.as_string("Com"); });
  lire([&](const platform::Table& t) { allumes_[0] = t.as_boolean("R1"); });
  lire([&](const platform::Table& t) { allumes_[1] = t.as_boolean("R2"); });
}

void LiaisonBoitier::lire(const std::function<void(const platform::Table&)>& lecture) {
  try {
    lecture(*table_);
  } catch (const std::exception& e) {
    signaler(std::string("PCMAR.db : lecture impossible : ") + e.what());
  }
}

// Runs edit, change and post as one step; on any exception the edit is cancelled so the record is
// not left half changed.
bool LiaisonBoitier::ecrire_table(const std::function<void(platform::Table&)>& changer) {
  if (!table_) return false;
  try {
    table_->edit();
    changer(*table_);
    table_->post();
  } catch (const std::exception& e) {
    table_->cancel();
    signaler(std::string("PCMAR.db : écriture impossible : ") + e.what());
    return false;
  }
  if (!erreur_.empty()) {
    erreur_.clear();
    emit erreur_changee();
  }
  return true;
}

void LiaisonBoitier::garder_relais() {
  ecrire_table([&](platform::Table& t) {
    t.set_boolean("R1", allumes_[0]);
    t.set_boolean("R2", allumes_[1]);
  });
}

void LiaisonBoitier::ouvrir_port() {
  // Closed and stopped first so that a failed open, or "COM0", leaves neither a link nor polling.
  lien_.close();
  sondage_.stop();
  if (port_ == "COM0") return;  // no box
  try {
    const auto l = platform::look_up_com_port(platform::Registry(), port_);
    if (!l.device) {
      avertir(QString::fromStdString(l.reason));
      return;
    }
    if (!lien_.open(QString::fromStdString(*l.device), platform::SerialSettings{}, platform::Framing{"", "#"},
                    kTaillePaquetBoitier + 1)) {
      avertir(lien_.lastError());
      return;
    }
  } catch (const std::exception& e) {  // the registry cannot be read
    avertir(QString::fromStdString(e.what()));
    return;
  }
  // Polling starts only here, after a successful open; every failure path above returns before
  // this line.
  sondage_.start();
}

void LiaisonBoitier::rouvrir() {
  if (lien_.isOpen()) return;
  ouvrir_port();
  emit port_change();
}

void LiaisonBoitier::changer_port(const std::string& nom) {
  port_ = nom;
  // port_ is set even when the table write fails, so the new port is still used while the program
  // runs.
  ecrire_table([&](platform::Table& t) { t.set_string("Com", nom); });
  ouvrir_port();
  envoyer(kCommandeRelais);
  emit port_change();
}

void LiaisonBoitier::nommer_relais(int n, const std::string& nom) {
  // .at throws std::out_of_range for n outside 1 to 8, before the table is touched.
  noms_.at(static_cast<std::size_t>(n - 1)) = nom;
  ecrire_table([&](platform::Table& t) { t.set_string(champ("Relais", n), nom); });
}

void LiaisonBoitier::avertir(const QString& raison) {
  std::fprintf(stderr, "repetiteurs: boîtier : %s\n", raison.toLocal8Bit().constData());
  emit avertissement(raison);
}

void LiaisonBoitier::envoyer(std::string_view commande) {
  if (lien_.isOpen()) lien_.write(QByteArray(commande.data(), static_cast<qsizetype>(commande.size())));
}

void LiaisonBoitier::interroger() {
  if (suspendu_) return;
  envoyer(kCommandeEntrees);
}

void LiaisonBoitier::paquet(const QByteArray& brut) {
  // The poll counts from the last packet.
  if (sondage_.isActive()) sondage_.start();
  QByteArray p = brut;
  if (p.endsWith('#')) p.chop(1);
  const auto lu = lire_paquet(std::string_view(p.constData(), static_cast<std::size_t>(p.size())));
  if (!lu) return;
  switch (lu->sorte) {
    case PaquetBoitier::Sorte::Entrees: entrees_recues(lu->octet); break;
    case PaquetBoitier::Sorte::Relais: relais_recus(lu->octet); break;
    case PaquetBoitier::Sorte::Relire: envoyer(kCommandeRelais); break;
  }
}

// An input whose state differs from the one last stored is told to alvo_exe
// first, all of them before the table is written: a table waiting on a lock
// must not hold an alarm back. States the table could not take are written
// at the next answer of the box.
void LiaisonBoitier::entrees_recues(std::uint8_t octet) {
  for (int n = 1; n <= 4; ++n) {
    const bool etat = bit(octet, n - 1);
    entrees_[n - 1] = etat;
    // An empty stored state never equals a bool, so the first reading of such an input is always
    // posted.
    if (stockees_[n - 1] == etat) continue;
    stockees_[n - 1] = etat;
    poster(contrats::kTitreAlvo, contrats::vers_alvo::kAlarmeBoitier, n, etat ? 1 : 0);
    entrees_a_ecrire_ = true;
  }
  emit entrees_changees();
  if (entrees_a_ecrire_)
    entrees_a_ecrire_ = !ecrire_table([&](platform::Table& t) {
      for (int n = 1; n <= 4; ++n)
        if (stockees_[n - 1]) t.set_float(champ("Ala", n), *stockees_[n - 1] ? 1 : 0);
    });
}

void LiaisonBoitier::relais_recus(std::uint8_t octet) {
  std::vector<int> changes;
  for (int n = 1; n <= 8; ++n) {
    const bool allume = bit(octet, n - 1);
    allumes_[n - 1] = allume;
    // lus_ starts all false, so the first relay packet timestamps only the relays that read on.
    if (lus_[n - 1] == allume) continue;
    lus_[n - 1] = allume;
    changes.push_back(n);
  }
  if (!changes.empty()) {
    const auto maintenant = shared::DateTime::now();
    for (int n : changes) dates_[n - 1] = maintenant.to_short_text();
    ecrire_table([&](platform::Table& t) {
      for (int n : changes) t.set_string(champ("DateR", n), maintenant.to_table_text());
    });
  }
  emit relais_changes();
}

bool LiaisonBoitier::commander(int n) {
  // Refused while suspended or when present reports the GSM program absent, before anything is
  // written.
  if (suspendu_ || !present(contrats::kTitreGsm)) return false;
  // The new state is the opposite of the one shown; .at throws for n outside 1 to 8.
  const bool allume = !allumes_.at(static_cast<std::size_t>(n - 1));
  try {
    ecrire_relais_txt(platform::resolve_path(dossier_, "relais.txt"), navire_ ? navire_() : std::string(),
                      commande_relais(n, allume));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
    return false;
  }
  // The shown state changes only after relais.txt is written. lus_ is left as it is, so the box's
  // next relay packet shows whether the relay followed.
  allumes_[n - 1] = allume;
  // Only relays 1 to 4 get a time here; the others get one in relais_recus when their read state
  // changes.
  if (n <= 4) {
    const auto maintenant = shared::DateTime::now();
    dates_[n - 1] = maintenant.to_short_text();
    ecrire_table([&](platform::Table& t) { t.set_string(champ("DateR", n), maintenant.to_table_text()); });
  }
  poster(contrats::kTitreGsm, contrats::vers_gsm::kRelais);
  emit relais_changes();
  return true;
}

}  // namespace corvel::repetiteurs
