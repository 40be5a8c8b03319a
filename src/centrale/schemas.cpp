#include "centrale/schemas.hpp"

#include "centrale/acceptation_paquets.hpp"
#include "platform/paths.hpp"

namespace corvel::centrale {

using platform::FieldType;
using platform::Table;
using platform::TableSchema;

TableSchema portconfig_schema() {
  return TableSchema{{{"Port", FieldType::Text, 10},
                      {"Vitesse", FieldType::Text, 10},
                      {"Bits", FieldType::Text, 2},
                      {"Parite", FieldType::Text, 10},
                      {"Bitstop", FieldType::Text, 4},
                      {"Flowcontrol", FieldType::Text, 10},
                      {"Etat", FieldType::Text, 2},
                      {"Start", FieldType::Text, 10}},
                     {}};
}

TableSchema multconfig_schema() {
  return TableSchema{{{"Port", FieldType::Text, 10},
                      {"Lignes", FieldType::Text, 10},
                      {"Reemission", FieldType::Text, 5},
                      {"Tracking", FieldType::Text, 5},
                      {"CRMB", FieldType::Text, 5},
                      {"Autopilot", FieldType::Text, 5}},
                     {}};
}

LignePort ligne_port_defaut(int slot) {
  return LignePort{"COM" + std::to_string(slot), "4800", "8", "None", "1", "None", "0", "$"};
}

LigneMult ligne_mult_defaut() { return LigneMult{"COM1", "200", "Faux", "Faux", "Faux", "Faux"}; }

namespace {

void append_port_row(Table& t, const LignePort& r) {
  t.append();
  t.set_string("Port", r.port);
  t.set_string("Vitesse", r.vitesse);
  t.set_string("Bits", r.bits);
  t.set_string("Parite", r.parite);
  t.set_string("Bitstop", r.bitstop);
  t.set_string("Flowcontrol", r.flowcontrol);
  t.set_string("Etat", r.etat);
  t.set_string("Start", r.start);
  t.post();
}

}  // namespace

void creer_tables_manquantes(const std::filesystem::path& data_dir) {
  const auto port_path = platform::resolve_path(data_dir, kPortconfigFile);
  Table ports = Table::open_or_create(port_path, portconfig_schema());
  for (int n = ports.record_count() + 1; n <= kSlotCount; ++n) append_port_row(ports, ligne_port_defaut(n));

  const auto mult_path = platform::resolve_path(data_dir, kMultconfigFile);
  Table mult = Table::open_or_create(mult_path, multconfig_schema());
  if (mult.record_count() == 0) {
    const LigneMult r = ligne_mult_defaut();
    mult.append();
    mult.set_string("Port", r.port);
    mult.set_string("Lignes", r.lignes);
    mult.set_string("Reemission", r.reemission);
    mult.set_string("Tracking", r.tracking);
    mult.set_string("CRMB", r.crmb);
    mult.set_string("Autopilot", r.autopilot);
    mult.post();
  }
}

}  // namespace corvel::centrale
