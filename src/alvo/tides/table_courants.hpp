#pragma once
// The stream atlas "cartes/courants/bdcourants.db" (the catalogue's first 13
// fields, then "Reference", the tide port, and "delat", minutes from its
// high water) and the working table "bd/courants.db" (the catalogue's
// layout) that the magnifier shows.
#include <filesystem>
#include <string>

#include "platform/table.hpp"

namespace corvel::alvo::tides {

inline constexpr std::string_view kFichierAtlas = "\\cartes\\courants\\bdcourants.db";
inline constexpr std::string_view kFichierCourants = "\\bd\\courants.db";

platform::TableSchema schema_bdcourants();
platform::TableSchema schema_courants();

struct PagesCourants {
  bool atlas = false;   // the atlas table could be read
  int pages = 0;        // records copied
  int decalage = 0;     // the offset they were chosen for
};

// Empties `courants` (created when missing) and copies the atlas pages of
// `port` whose hour covers `decalage`; when none does, tries once more with
// the offset moved by one interval towards zero. A missing or unreadable
// atlas leaves the working table empty.
PagesCourants preparer_table_courants(const std::filesystem::path& atlas, const std::filesystem::path& courants,
                                      const std::string& port, int decalage, int intervalle);

}  // namespace corvel::alvo::tides
