#include "updater/analyse.hpp"

#include <fstream>

namespace corvel::updater {

namespace {

// Well-formed UTF-8 without control characters (a tab apart).
bool texte_valide(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int suite = 0;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
    } else if (c >= 0xc2 && c <= 0xdf) {
      suite = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      suite = 2;
    } else if (c >= 0xf0 && c <= 0xf4) {
      suite = 3;
    } else {
      return false;
    }
    for (int k = 1; k <= suite; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    }
    i += std::size_t(suite) + 1;
  }
  return true;
}

std::string sans_blancs_fin(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

std::string premiere_ligne(const std::filesystem::path& descripteur) {
  std::ifstream f(descripteur, std::ios::binary);
  if (!f) throw ErreurDescripteur("Fichier de mise à jour illisible");
  std::string ligne;
  char c;
  // Reading past the limit (and a CR) tells a line that is too long.
  while (ligne.size() < kLigneMax + 2 && f.get(c) && c != '\n') ligne += c;
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  if (ligne.size() > kLigneMax)
    throw ErreurDescripteur("Fichier de mise à jour non valide : première ligne trop longue");
  ligne = sans_blancs_fin(ligne);
  if (ligne.empty()) throw ErreurDescripteur("Fichier de mise à jour vide");
  if (!texte_valide(ligne)) throw ErreurDescripteur("Fichier de mise à jour non valide : pas un texte");
  return ligne;
}

Statut analyser(const std::string& offerte, const std::string& installee, const std::string& possible) {
  if (sans_blancs_fin(offerte) == sans_blancs_fin(installee)) return Statut::AJour;
  if (installee != kVersionLibre && possible != "OUI") return Statut::Impossible;
  return Statut::Disponible;
}

std::vector<std::string> lignes_statut(Statut statut, const std::string& offerte, const std::string& web) {
  switch (statut) {
    case Statut::Depart:
      return {"Une mise à jour existe pour votre logiciel.", "Cliquez  sur   \"Connexion\" pour effectuer ",
              "cette mise à jour"};
    case Statut::Impossible:
      return {"La mise à jour à distance est impossible", "Commandez un CD de mise à jour sur", web};
    case Statut::AJour:
      return {"     Votre logiciel Alvo est à jour", "S'il ne fonctionne pas correctement",
              "cliquez ICI pour une restauration"};
    case Statut::Disponible:
      return {"Effectuez les opérations suivantes pour mettre à jour votre logiciel Alvo:",
              " ",
              " 1) Téléchargez la mise à jour " + offerte,
              " 2) Décompressez le fichier de mise à jour",
              " 3) Installez le paquet corvel téléchargé (fichier .deb)",
              " ",
              "Pour télécharger la mise à jour, CLIQUEZ ICI"};
  }
  return {};
}

}  // namespace corvel::updater
