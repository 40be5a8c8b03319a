#pragma once
// The ports answer: "ports.txt" as the chart server writes it, four lines a
// port (name, information, north and east plane coordinates), turned into
// positions and the distance texts of the ports dialog.
#include <filesystem>
#include <string>
#include <vector>

#include "shared/contrats/position.hpp"

namespace corvel::alvo::vectorielle_fenetres {

inline constexpr int kPortsMax = 10;
inline constexpr double kRayonSphere = 6378388.0;  // the server's plane

struct PortVectoriel {
  std::string nom;
  std::string information;
  contrats::t_position position;
};

struct LecturePorts {
  std::vector<PortVectoriel> ports;  // at most kPortsMax, in file order
  std::string erreur;                // a record that could not be read, said; empty when all read
};

// Reads the file to its end (Windows-1252, CR LF or LF). A missing file
// reads as no port. A record whose coordinates are not numbers stops the
// reading with `erreur` set, keeping the ports before it.
LecturePorts lire_ports(const std::filesystem::path& fichier);

// Inverse of the server's spherical Mercator.
contrats::t_position mercator_vers_position(double nord, double est);

// "2,3 nm au 145": the distance to one decimal and the course to whole
// degrees, each in the shortest form ("3 nm au 200").
std::string texte_distance(double milles, double cap, char separateur = ',');

}  // namespace corvel::alvo::vectorielle_fenetres
