// Editing a record that other programs edit or delete at the same time: a post
// writes the fields the program changed and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/table.hpp"
#include "temp_dir.hpp"

using namespace corvel::platform;

namespace {

TableSchema mark_schema(bool keyed) {
  return {{{"Nom_court", FieldType::Text, 20},
           {"Latitude", FieldType::Float},
           {"Longitude", FieldType::Float},
           {"Texte", FieldType::Memo}},
          keyed ? std::vector<std::string>{"Nom_court"} : std::vector<std::string>{}};
}

void add(Table& t, const std::string& name, double latitude) {
  t.append();
  t.set_string("Nom_court", name);
  t.set_float("Latitude", latitude);
  t.set_float("Longitude", -3.0);
  t.set_string("Texte", "origine");
  t.post();
}

void add_abc(Table& t) {
  add(t, "a", 1.0);
  add(t, "b", 2.0);
  add(t, "c", 3.0);
}

// One direction of a pipe between the test and a forked child; both ends are
// closed when it goes, so a side that dies never leaves the other blocked.
class Pipe {
 public:
  Pipe() {
    if (::pipe(fd_) != 0) fd_[0] = fd_[1] = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return fd_[0] >= 0; }
  void close_read() { close_end(0); }
  void close_write() { close_end(1); }
  bool send(char c) { return ::write(fd_[1], &c, 1) == 1; }
  // The next byte, or 0 when the other side closed its end.
  char receive() {
    char c = 0;
    return ::read(fd_[0], &c, 1) == 1 ? c : 0;
  }

 private:
  void close_end(int i) {
    if (fd_[i] >= 0) ::close(fd_[i]);
    fd_[i] = -1;
  }
  int fd_[2] = {-1, -1};
};

// Waits for the child at the latest when the test leaves, even on a failure.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) wait_exit();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Exit code of the child; -1 when it did not exit normally.
  int wait_exit() {
    int status = 0;
    pid_t pid = pid_;
    pid_ = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  pid_t pid_;
};

// The other program: edits the record "b" of `file`, sets its latitude, says
// so ('e'), posts when told ('p') and says so ('d'). Never returns.
[[noreturn]] void edit_latitude_in_child(const std::filesystem::path& file, Pipe& to_child, Pipe& from_child,
                                          double latitude) {
  to_child.close_write();
  from_child.close_read();
  int code = 0;
  try {
    auto t = Table::open(file);
    if (!t.locate("Nom_court", std::string("b"))) _exit(3);
    t.edit();
    t.set_float("Latitude", latitude);
    if (!from_child.send('e') || to_child.receive() != 'p') _exit(2);
    t.post();
    if (!from_child.send('d')) _exit(2);
  } catch (...) {
    code = 1;
  }
  _exit(code);
}

}  // namespace

TEST(TableEdit, TwoProgramsEditingDifferentFieldsOfOneRecordKeepBothChanges) {
  struct Case {
    bool keyed;
    bool child_posts_first;
  };
  for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.keyed ? "keyed" : "insertion order") +
                 (c.child_posts_first ? ", other program posts first" : ", this program posts first"));
    TempDir dir;
    const auto file = dir.path() / "bd" / "marques.db";
    {
      auto t = Table::open_or_create(file, mark_schema(c.keyed));
      add_abc(t);
    }
    Pipe to_child, from_child;
    ASSERT_TRUE(to_child.ok() && from_child.ok());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) edit_latitude_in_child(file, to_child, from_child, 47.25);
    Child child(pid);
    to_child.close_read();
    from_child.close_write();

    auto t = Table::open(file);
    ASSERT_TRUE(t.locate("Nom_court", std::string("b")));
    t.edit();
    t.set_string("Texte", "vu de ce programme");
    ASSERT_EQ(from_child.receive(), 'e');  // both records are now in edit
    if (c.child_posts_first) {
      ASSERT_TRUE(to_child.send('p'));
      ASSERT_EQ(from_child.receive(), 'd');
      t.post();
      // The record on screen after the post is the one in the file.
      EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 47.25);
    } else {
      t.post();
      ASSERT_TRUE(to_child.send('p'));
      ASSERT_EQ(from_child.receive(), 'd');
    }
    EXPECT_EQ(t.as_string("Texte"), "vu de ce programme");
    EXPECT_EQ(t.as_string("Nom_court"), "b");
    EXPECT_EQ(child.wait_exit(), 0);

    auto after = Table::open(file);
    EXPECT_EQ(after.record_count(), 3);
    ASSERT_TRUE(after.locate("Nom_court", std::string("b")));
    EXPECT_DOUBLE_EQ(after.as_float("Latitude"), 47.25);
    EXPECT_EQ(after.as_string("Texte"), "vu de ce programme");
    EXPECT_DOUBLE_EQ(after.as_float("Longitude"), -3.0);
  }
}

TEST(TableEdit, EditStartsFromTheRecordAsItIsNowInTheFile) {
  TempDir dir;
  const auto file = dir.path() / "marques.db";
  auto t = Table::open_or_create(file, mark_schema(true));
  add(t, "b", 2.0);
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 2.0);  // read once, kept by the cursor
  {
    auto other = Table::open(file);
    other.edit();
    other.set_float("Latitude", 5.5);
    other.post();
  }
  t.edit();
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 5.5);
  t.cancel();
}

TEST(TableEdit, PostingARecordAnotherProgramDeletedFailsAndInsertsNothing) {
  // Changing a field or none: either way the record is gone and the post says so.
  for (const bool change : {true, false}) {
    SCOPED_TRACE(change ? "a field changed" : "no field changed");
    TempDir dir;
    const auto file = dir.path() / "marques.db";
    auto t = Table::open_or_create(file, mark_schema(false));
    add_abc(t);
    ASSERT_TRUE(t.locate("Nom_court", std::string("b")));
    t.edit();
    if (change) t.set_float("Latitude", 9.0);
    {
      auto other = Table::open(file);
      ASSERT_TRUE(other.locate("Nom_court", std::string("b")));
      other.remove();
    }
    try {
      t.post();
      FAIL() << "a post on a deleted record went through";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find("supprimé"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.state(), Table::State::Edit);  // the change stays pending until cancelled
    t.cancel();
    t.first();
    EXPECT_EQ(t.record_count(), 2);
    EXPECT_FALSE(t.locate("Nom_court", std::string("b")));
    EXPECT_FALSE(t.locate("Latitude", 9.0));
  }
}

TEST(TableEdit, AFailedPostKeepsEveryChangedFieldForTheNextPost) {
  TempDir dir;
  const auto file = dir.path() / "marques.db";
  auto t = Table::open_or_create(file, mark_schema(true));
  add(t, "a", 1.0);
  add(t, "b", 2.0);
  ASSERT_TRUE(t.locate("Nom_court", std::string("b")));
  t.edit();
  t.set_float("Latitude", 47.5);
  t.set_string("Nom_court", "a");  // taken
  EXPECT_THROW(t.post(), TableError);
  t.set_string("Nom_court", "b2");
  t.post();
  auto after = Table::open(file);
  ASSERT_TRUE(after.locate("Nom_court", std::string("b2")));
  EXPECT_DOUBLE_EQ(after.as_float("Latitude"), 47.5);
  EXPECT_EQ(after.record_count(), 2);
}
