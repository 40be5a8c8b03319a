#pragma once
// The shared tables the display reads: the marks of "bd/mark.db" and the AIS
// vessels of "bd/ais.db", where it keeps its own reference columns.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/table.hpp"
#include "shared/contrats/position.hpp"

namespace corvel::approche {

inline constexpr const char* kFichierMarques = "bd/mark.db";
inline constexpr const char* kFichierAis = "bd/ais.db";
inline constexpr int kCalqueCibles = 8;   // AIS and radar targets
inline constexpr int kCalqueCache = 9;    // never shown here

struct Marque {
  std::string nom;
  contrats::t_position position;
  int calque = 0;
};

std::filesystem::path chemin_marques(const std::filesystem::path& dossier);
std::filesystem::path chemin_ais(const std::filesystem::path& dossier);

// Every mark of the table. Throws platform::TableError when it cannot be read.
std::vector<Marque> lire_marques(const std::filesystem::path& fichier);

// The columns the display keeps in "ais.db": "relev_dth", "relevement",
// "Distance".
std::vector<platform::FieldDef> colonnes_approche();

// Adds to the table the display's columns it lacks (a table made before
// them); rows and other columns stay as they are. Throws platform::TableError.
void completer_ais(const std::filesystem::path& fichier);

}  // namespace corvel::approche
