// The intake buffer decoder on arbitrary "nmea.txt" contents, with the
// installation's kinds of rules and the target decoders behind codes 45, 46.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "alvo/intake/decodeur.hpp"
#include "alvo/targets/ttm.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<in::Regle> regles = [] {
    std::vector<in::Regle> r;
    const struct { const char* m; int code, pos; } rows[] = {
        {"GLL", 1, 1}, {"GLL", 2, 3}, {"RMC", 1, 3}, {"RMC", 2, 5}, {"RMC", 3, 8}, {"RMC", 5, 7},
        {"RMC", 20, 1}, {"RMC", 21, 9}, {"RMC", 15, 10}, {"HDG", 7, 1}, {"HDT", 6, 1}, {"VHW", 9, 5},
        {"DPT", 8, 1}, {"MWV:2=R", 12, 1}, {"MWV:2=R", 11, 3}, {"VWR", 10, 1}, {"MWD", 13, 1},
        {"XDR:1=C", 25, 2}, {"ZZZ", 22, 1}, {"ZZZ", 16, 11}, {"TTM", 45, 1}, {"VDM", 46, 5}, {"VDO", 46, 5}};
    for (const auto& row : rows) r.push_back(in::regle_depuis(row.m, row.code, row.pos));
    return r;
  }();
  static tg::AssembleurAis assembleur;  // fragments carry over between inputs, as between cycles
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  auto tampon = in::construire_tampon(corvel::contrats::decouper_lignes(texte));
  if (tampon.texte.size() > in::kTailleTampon) __builtin_trap();
  in::t_result_analyse r;
  in::CiblesTampon cibles;
  cibles.ais = [](std::string_view phrase, int position) {
    if (auto p = tg::lire_phrase_ais(phrase, position)) {
      auto res = assembleur.ajouter(*p);
      if (res.etat == tg::AssembleurAis::Etat::Complet) (void)tg::decoder_charge(res.charge);
    }
  };
  cibles.radar = [](std::string_view phrase) {
    try {
      (void)tg::calculer_cible(tg::lire_ttm(phrase), {47.5, -3.0}, 350.0, corvel::shared::DateTime(45000.5));
    } catch (const tg::ErreurTtm&) {
    }
  };
  in::decoder(tampon, regles, r, cibles);
  return 0;
}
