#include "centrale/configuration.hpp"

#include <stdexcept>

#include "platform/paths.hpp"

namespace corvel::centrale {

namespace {

const char* nom_champ(ChampPort c) {
  switch (c) {
    case ChampPort::Port: return "Port";
    case ChampPort::Vitesse: return "Vitesse";
    case ChampPort::Bits: return "Bits";
    case ChampPort::Parite: return "Parite";
    case ChampPort::Bitstop: return "Bitstop";
    case ChampPort::Flowcontrol: return "Flowcontrol";
    case ChampPort::Etat: return "Etat";
    case ChampPort::Start: return "Start";
  }
  return "";
}

const char* nom_champ(ChampMult c) {
  switch (c) {
    case ChampMult::Port: return "Port";
    case ChampMult::Lignes: return "Lignes";
    case ChampMult::Reemission: return "Reemission";
    case ChampMult::Tracking: return "Tracking";
    case ChampMult::CRMB: return "CRMB";
    case ChampMult::Autopilot: return "Autopilot";
  }
  return "";
}

std::string& champ(LignePort& l, ChampPort c) {
  switch (c) {
    case ChampPort::Port: return l.port;
    case ChampPort::Vitesse: return l.vitesse;
    case ChampPort::Bits: return l.bits;
    case ChampPort::Parite: return l.parite;
    case ChampPort::Bitstop: return l.bitstop;
    case ChampPort::Flowcontrol: return l.flowcontrol;
    case ChampPort::Etat: return l.etat;
    case ChampPort::Start: return l.start;
  }
  throw std::logic_error("champ");
}

std::string& champ(LigneMult& l, ChampMult c) {
  switch (c) {
    case ChampMult::Port: return l.port;
    case ChampMult::Lignes: return l.lignes;
    case ChampMult::Reemission: return l.reemission;
    case ChampMult::Tracking: return l.tracking;
    case ChampMult::CRMB: return l.crmb;
    case ChampMult::Autopilot: return l.autopilot;
  }
  throw std::logic_error("champ");
}

constexpr ChampPort kChampsPort[] = {ChampPort::Port,   ChampPort::Vitesse,     ChampPort::Bits, ChampPort::Parite,
                                     ChampPort::Bitstop, ChampPort::Flowcontrol, ChampPort::Etat, ChampPort::Start};
constexpr ChampMult kChampsMult[] = {ChampMult::Port,     ChampMult::Lignes, ChampMult::Reemission,
                                     ChampMult::Tracking, ChampMult::CRMB,   ChampMult::Autopilot};

}  // namespace

Configuration::Configuration() {
  for (int n = 1; n <= kSlotCount; ++n) lignes_[static_cast<std::size_t>(n - 1)] = ligne_port_defaut(n);
  mult_ = ligne_mult_defaut();
}

Configuration::Configuration(const std::filesystem::path& data_dir) : Configuration() {
  try {
    charger(data_dir);
  } catch (const std::exception& e) {
    ports_.reset();
    mults_.reset();
    for (int n = 1; n <= kSlotCount; ++n) lignes_[static_cast<std::size_t>(n - 1)] = ligne_port_defaut(n);
    mult_ = ligne_mult_defaut();
    erreur_ = std::string("Configuration illisible, réglages par défaut non enregistrés : ") + e.what();
  }
}

void Configuration::charger(const std::filesystem::path& data_dir) {
  creer_tables_manquantes(data_dir);
  ports_.emplace(platform::Table::open(platform::resolve_path(data_dir, kPortconfigFile)));
  mults_.emplace(platform::Table::open(platform::resolve_path(data_dir, kMultconfigFile)));
  ports_->first();
  for (int n = 1; n <= kSlotCount; ++n, ports_->next()) {
    LignePort& l = lignes_[static_cast<std::size_t>(n - 1)];
    for (ChampPort c : kChampsPort) champ(l, c) = ports_->as_string(nom_champ(c));
  }
  mults_->first();
  for (ChampMult c : kChampsMult) champ(mult_, c) = mults_->as_string(nom_champ(c));
}

const LignePort& Configuration::port(int slot) const {
  if (slot < 1 || slot > kSlotCount) throw std::out_of_range("slot " + std::to_string(slot));
  return lignes_[static_cast<std::size_t>(slot - 1)];
}

void Configuration::set_port(int slot, ChampPort c, std::string valeur) {
  if (slot < 1 || slot > kSlotCount) throw std::out_of_range("slot " + std::to_string(slot));
  champ(lignes_[static_cast<std::size_t>(slot - 1)], c) = valeur;
  if (!ports_) return;
  try {
    ports_->move_to(slot);
    ports_->edit();
    ports_->set_string(nom_champ(c), valeur);
    ports_->post();
  } catch (const std::exception& e) {
    if (ports_->state() != platform::Table::State::Browse) ports_->cancel();
    erreur_ = std::string("portconfig.db : ") + e.what();
  }
}

void Configuration::set_mult(ChampMult c, std::string valeur) {
  champ(mult_, c) = valeur;
  if (!mults_) return;
  try {
    mults_->first();
    mults_->edit();
    mults_->set_string(nom_champ(c), valeur);
    mults_->post();
  } catch (const std::exception& e) {
    if (mults_->state() != platform::Table::State::Browse) mults_->cancel();
    erreur_ = std::string("multconfig.db : ") + e.what();
  }
}

}  // namespace corvel::centrale
