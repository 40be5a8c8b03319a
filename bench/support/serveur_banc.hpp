#pragma once
// The chart server's logic in a fresh folder, reading the shared S-57 cells,
// started as the client starts it: a 1024 x 768 picture at level D over
// Annapolis Harbor. What the server benchmarks measure from; without the bus.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "chartsrv/serveur.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::bench {

class ServeurBanc {
 public:
  ServeurBanc() {
    namespace sc = contrats::serveur_carte;
    char modele[] = "/tmp/corvel-bench-XXXXXX";
    dossier_ = ::mkdtemp(modele);
    registre_ = std::make_unique<platform::Registry>(dossier_ / "registry.db");
    registre_->write_string(sc::kCle, "", sc::kCheminCartouche,
                            (std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    serveur_ = std::make_unique<chartsrv::ServeurCarte>(*registre_, dossier_, dossier_,
                                                        std::make_shared<const chartengine::TablesS57>());
    ecrire(sc::kCx, "1024");
    ecrire(sc::kCy, "768");
    ecrire(sc::kZoom, "D");
    ecrire(sc::kCode, "2");
    ecrire(sc::kObjets, "7");
    ecrire(sc::kLatitude, "3894181");
    ecrire(sc::kLongitude, "-7642611");
    serveur_->peindre();  // start: cells read, level D
  }
  ~ServeurBanc() {
    serveur_.reset();
    registre_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  ServeurBanc(const ServeurBanc&) = delete;
  ServeurBanc& operator=(const ServeurBanc&) = delete;

  // A value of the mailbox section, as the client writes and reads it.
  void ecrire(std::string_view nom, const std::string& valeur) {
    registre_->write_string(contrats::serveur_carte::kCle, contrats::serveur_carte::kSection, nom, valeur);
  }
  std::string lire(std::string_view nom) const {
    return registre_->read_string(contrats::serveur_carte::kCle, contrats::serveur_carte::kSection, nom, "0");
  }

  chartsrv::ServeurCarte& serveur() { return *serveur_; }
  platform::Registry& registre() { return *registre_; }
  const std::filesystem::path& dossier() const { return dossier_; }

 private:
  std::filesystem::path dossier_;
  std::unique_ptr<platform::Registry> registre_;
  std::unique_ptr<chartsrv::ServeurCarte> serveur_;
};

}  // namespace corvel::bench
