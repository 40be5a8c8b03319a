#pragma once
// The link to the outside GSM messaging tool "alvo_gsm.exe": messages posted
// to its windows "Alvo_gsm" and "FTP_alvo" (only when they exist), and the
// received-text file "alvogsm.txt" it leaves in the data directory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shared/contrats/messages.hpp"

namespace corvel::alvo::gsm {

using contrats::kTitreFtp;
using contrats::kTitreGsm;
inline constexpr std::string_view kFichierRecu = "alvogsm.txt";

inline constexpr auto kGsmAlarme = contrats::vers_gsm::kAlarme;              // wParam = alarm kind
inline constexpr auto kGsmAlarmeReelle = contrats::vers_gsm::kAlarmeReelle;  // send the notice
inline constexpr auto kGsmMarque = contrats::vers_gsm::kEnvoyerMarque;       // wParam = record number in mark.db
inline constexpr auto kGsmRelais = contrats::vers_gsm::kRelais;              // a command waits in "relais.txt"
inline constexpr auto kGsmFinRepetiteurs = contrats::vers_gsm::kRepetiteursTermines;
// Posted by the GSM side to alvo_exe.
inline constexpr auto kGsmVersAlvo = contrats::vers_alvo::kReleve;

// True when the GSM tool's main window is there (the "->Envoyer" button of
// the marks dialog is shown only then).
bool gsm_present();

// Each posts only when "Alvo_gsm" exists; false when it does not.
bool signaler_alarme(int genre);
bool envoyer_alarme_reelle();
bool envoyer_marque(int numero_enregistrement);

// Deletes the received-text file; false when there was none.
bool supprimer_texte_recu(const std::filesystem::path& dossier_donnees);

// The first line of the received-text file, without its line end; nothing
// when there is no file.
std::optional<std::string> lire_texte_recu(const std::filesystem::path& dossier_donnees);

}  // namespace corvel::alvo::gsm
