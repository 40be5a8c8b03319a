/*
 * Declares the layouts of the stream atlas and the working table, and refills the working table
 * with the atlas pages matching a port and an offset from high water.
 */
#include "alvo/tides/table_courants.hpp"

#include "alvo/charts/schemas.hpp"
#include "marees/decalage.hpp"

namespace corvel::alvo::tides {

namespace fs = std::filesystem;
using platform::FieldType;
using platform::Table;

namespace {
constexpr int kChampsCopies = 13;
}

platform::TableSchema schema_bdcourants() {
  platform::TableSchema s;
  const auto& cartes = charts::schema_cartes().fields;
  // The atlas shares its first kChampsCopies fields with the catalogue, so copier_pages can copy
  // them by index.
  s.fields.assign(cartes.begin(), cartes.begin() + kChampsCopies);
  s.fields.push_back({"Reference", FieldType::Text, 30});
  s.fields.push_back({"delat", FieldType::Integer, 0});
  return s;
}

platform::TableSchema schema_courants() { return charts::schema_cartes(); }

namespace {

int copier_pages(Table& atlas, Table& courants, int decalage) {
  int n = 0;
  for (atlas.first(); !atlas.eof(); atlas.next()) {
    // Only pages whose delat hour covers the offset are copied.
    if (!marees::page_couvre(static_cast<int>(atlas.as_integer("delat")), decalage)) continue;
    courants.append();
    // Typed values: a text round trip would go through the decimal comma.
    for (int i = 0; i < kChampsCopies; ++i) courants.set_value(i, atlas.value(i));
    // Each copy gets the catalogue field kCodage set to 0, whatever the atlas held.
    courants.set_integer(charts::champ::kCodage, 0);
    courants.post();
    ++n;
  }
  return n;
}

}  // namespace

PagesCourants preparer_table_courants(const fs::path& atlas_file, const fs::path& courants_file,
                                      const std::string& port, int decalage, int intervalle) {
  PagesCourants r;
  r.decalage = decalage;
  auto courants = Table::open_or_create(courants_file, schema_courants());
  platform::TableTransaction tr(courants);
  // Emptied inside the transaction, so the old pages go whatever follows.
  courants.empty();
  std::error_code ec;
  // The error_code overload does not throw; a missing atlas commits an empty table with atlas
  // false.
  if (fs::exists(atlas_file, ec)) {
    try {
      auto atlas = Table::open(atlas_file);
      atlas.set_filter({{"Reference", platform::Value(port)}});
      r.atlas = true;
      r.pages = copier_pages(atlas, courants, decalage);
      if (r.pages == 0) {
        // Second try only when nothing matched, with the offset decalage_rapproche gives;
        // r.decalage reports the offset actually used.
        r.decalage = marees::decalage_rapproche(decalage, intervalle);
        r.pages = copier_pages(atlas, courants, r.decalage);
      }
    } catch (const platform::TableError&) {
      // A damaged atlas is no atlas: nothing half-copied, the magnifier says so.
      courants.cancel();
      // Removes any page copied before the error, inside the same transaction committed below.
      courants.empty();
      r = PagesCourants{false, 0, decalage};
    }
  }
  tr.commit();
  return r;
}

}  // namespace corvel::alvo::tides
