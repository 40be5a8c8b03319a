#pragma once
// Start tokens of alvo_exe and the companions' command lines.
#include <optional>
#include <string_view>

#include "alvo/noyau/mode.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::alvo::session {

using alvo::Mode;

inline constexpr std::string_view kJetonNormal = "71402563";
inline constexpr std::string_view kJetonFlotte = "71402564";
inline constexpr std::string_view kTitreApplication = contrats::kTitreAlvo;
using contrats::kTitreCentrale;
using contrats::kTitreGrib;
using contrats::kTitreRepetiteurs;
using contrats::kTitreVevizode;
inline constexpr std::string_view kCommandeCentrale = "Centrale 71402563";
inline constexpr std::string_view kCommandeVevizode = "Vevizode.exe k3rt8w2q 2";

// The mode chosen by the first command-line argument; nothing (the program
// ends silently) for any other argument or none.
std::optional<Mode> mode_depart(int argc, const char* const* argv);

// "repetiteurs.exe  " + its token (two blanks), which depends on the mode.
const char* commande_repetiteurs(Mode mode);

}  // namespace corvel::alvo::session
