#pragma once
// The link to the outside GSM messaging tool "alvo_gsm.exe": messages posted
// to its windows "Alvo_gsm" and "FTP_alvo" (only when they exist), and the
// received-text file "alvogsm.txt" it leaves in the data directory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::alvo::gsm {

inline constexpr std::string_view kTitreGsm = "Alvo_gsm";
inline constexpr std::string_view kTitreFtp = "FTP_alvo";
inline constexpr std::string_view kFichierRecu = "alvogsm.txt";

inline constexpr std::uint32_t kGsmAlarme = 1124;        // wParam = alarm kind
inline constexpr std::uint32_t kGsmAlarmeReelle = 1125;  // send the notice
inline constexpr std::uint32_t kGsmMarque = 1126;        // wParam = record number in mark.db
inline constexpr std::uint32_t kGsmRelais = 1127;        // a command waits in "relais.txt"
inline constexpr std::uint32_t kGsmFinRepetiteurs = 1128;
// Posted by the GSM side to alvo_exe.
inline constexpr std::uint32_t kGsmVersAlvo = 1326;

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
