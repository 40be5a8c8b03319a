#pragma once
// The peer: GDAL's ogrinfo on the same cells, with the engine's open options.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>

namespace corvel::test {

inline std::filesystem::path dossier_s57() { return std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57"; }

inline std::string ogrinfo(const QStringList& arguments, bool mises_a_jour = true) {
  QProcess p;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("OGR_S57_OPTIONS", QString("UPDATES=%1,LNAM_REFS=ON,SPLIT_MULTIPOINT=ON,ADD_SOUNDG_DEPTH=ON,"
                                        "RETURN_PRIMITIVES=OFF,RETURN_LINKAGES=OFF")
                                    .arg(mises_a_jour ? "APPLY" : "IGNORE"));
  p.setProcessEnvironment(env);
  p.start("ogrinfo", QStringList{"-ro", "-q"} + arguments);
  p.waitForFinished(120000);
  return p.readAllStandardOutput().toStdString();
}

// "Layer name: X" ... "Feature Count: N" of `ogrinfo -so -al`.
inline std::map<std::string, long> comptes_ogrinfo(const std::filesystem::path& cellule) {
  std::map<std::string, long> comptes;
  QProcess p;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("OGR_S57_OPTIONS", "UPDATES=APPLY,LNAM_REFS=ON,SPLIT_MULTIPOINT=ON,ADD_SOUNDG_DEPTH=ON,"
                                "RETURN_PRIMITIVES=OFF,RETURN_LINKAGES=OFF");
  p.setProcessEnvironment(env);
  p.start("ogrinfo", {"-ro", "-so", "-al", QString::fromStdString(cellule.string())});
  p.waitForFinished(120000);
  std::string couche;
  for (const auto& ligne : QString(p.readAllStandardOutput()).split('\n')) {
    if (ligne.startsWith("Layer name: ")) couche = ligne.mid(12).trimmed().toStdString();
    if (ligne.startsWith("Feature Count: ")) comptes[couche] = ligne.mid(15).trimmed().toLong();
  }
  return comptes;
}

}  // namespace corvel::test
