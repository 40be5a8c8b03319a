#pragma once
// The updater's numbered messages: a connection stage logs the message of
// its own number when it fails.
#include <array>
#include <string_view>

namespace corvel::updater {

inline constexpr std::array<std::string_view, 20> kMessages = {
    "",
    "Pas de connexion FTP....Vérifiez votre connexion INTERNET",
    "Accès à l'application non autorisée",
    "Accès à l'application autorisée",
    "Chemin source inconnu",
    "Fichier source inconnu",
    "Déconnexion impossible",
    "Fichier récupéré",
    "Connexion effectuée",
    "Fichier émis",
    "Liste reçue",
    "Pas de liste",
    "Suppression du fichier impossible",
    "Fichier supprimé",
    "Déconnexion effectuée",
    "Destination inconnue",
    "Analyse fichiers reçus",
    "Mauvaise latitude",
    "Mauvaise longitude",
    "Pas de mise à jour disponible",
};

// Connection stages, each numbered as the message it logs on failure.
enum Etape : int {
  kEtapeConnexion = 1,
  kEtapeDossier = 4,
  kEtapeTelechargement = 5,
  kEtapeDeconnexion = 6,
  kEtapeListe = 11,
};

inline constexpr int kMsgFichierRecupere = 7;
inline constexpr int kMsgConnexionEffectuee = 8;
inline constexpr int kMsgListeRecue = 10;
inline constexpr int kMsgDeconnexionEffectuee = 14;
inline constexpr int kMsgAnalyse = 16;
inline constexpr int kMsgPasDeMiseAJour = 19;

inline std::string_view message(int n) {
  return n > 0 && n < int(kMessages.size()) ? kMessages[std::size_t(n)] : std::string_view{};
}

}  // namespace corvel::updater
