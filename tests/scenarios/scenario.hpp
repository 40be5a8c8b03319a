#pragma once
// What the scenarios share: the main window of alvo_exe (an in-process
// session, offscreen) in a temporary demo installation, driven cycle by cycle
// as the timers would, and looked at as the user sees it: the chart image
// against its clean copy, the window's controls, the tables.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <filesystem>
#include <memory>
#include <string>

#include "alvo/charts/panneau_carte.hpp"
#include "alvo/session/session.hpp"
#include "installation.hpp"

namespace corvel::scenarios {

namespace fs = std::filesystem;
using alvo::session::Session;

// "$" + body + "*" + checksum: a sentence as an instrument sends it.
std::string phrase_nmea(const std::string& corps);
// An RMC line (CR LF ended) of a fix at `p`, moving at `vitesse` knots on 090.
std::string rmc(const shared::t_position& p, double vitesse);

// Pixels within `rayon` of `p` that differ between the chart image and its
// clean copy.
int pixels_changes(const QImage& image, const QImage& propre, QPoint p, int rayon);
// Pixels within `rayon` of `p` drawn in a blue pen (blue strong, red and
// green weak) that the clean copy does not have there.
int pixels_bleus(const QImage& image, const QImage& propre, QPoint p, int rayon);
// Share of the image's pixels that are not `fond`.
double part_non_unie(const QImage& image, QRgb fond);

class Scenario : public ::testing::Test {
 protected:
  Scenario();
  void TearDown() override;

  // Changes the first row of mobile.db (the boat as the last session left it)
  // before the window is created.
  void position_depart(const shared::t_position& p);
  // Creates and shows the main window.
  Session& ouvrir();
  Session& s() { return *session_; }
  // One read cycle with the intake on: `nmea` is what centrale would have
  // collected ("nmea.txt"), then the read tick runs.
  void cycle(const std::string& nmea = "");
  // The chart image widget the user clicks.
  alvo::charts::ImageCarte& image_carte();
  void cliquer(QPoint p, Qt::MouseButton bouton = Qt::LeftButton);
  fs::path table(const std::string& nom) const { return inst_.table(nom); }
  int lignes(const std::string& table) const;

  support::Installation inst_{support::Installation::Contenu::Demo, support::Installation::Programmes::HorsPath};
  const fs::path donnees_ = inst_.donnees();
  std::unique_ptr<Session> session_;
};

}  // namespace corvel::scenarios
