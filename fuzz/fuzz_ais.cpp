// AIS payloads and sentences: de-armouring, bit cells, every used message
// type, and fragment joining with holes, repeats and interleaving.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"

namespace tg = corvel::alvo::targets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  (void)tg::decoder_charge(texte);
  tg::AssembleurAis assembleur;
  std::size_t debut = 0;
  while (debut <= texte.size()) {
    auto fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    if (auto p = tg::lire_phrase_ais(texte.substr(debut, fin - debut))) {
      auto r = assembleur.ajouter(*p);
      if (r.etat == tg::AssembleurAis::Etat::Complet) (void)tg::decoder_charge(r.charge);
    }
    debut = fin + 1;
  }
  return 0;
}
