#pragma once
// The five vector-chart windows, created hidden at start and tied together:
// the configuration, the ports, the object information, the tide window and
// the stream window, with the chart server answers that fill them.
#include <QAction>
#include <QWidget>
#include <memory>

#include "alvo/vectorielle_fenetres/ui/config_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/ports_vectoriels.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

inline constexpr int kMessagePasDeMaree = 29;  // "Pas d'information sur les marées"

class FenetresVectorielles {
 public:
  FenetresVectorielles(LiensFenetres liens, QWidget* parent);

  // Answers of the chart server.
  void reponse_coins();        // 4: the tide window closes
  void reponse_information();  // 5
  void reponse_ports();        // 6
  void reponse_maree();        // 10 with a prediction
  void sans_maree();           // 10 without
  // A request about to go to the server: the tide window closes, except for
  // the watch ahead's own polling (13, 16), which would close it at once.
  void nouvelle_requete(const std::string& code);

  // Entries of the pane and the menu.
  void configuration();
  void ports();
  void frontieres();  // toggles the menu item, then the borders box and "Valider"

  LiensFenetres& liens() { return liens_; }
  TConfigVectorielle& config() { return *config_; }
  TPortsVectoriels& fenetre_ports() { return *ports_; }
  TInfoVectorielle& info() { return *info_; }
  TForm1& maree() { return *maree_; }
  Td_stream& courant() { return *courant_; }
  QAction& action_frontieres() { return *action_frontieres_; }

 private:
  LiensFenetres liens_;
  std::unique_ptr<TConfigVectorielle> config_;
  std::unique_ptr<TPortsVectoriels> ports_;
  std::unique_ptr<TForm1> maree_;
  std::unique_ptr<Td_stream> courant_;
  std::unique_ptr<TInfoVectorielle> info_;
  std::unique_ptr<QAction> action_frontieres_;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
