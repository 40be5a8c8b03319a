#pragma once
// The I/O box on its serial port, for as long as the strip runs (no widget):
// polls the four alarm inputs every 2 s ("I0"), reads the relays ("S0") at
// start and when the box asks, tells alvo_exe each input change (1327),
// keeps the relays' states and the time each last changed in "PCMAR.db", and
// hands relay commands to the GSM program. The window "Panneau de commandes"
// only shows this state and passes the user's choices on; box alarms do not
// wait for it to be open.
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/serial_link.hpp"
#include "platform/table.hpp"

namespace corvel::repetiteurs {

class LiaisonBoitier : public QObject {
  Q_OBJECT

 public:
  // Opens "bd/PCMAR.db" under `dossier` (made when missing), then the port
  // it names, and reads the relays. `navire` gives the boat of the strip's
  // "Navire" box, for the relay commands.
  LiaisonBoitier(std::filesystem::path dossier, std::function<std::string()> navire, QObject* parent = nullptr);
  ~LiaisonBoitier() override;  // stores relays 1 and 2

  bool port_ouvert() const { return lien_.isOpen(); }
  bool sondage_actif() const { return sondage_.isActive(); }
  const std::string& port() const { return port_; }
  // Stores the choice and opens that port instead ("COM0": none).
  void changer_port(const std::string& nom);
  // Opens the port of "Com" again when it is closed (after it vanished).
  void rouvrir();

  // While the window's cover is open, polling and relay commands are suspended.
  void suspendre(bool oui) { suspendu_ = oui; }
  bool suspendu() const { return suspendu_; }

  // Inputs 1 to 4: unknown until the box has answered a poll.
  std::optional<bool> entree(int n) const { return entrees_.at(static_cast<std::size_t>(n - 1)); }
  // Relays 1 to 8: the state shown on the picture, the state the box last
  // gave (teal time field) and the time it last changed (short text).
  bool relais_allume(int n) const { return allumes_.at(static_cast<std::size_t>(n - 1)); }
  bool relais_lu(int n) const { return lus_.at(static_cast<std::size_t>(n - 1)); }
  const std::string& date_relais(int n) const { return dates_.at(static_cast<std::size_t>(n - 1)); }
  const std::string& nom_relais(int n) const { return noms_.at(static_cast<std::size_t>(n - 1)); }
  void nommer_relais(int n, const std::string& nom);

  // Toggles relay `n` through the GSM program; false (nothing done) while
  // suspended or without the GSM program.
  bool commander(int n);
  // Relays 1 and 2 into "R1" and "R2".
  void garder_relais();

  // What last went wrong with "PCMAR.db" (empty once a write succeeds again).
  // A table that cannot be read or written never stops the link: the values
  // it could not give keep their previous ones, and alarms still go out.
  const std::string& erreur() const { return erreur_; }

 signals:
  void entrees_changees();
  void relais_changes();
  void port_change();
  void avertissement(const QString& raison);
  void erreur_changee();

 private:
  void ouvrir_port();
  void paquet(const QByteArray& p);
  void entrees_recues(std::uint8_t octet);
  void relais_recus(std::uint8_t octet);
  void interroger();
  void envoyer(std::string_view commande);
  void avertir(const QString& raison);
  void lire_table();
  // Runs `lecture` on the table; what it throws is told, not raised.
  void lire(const std::function<void(const platform::Table&)>& lecture);
  // False (and the error told) when the table could not take it.
  bool ecrire_table(const std::function<void(platform::Table&)>& changer);
  void signaler(const std::string& texte);

  std::filesystem::path dossier_;
  std::function<std::string()> navire_;
  std::optional<platform::Table> table_;
  platform::SerialLink lien_;
  QTimer sondage_;
  std::string port_ = "COM0";
  bool suspendu_ = false;
  std::array<std::optional<bool>, 4> entrees_{};   // as the box last gave them
  std::array<std::optional<bool>, 4> stockees_{};  // as last told and stored ("Ala1" ...)
  bool entrees_a_ecrire_ = false;                  // told, not yet in the table
  std::array<bool, 8> allumes_{};
  std::array<bool, 8> lus_{};
  std::array<std::string, 8> dates_{};
  std::array<std::string, 8> noms_{};
  std::string erreur_;
};

}  // namespace corvel::repetiteurs
