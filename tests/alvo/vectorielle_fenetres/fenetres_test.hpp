/*
 * Provides a test bench for the dialogs: a temporary directory with its own registry file, and a
 * LiensFenetres whose callbacks record requests, messages and information codes instead of acting
 * on them. Tests read and write the map-server settings through lire and ecrire. Each recorded
 * request also keeps the "Tides" setting as it stood when the request was made.
 */
#pragma once
// The dialogs over a mailbox of their own and a recorded list of requests.
#include <QApplication>
#include <string>
#include <vector>

#include "alvo/vectorielle_fenetres/ui/liens.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::vectorielle_fenetres::test {

namespace sc = contrats::serveur_carte;

// One call to the request link as recorded, with a snapshot of the setting.
struct Requete {
  std::string code, type;
  bool poll;
  ui::t_position position;
  std::string tides_au_moment;  // "Tides" when the request left
};

struct Banc {
  TempDir d;
  // Declared after d, so the temporary directory is built first; the registry file lives inside
  // it.
  platform::Registry registre{d.path() / "registre.ini"};
  std::vector<Requete> requetes;
  std::vector<std::string> messages;
  std::vector<int> informations;
  ui::t_position navire{38.95, -76.45};
  ui::LiensFenetres liens;

  Banc() {
    liens.registre = &registre;
    liens.dossier = d.path();
    // The callbacks capture this, so they fill this bench's own vectors.
    liens.requete = [this](const std::string& c, const std::string& t, bool p, const ui::t_position& pos) {
      requetes.push_back({c, t, p, pos, lire("Tides")});
    };
    liens.navire = [this] { return navire; };
    // The sounder always reports 0.
    liens.sondeur = [] { return 0.0; };
    liens.message = [this](const std::string& m) { messages.push_back(m); };
    liens.informer = [this](int n) { informations.push_back(n); };
    liens.infomaree = "ZAHZZDNH";
  }
  std::string lire(std::string_view nom, std::string_view defaut = "") const {
    return registre.read_string(sc::kCle, sc::kSection, nom, defaut);
  }
  void ecrire(std::string_view nom, std::string_view v) { registre.write_string(sc::kCle, sc::kSection, nom, v); }
};

}  // namespace corvel::alvo::vectorielle_fenetres::test
