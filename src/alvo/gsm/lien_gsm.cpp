#include "alvo/gsm/lien_gsm.hpp"

#include <fstream>

#include "platform/bus_client.hpp"
#include "platform/paths.hpp"
#include "platform/process_files.hpp"

namespace corvel::alvo::gsm {

namespace {

bool poster(std::uint32_t msg, std::int64_t wparam) {
  // Checked first, as every sender does: an absent tool is not an error.
  if (!platform::find_window(kTitreGsm)) return false;
  return platform::post_message(kTitreGsm, msg, wparam, 0);
}

}  // namespace

bool gsm_present() { return platform::find_window(kTitreGsm); }

bool signaler_alarme(int genre) { return poster(kGsmAlarme, genre); }
bool envoyer_alarme_reelle() { return poster(kGsmAlarmeReelle, 0); }
bool envoyer_marque(int numero_enregistrement) { return poster(kGsmMarque, numero_enregistrement); }

bool supprimer_texte_recu(const std::filesystem::path& dossier) {
  return platform::delete_file(platform::resolve_path(dossier, kFichierRecu));
}

std::optional<std::string> lire_texte_recu(const std::filesystem::path& dossier) {
  std::ifstream in(platform::resolve_path(dossier, kFichierRecu), std::ios::binary);
  if (!in) return std::nullopt;
  std::string ligne;
  std::getline(in, ligne);
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return ligne;
}

}  // namespace corvel::alvo::gsm
