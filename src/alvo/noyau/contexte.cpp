#include "alvo/noyau/contexte.hpp"

#include "platform/bus_client.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo {

std::filesystem::path Contexte::chemin(std::string_view relatif) const { return platform::resolve_path(dossier, relatif); }

void Contexte::poster(std::string_view titre, std::uint32_t msg, std::int64_t w, std::int64_t l) {
  if (platform::find_window(titre)) platform::post_message(titre, msg, w, l);
}

}  // namespace corvel::alvo
