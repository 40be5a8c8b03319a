#pragma once
// The information answer: the lines of "expand.txt", the object list (title
// lines "-> " and part titles "--> "), the details of a row and the tide or
// stream station the answer names.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::alvo::vectorielle_fenetres {

inline constexpr const char* kInfomareeDefaut = "ZAHZZDNH";

struct InformationObjets {
  std::vector<std::string> lignes;  // the file's lines, UTF-8, without line ends
  std::vector<std::string> titres;  // the object list
  bool station = false;             // a tide or stream station was named
  std::string nom_station;          // text after ":" of the line after its title
  std::string fuseau;               // the same on the line after that

  // The details of row n: its title, its lines longer than one character up
  // to the next title, then `courant` when longer than one character. Past
  // the last title: nothing.
  std::vector<std::string> details(std::size_t n, const std::string& courant) const;
};

// Reads the answer (Windows-1252, CR LF or LF); `infomaree` is the sponsor's
// tide-information code. A missing or unreadable file gives nothing, which
// `lisible` tells apart from an empty answer.
struct LectureInformation {
  bool lisible = false;
  InformationObjets info;
};
LectureInformation lire_information(const std::filesystem::path& fichier, const std::string& infomaree);
InformationObjets analyser_information(std::vector<std::string> lignes, const std::string& infomaree);

}  // namespace corvel::alvo::vectorielle_fenetres
