#pragma once
// TPCMAR "Panneau de commandes": the I/O box on its serial port. Polls the
// four alarm inputs every 2 s ("I0"), reads the relays ("S0") at start and
// when the box asks, tells alvo_exe each input change (1327), shows each
// relay with the time it last changed, and hands relay commands to the GSM
// program. A sliding cover suspends polling and commands while open.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/serial_link.hpp"
#include "platform/table.hpp"
#include "repetiteurs/disposition.hpp"

namespace corvel::repetiteurs {

inline constexpr int kCouvercleFerme = 279;
inline constexpr int kCouvercleOuvert = 331;

class TPCMAR : public QWidget {
  Q_OBJECT

 public:
  // `navire` gives the boat of the strip's "Navire" box.
  TPCMAR(std::filesystem::path dossier, Ecran ecran, std::function<std::string()> navire, QWidget* parent = nullptr);
  ~TPCMAR() override;

  bool port_ouvert() const { return lien_.isOpen(); }
  bool couvercle_ouvert() const { return couvercle->y() > kCouvercleFerme; }
  bool relais_allume(int n) const { return allumes_.at(n - 1); }
  bool avertissement_visible() const { return avertissement->isVisible(); }

  QComboBox* ComboPort;
  QPushButton* ouverture;
  QWidget* couvercle;
  QLabel* avertissement;
  std::array<QPushButton*, 8> images{};
  std::array<QLineEdit*, 8> noms{};
  std::array<QLineEdit*, 8> dates{};
  std::array<QLabel*, 4> entrees{};

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ouvrir_port();
  void changer_port(const QString& nom);
  void paquet(const QByteArray& p);
  void entrees_recues(std::uint8_t octet);
  void relais_recus(std::uint8_t octet);
  void commander(int relais);
  void interroger();
  void envoyer(std::string_view commande);
  void avertir(const QString& raison);
  void bouger_couvercle();
  void montrer_relais(int n, bool allume);
  void garder_relais();

  std::filesystem::path dossier_;
  Ecran ecran_;
  std::function<std::string()> navire_;
  std::optional<platform::Table> table_;
  platform::SerialLink lien_;
  QTimer sondage_;
  QTimer glissement_;
  QTimer masque_avertissement_;
  int sens_ = 0;  // +5 opening, -5 closing
  std::array<bool, 8> allumes_{};
  bool garde_ = false;
};

// The relay pictures: B1 off, B2 on.
QPixmap image_relais(bool allume, int cote = 28);

}  // namespace corvel::repetiteurs
