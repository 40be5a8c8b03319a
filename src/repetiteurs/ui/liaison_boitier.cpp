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

  try {
    table_.emplace(ouvrir_pcmar(platform::resolve_path(dossier_, "bd/PCMAR.db")));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
  }
  if (table_) {
    for (int n = 1; n <= 8; ++n) {
      noms_[n - 1] = table_->as_string(champ("Relais", n));
      dates_[n - 1] = date_courte(table_->as_string(champ("DateR", n)));
    }
    for (int n = 1; n <= 4; ++n) stockees_[n - 1] = table_->as_float(champ("Ala", n)) != 0.0;
    port_ = table_->as_string("Com");
    allumes_[0] = table_->as_boolean("R1");
    allumes_[1] = table_->as_boolean("R2");
  }
  ouvrir_port();
  envoyer(kCommandeRelais);
}

LiaisonBoitier::~LiaisonBoitier() { garder_relais(); }

void LiaisonBoitier::ecrire_table(const std::function<void(platform::Table&)>& changer) {
  if (!table_) return;
  try {
    table_->edit();
    changer(*table_);
    table_->post();
  } catch (const std::exception& e) {
    table_->cancel();
    std::fprintf(stderr, "repetiteurs: PCMAR.db : %s\n", e.what());
  }
}

void LiaisonBoitier::garder_relais() {
  ecrire_table([&](platform::Table& t) {
    t.set_boolean("R1", allumes_[0]);
    t.set_boolean("R2", allumes_[1]);
  });
}

void LiaisonBoitier::ouvrir_port() {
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
  sondage_.start();
}

void LiaisonBoitier::rouvrir() {
  if (lien_.isOpen()) return;
  ouvrir_port();
  emit port_change();
}

void LiaisonBoitier::changer_port(const std::string& nom) {
  port_ = nom;
  ecrire_table([&](platform::Table& t) { t.set_string("Com", nom); });
  ouvrir_port();
  envoyer(kCommandeRelais);
  emit port_change();
}

void LiaisonBoitier::nommer_relais(int n, const std::string& nom) {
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
// first: the alarm must go out even when the table cannot take it.
void LiaisonBoitier::entrees_recues(std::uint8_t octet) {
  for (int n = 1; n <= 4; ++n) {
    const bool etat = bit(octet, n - 1);
    entrees_[n - 1] = etat;
    if (stockees_[n - 1] == etat) continue;
    stockees_[n - 1] = etat;
    poster(contrats::kTitreAlvo, contrats::vers_alvo::kAlarmeBoitier, n, etat ? 1 : 0);
    ecrire_table([&](platform::Table& t) { t.set_float(champ("Ala", n), etat ? 1 : 0); });
  }
  emit entrees_changees();
}

void LiaisonBoitier::relais_recus(std::uint8_t octet) {
  std::vector<int> changes;
  for (int n = 1; n <= 8; ++n) {
    const bool allume = bit(octet, n - 1);
    allumes_[n - 1] = allume;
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
  if (suspendu_ || !present(contrats::kTitreGsm)) return false;
  const bool allume = !allumes_.at(static_cast<std::size_t>(n - 1));
  try {
    ecrire_relais_txt(platform::resolve_path(dossier_, "relais.txt"), navire_ ? navire_() : std::string(),
                      commande_relais(n, allume));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
    return false;
  }
  allumes_[n - 1] = allume;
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
