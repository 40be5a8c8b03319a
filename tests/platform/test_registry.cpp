// The registry store: typed values, defaults, case, location, several processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/registry.hpp"
#include "temp_dir.hpp"

using corvel::platform::Registry;

TEST(Registry, ValuesReadBackByTypeWithDefaultsAndWithoutCase) {
  TempDir dir;
  Registry reg(dir.path() / "registry.db");
  reg.write_string("Software\\Corvel", "ALVO", "ALVO DIR", "/opt/alvo");
  reg.write_integer("Software\\Corvel", "ALVO", "Contrôle GPS", 60);
  reg.write_bool("Software\\Corvel", "ALVO", "gps1", true);
  reg.write_string("Software\\Corvel", "ALVO", "Texte1", "1");
  reg.write_string("Software\\Corvel", "ALVO", "Mot", "abc");

  EXPECT_EQ(reg.read_string("SOFTWARE\\CORVEL", "alvo", "alvo dir", ""), "/opt/alvo");
  EXPECT_EQ(reg.read_integer("Software\\Corvel", "ALVO", "CONTRÔLE GPS", 0), 60);
  EXPECT_EQ(reg.read_string("Software\\Corvel", "ALVO", "Contrôle GPS", ""), "60");
  EXPECT_TRUE(reg.read_bool("Software\\Corvel", "ALVO", "GPS1", false));
  EXPECT_TRUE(reg.read_bool("Software\\Corvel", "ALVO", "Texte1", false));  // "1" as a string
  EXPECT_EQ(reg.read_integer("Software\\Corvel", "ALVO", "Texte1", 0), 1);
  EXPECT_EQ(reg.read_integer("Software\\Corvel", "ALVO", "Mot", 5), 5);     // not a number
  EXPECT_TRUE(reg.read_bool("Software\\Corvel", "ALVO", "Mot", true));      // not a boolean
  EXPECT_EQ(reg.read_string("Software\\Corvel", "ALVO", "Absent", "déf"), "déf");
  EXPECT_EQ(reg.read_integer("Software\\Corvel", "Autre", "Contrôle GPS", -1), -1);

  reg.write_integer("software\\corvel", "alvo", "ALVO DIR", 3);  // one value, now an integer
  auto v = reg.read("Software\\Corvel", "ALVO", "alvo dir");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(std::get<std::int32_t>(*v), 3);
  reg.remove("Software\\Corvel", "ALVO", "Alvo Dir");
  EXPECT_FALSE(reg.exists("Software\\Corvel", "ALVO", "ALVO DIR"));
}

TEST(Registry, ASectionIsTheSubkeyOfItsKey) {
  TempDir dir;
  Registry reg(dir.path() / "r.db");
  reg.write_string("Software", "CORVEL", "ALVO DIR", "/opt/alvo");
  EXPECT_EQ(reg.read_string("Software\\Corvel", "", "alvo dir", ""), "/opt/alvo");
  reg.write_integer("Software\\Corvel\\ALVO", "", "gps1", 1);
  EXPECT_EQ(reg.read_integer("software\\corvel", "alvo", "GPS1", 0), 1);
  EXPECT_FALSE(reg.exists("Software\\Corvel", "ALV", "gps1"));
}

TEST(Registry, IntegersKeepTheirFull32BitRange) {
  TempDir dir;
  Registry reg(dir.path() / "r.db");
  for (std::int32_t n : {INT32_MIN, -1, 0, INT32_MAX}) {
    reg.write_integer("K", "S", "n", n);
    EXPECT_EQ(reg.read_integer("K", "S", "n", 99), n);
  }
}

TEST(Registry, ConfigHomeVariablePlacesTheFile) {
  TempDir dir;
  const char* old = std::getenv("CORVEL_CONFIG_HOME");
  std::string saved = old ? old : "";
  setenv("CORVEL_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
  EXPECT_EQ(Registry::default_path(), dir.path() / "cfg" / "registry.db");
  {
    Registry reg;
    reg.write_string("K", "S", "N", "v");
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "cfg" / "registry.db"));
  if (old) setenv("CORVEL_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("CORVEL_CONFIG_HOME");
}

TEST(Registry, SeveralProcessesWritingAtOnceLoseNoValue) {
  TempDir dir;
  const auto file = dir.path() / "registry.db";
  { Registry init(file); }
  constexpr int kWriters = 3, kValues = 100;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kValues; ++i) {
          Registry reg(file);
          reg.write_integer("K", "W" + std::to_string(w), "v" + std::to_string(i), i);
          reg.write_integer("K", "Commun", "dernier", w);
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Registry reg(file);
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i)
      EXPECT_EQ(reg.read_integer("K", "W" + std::to_string(w), "v" + std::to_string(i), -1), i);
  EXPECT_GE(reg.read_integer("K", "Commun", "dernier", -1), 0);
}

TEST(Registry, AFileThatIsNotARegistryGivesAClearError) {
  TempDir dir;
  const auto file = dir.path() / "registry.db";
  std::ofstream(file) << "this is not a database, and must stay as it is";
  EXPECT_THROW(Registry reg(file), std::runtime_error);
}
