#include "fixtures_grib.hpp"

#include <eccodes.h>

#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace corvel::grib::test {

std::filesystem::path donnee(const std::string& nom) { return std::filesystem::path(CORVEL_SHARED_DATA) / "grib" / nom; }

std::string outil(const std::string& programme, const std::vector<std::string>& arguments) {
  QStringList a;
  for (const auto& s : arguments) a << QString::fromStdString(s);
  QProcess p;
  p.start(QString::fromStdString(programme), a);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error(programme + " : " + p.readAllStandardError().toStdString());
  return p.readAllStandardOutput().toStdString();
}

std::vector<ValeurGrille> grib_get_data(const std::filesystem::path& f, const std::string& court) {
  std::istringstream s(outil("grib_get_data", {"-L", "%.10f %.10f", "-F", "%.17g", "-w", "shortName=" + court, f.string()}));
  std::string ligne;
  std::vector<ValeurGrille> v;
  while (std::getline(s, ligne)) {
    ValeurGrille g;
    std::istringstream l(ligne);
    if (l >> g.latitude >> g.longitude >> g.valeur) v.push_back(g);
  }
  return v;
}

void avec_valeurs_manquantes(const std::filesystem::path& source, const std::string& court,
                             const std::vector<std::size_t>& indices, const std::filesystem::path& cible) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(source.c_str(), "rb"), &std::fclose);
  if (!in) throw std::runtime_error("ouverture " + source.string());
  int err = 0;
  for (codes_handle* h; (h = codes_handle_new_from_file(nullptr, in.get(), PRODUCT_GRIB, &err));) {
    std::unique_ptr<codes_handle, int (*)(codes_handle*)> m(h, &codes_handle_delete);
    char nom[64] = {};
    std::size_t n = sizeof nom;
    codes_get_string(h, "shortName", nom, &n);
    if (court != nom) continue;
    std::size_t taille = 0;
    codes_get_size(h, "values", &taille);
    std::vector<double> v(taille);
    codes_get_double_array(h, "values", v.data(), &taille);
    const double manque = 9999;
    codes_set_double(h, "missingValue", manque);
    codes_set_long(h, "bitmapPresent", 1);
    for (auto i : indices) v.at(i) = manque;
    if (codes_set_double_array(h, "values", v.data(), v.size()) != CODES_SUCCESS)
      throw std::runtime_error("valeurs manquantes impossibles");
    const void* msg = nullptr;
    std::size_t octets = 0;
    codes_get_message(h, &msg, &octets);
    std::ofstream(cible, std::ios::binary).write(static_cast<const char*>(msg), static_cast<std::streamsize>(octets));
    return;
  }
  throw std::runtime_error(court + " absent de " + source.string());
}

std::string lire(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void concatener(const std::vector<std::filesystem::path>& parties, const std::filesystem::path& cible) {
  std::ofstream out(cible, std::ios::binary);
  for (const auto& p : parties) out << lire(p);
}

}  // namespace corvel::grib::test
