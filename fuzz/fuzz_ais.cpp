// AIS payloads and sentences: de-armouring, bit cells, every used message
// type, and fragment joining with holes, repeats and interleaving.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alvo/intake/ais_fragments.hpp"
#include "alvo/intake/ais_message.hpp"

namespace in = corvel::alvo::intake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  (void)in::decoder_charge(texte);
  in::AssembleurAis assembleur;
  std::size_t debut = 0;
  while (debut <= texte.size()) {
    auto fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    if (auto p = in::lire_phrase_ais(texte.substr(debut, fin - debut))) {
      auto r = assembleur.ajouter(*p);
      if (r.etat == in::AssembleurAis::Etat::Complet) (void)in::decoder_charge(r.charge);
    }
    debut = fin + 1;
  }
  return 0;
}
