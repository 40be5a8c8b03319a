#include "alvo/common/message_info.hpp"

#include <utility>

namespace corvel::alvo {

namespace {

constexpr std::pair<int, std::string_view> kTextes[] = {
    {1, "Carte en base de données non valide"},
    {2, "Pas de carte chargée"},
    {3, "Latitude du navire incorrecte"},
    {4, "Longitude du navire incorrecte"},
    {5, "Vous êtes en zoom minimum"},
    {6, "Vous êtes en zoom maximum"},
    {7, "Création de routes"},
    {9, "Carte par défaut non trouvée. Activez la fonction \"Ouvrir une carte\""},
    {14, "Aucune route n'est affichée à l'écran"},
    {15, "Vous devez quitter et relancer Alvo pour prendre en compte les nouveaux paramètres"},
    {16, "La résolution de votre écran doit être au minimum de 800x600 pixels"},
    {17, "Attention, votre fichier de configuration est endommagé. Alvo va rétablir les valeurs "
         "par défaut"},
    {18, "Importation de marques incomplète. Consultez le fichier incd_import.txt"},
    {19, "Importation de marques effectuées"},
    {20, "Marque existante en base de données"},
    {21, "Quittez Alvo et activez 'Atelier de cartographie' dans la barre des tâches Alvo"},
    {22, "Veuillez quitter le mode poursuite pour effectuer cette opération"},
    {23, "Boîtier OVANTIR inactif"},
    {24, "Veuillez sélectionner une archive"},
    {25, "Route archivée"},
    {26, "Suppression impossible, cette marque existe dans une route"},
    {27, "Suppression impossible, cette marque est active"},
    {28, "Ce fichier n'est pas un fichier de dessins"},
    {29, "Pas d'information sur les marées"},
};

}  // namespace

std::string texte_message_info(int n) {
  if (n == 0) return {};
  for (const auto& [numero, texte] : kTextes) {
    if (numero == n) return std::string(texte);
  }
  return {};
}

}  // namespace corvel::alvo
