#pragma once
// `TInfoVectorielle` "Sélectionnez pour plus d'informations": what the chart
// server found at a clicked point (answer 5), the details of a selected
// object, and the way to a station's tide curve or stream display.
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "alvo/vectorielle_fenetres/information_objets.hpp"
#include "alvo/vectorielle_fenetres/ui/liens.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

class TForm1;
class Td_stream;

class TInfoVectorielle : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHauteurListe = 131;
  static constexpr int kHauteurDetails = 250;
  static constexpr int kLargeur = 357;

  TInfoVectorielle(LiensFenetres& liens, TForm1& maree, Td_stream& courant, QWidget* parent = nullptr);

  // Answer 5 at `point` (the position of the information request).
  void reponse_information(const t_position& point);
  void ListBox1Click(int ligne);
  void MareeClick();
  void CourantClick();

  const InformationObjets& information() const { return info_; }
  const t_position& point() const { return point_; }

  QListWidget* ListBox1;
  QPlainTextEdit* Memo1;
  QPushButton *Maree, *Courant;

 private:
  void entete_details();
  LiensFenetres& liens_;
  TForm1& maree_;
  Td_stream& courant_;
  InformationObjets info_;
  std::string texte_courant_;
  t_position point_;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
