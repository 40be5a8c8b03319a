#pragma once
// The server's side of the mailbox: values of section "ALVO" of the chart
// pane's registry key, read as text or by their leading integer.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.hpp"

namespace corvel::chartsrv {

class BoiteAuxLettres {
 public:
  explicit BoiteAuxLettres(platform::Registry& registre) : registre_(registre) {}

  std::string texte(std::string_view nom, std::string_view defaut) const;
  std::int32_t entier(std::string_view nom, std::string_view defaut) const;  // leading-integer
  std::int32_t entier_registre(std::string_view nom, std::int32_t defaut) const;
  void ecrire(std::string_view nom, std::string_view valeur);
  void ecrire_entier(std::string_view nom, std::int32_t valeur);
  // Values outside the section.
  std::string texte_ailleurs(std::string_view section, std::string_view nom, std::string_view defaut) const;

 private:
  platform::Registry& registre_;
};

}  // namespace corvel::chartsrv
