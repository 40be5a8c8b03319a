#pragma once
// The targets' layer kept in the marks store "bd/mark.db".
#include "alvo/targets/calque_cibles.hpp"
#include "alvo/navdata/marques.hpp"

namespace corvel::alvo::targets {

class MarquesCibles : public CalqueCibles {
 public:
  explicit MarquesCibles(navdata::Marques& marques) : marques_(marques) {}
  void placer(const std::string& nom, const shared::t_position& position, int cap,
              const std::string& commentaire) override;
  void retirer(const std::string& nom) override;

 private:
  navdata::Marques& marques_;
};

}  // namespace corvel::alvo::targets
