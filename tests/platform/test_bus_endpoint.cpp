// The receiving endpoint in this process, reached by the client functions
// from a worker thread while the GUI thread runs the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qt_application.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_frame.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/bus_socket.hpp"
#include "platform/qt/bus_endpoint.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// Runs the event loop until the condition holds; false after 10 s.
bool wait_until(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Runs a blocking client call on a worker thread while the event loop turns.
template <typename F>
auto off_thread(F f) {
  auto future = std::async(std::launch::async, std::move(f));
  EXPECT_TRUE(wait_until([&] { return future.wait_for(0s) == std::future_status::ready; }));
  return future.get();
}

class BusEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    folder_ = fs::path(temp_.path().toStdString()) / "run";
    ::setenv("CORVEL_RUNTIME_DIR", folder_.c_str(), 1);
    endpoint_ = std::make_unique<BusEndpoint>();
    endpoint_->set_handler([this](const BusMessage& m) {
      received_.push_back(m);
      return result_;
    });
  }
  void TearDown() override {
    endpoint_.reset();
    ::unsetenv("CORVEL_RUNTIME_DIR");
  }

  // A raw connection to an endpoint file, for writing frames by hand.
  UniqueFd raw_connect(const std::string& title) {
    auto c = connect_endpoint(folder_, encode_title(title), 1000ms);
    EXPECT_EQ(c.status, ConnectStatus::connected);
    return std::move(c.fd);
  }

  QTemporaryDir temp_;
  fs::path folder_;
  std::unique_ptr<BusEndpoint> endpoint_;
  std::vector<BusMessage> received_;
  std::int64_t result_ = 0;
};

TEST_F(BusEndpointTest, RegisteredTitleIsFoundWithoutCaseAndListedExactly) {
  endpoint_->register_title("Repetiteurs");
  EXPECT_TRUE(off_thread([] { return find_window("REPETITEURS"); }));
  EXPECT_TRUE(off_thread([] { return find_window("repetiteurs"); }));
  EXPECT_FALSE(off_thread([] { return find_window("Repetiteur"); }));
  EXPECT_EQ(off_thread([] { return list_titles(); }), std::vector<std::string>{"Repetiteurs"});
}

TEST_F(BusEndpointTest, SocketFileIsPrivateAndRemovedWithTheEndpoint) {
  endpoint_->register_title("Centrale de navigation");
  const fs::path file = folder_ / "Centrale%20de%20navigation";
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  endpoint_.reset();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(find_window("Centrale de navigation"));
}

TEST_F(BusEndpointTest, SendReturnsTheHandlersResult) {
  endpoint_->register_title("alvo_exe");
  endpoint_->set_ready(true);
  result_ = -123456789012345;
  const auto answer = off_thread([] { return send_message("ALVO_EXE", 1124, 7, -8); });
  EXPECT_EQ(answer, std::optional<std::int64_t>(-123456789012345));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].msg, 1124u);
  EXPECT_EQ(received_[0].wparam, 7);
  EXPECT_EQ(received_[0].lparam, -8);
}

TEST_F(BusEndpointTest, PostsArriveInTheOrderTheyWereMade) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  const bool all = off_thread([] {
    bool ok = true;
    for (int i = 0; i < 200; ++i) ok = post_message("centrale", 1124 + i % 6, i, -i) && ok;
    return ok;
  });
  ASSERT_TRUE(all);
  ASSERT_TRUE(wait_until([&] { return received_.size() == 200; }));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(received_[i].wparam, i);
}

TEST_F(BusEndpointTest, MessagesBeforeReadyAndAfterClosingAreIgnored) {
  endpoint_->register_title("Vevizode");
  result_ = 99;
  EXPECT_TRUE(off_thread([] { return post_message("Vevizode", 1125); }));
  // Delivered in order: once this send is answered, the post was handled too.
  EXPECT_EQ(off_thread([] { return send_message("Vevizode", 1124); }), std::optional<std::int64_t>(0));
  endpoint_->set_ready(true);
  EXPECT_EQ(off_thread([] { return send_message("Vevizode", 1126); }), std::optional<std::int64_t>(99));
  endpoint_->set_ready(false);
  EXPECT_EQ(off_thread([] { return send_message("Vevizode", 1127); }), std::optional<std::int64_t>(0));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].msg, 1126u);
}

TEST_F(BusEndpointTest, AbsentTitleFailsPostAndSend) {
  EXPECT_FALSE(post_message("Alvo_gsm", 1124));
  EXPECT_EQ(send_message("Alvo_gsm", 1124), std::nullopt);
  EXPECT_FALSE(find_window(""));
}

TEST_F(BusEndpointTest, SendTimesOutWhenTheReceiverDoesNotAnswer) {
  endpoint_->register_title("occupe");
  endpoint_->set_ready(true);
  // The event loop does not run during this call: nobody handles the send.
  EXPECT_EQ(send_message("occupe", 1124, 0, 0, 200ms), std::nullopt);
  // The late message is still handled once the loop runs; its reply goes nowhere.
  EXPECT_TRUE(wait_until([&] { return received_.size() == 1; }));
}

TEST_F(BusEndpointTest, SecondLiveRegistrationOfATitleFails) {
  endpoint_->register_title("centrale");
  BusEndpoint other;
  EXPECT_THROW(other.register_title("CENTRALE"), BusError);
  EXPECT_THROW(endpoint_->register_title("centrale"), BusError);
  EXPECT_TRUE(other.titles().empty());
  // The first registration is untouched.
  endpoint_->set_ready(true);
  EXPECT_TRUE(off_thread([] { return post_message("centrale", 1124); }));
  EXPECT_TRUE(wait_until([&] { return received_.size() == 1; }));
}

TEST_F(BusEndpointTest, StaleSocketFileIsTakenOverAndClientsCleanItUp) {
  fs::create_directories(folder_);
  ::chmod(folder_.c_str(), 0700);
  // A socket bound and closed without unlinking: what a killed program leaves.
  auto leave_stale = [&](const std::string& name) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    const EndpointAddress address(folder_, name);
    ASSERT_EQ(::bind(fd.get(), address.get(), address.size()), 0);
  };
  leave_stale("Alvo_gsm");
  EXPECT_FALSE(find_window("alvo_gsm"));
  EXPECT_FALSE(fs::exists(folder_ / "Alvo_gsm"));

  leave_stale("centrale");
  endpoint_->register_title("Centrale");
  EXPECT_FALSE(fs::exists(folder_ / "centrale"));
  EXPECT_EQ(off_thread([] { return list_titles(); }), std::vector<std::string>{"Centrale"});
}

TEST_F(BusEndpointTest, MalformedOrTruncatedFramesAreDroppedAndLaterMessagesStillArrive) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  std::vector<UniqueFd> bad;
  // Garbage of frame size: the receiver closes that connection.
  bad.push_back(raw_connect("centrale"));
  std::array<std::byte, kFrameSize> garbage;
  garbage.fill(std::byte{0x5A});
  ASSERT_EQ(::send(bad.back().get(), garbage.data(), garbage.size(), MSG_NOSIGNAL), ssize_t(kFrameSize));
  // Half a frame, then the sender goes away.
  {
    UniqueFd half = raw_connect("centrale");
    const auto frame = encode_frame({FrameKind::post, {2000, 0, 0}});
    ASSERT_EQ(::send(half.get(), frame.data(), 10, MSG_NOSIGNAL), 10);
  }
  EXPECT_TRUE(off_thread([] { return post_message("centrale", 1125, 1, 2); }));
  ASSERT_TRUE(wait_until([&] { return !received_.empty(); }));
  EXPECT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].msg, 1125u);
  // The garbage connection was closed by the receiver.
  std::byte b;
  EXPECT_TRUE(wait_until([&] { return ::recv(bad.back().get(), &b, 1, MSG_DONTWAIT) == 0; }));
}

TEST_F(BusEndpointTest, FrameArrivingInPiecesIsDelivered) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  result_ = 5;
  UniqueFd fd = raw_connect("centrale");
  const auto frame = encode_frame({FrameKind::send, {1126, 11, 12}});
  for (std::size_t at = 0; at < kFrameSize; at += 5) {
    const std::size_t n = std::min<std::size_t>(5, kFrameSize - at);
    ASSERT_EQ(::send(fd.get(), frame.data() + at, n, MSG_NOSIGNAL), ssize_t(n));
    QCoreApplication::processEvents();
  }
  ReplyBytes reply{};
  ASSERT_TRUE(wait_until([&] { return ::recv(fd.get(), reply.data(), reply.size(), MSG_DONTWAIT) == kReplySize; }));
  EXPECT_EQ(decode_reply(reply), std::optional<std::int64_t>(5));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].wparam, 11);
}

TEST_F(BusEndpointTest, StalledSenderDoesNotHoldBackLaterMessagesForever) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  UniqueFd stalled = raw_connect("centrale");
  const auto frame = encode_frame({FrameKind::post, {2000, 0, 0}});
  ASSERT_EQ(::send(stalled.get(), frame.data(), 4, MSG_NOSIGNAL), 4);
  EXPECT_TRUE(off_thread([] { return post_message("centrale", 1127); }));
  ASSERT_TRUE(wait_until([&] { return !received_.empty(); }));
  EXPECT_EQ(received_[0].msg, 1127u);
}

TEST_F(BusEndpointTest, HandlerMayDestroyTheEndpoint) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  endpoint_->set_handler([this](const BusMessage&) {
    endpoint_.reset();
    return std::int64_t{3};
  });
  EXPECT_EQ(off_thread([] { return send_message("centrale", 1129); }), std::optional<std::int64_t>(3));
  EXPECT_FALSE(find_window("centrale"));
}

TEST_F(BusEndpointTest, UnregisteredTitleDisappears) {
  endpoint_->register_title("Vevizode");
  endpoint_->register_title("Repetiteurs");
  endpoint_->unregister_title("VEVIZODE");
  EXPECT_EQ(endpoint_->titles(), std::vector<std::string>{"Repetiteurs"});
  EXPECT_EQ(off_thread([] { return list_titles(); }), std::vector<std::string>{"Repetiteurs"});
}

// A main window whose close handler may refuse, as centrale's does.
class RefusingWindow : public QWidget {
 public:
  bool refuse = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (refuse)
      event->ignore();
    else
      event->accept();
  }
};

TEST_F(BusEndpointTest, CloseMessageRunsTheWindowsCloseHandlerWhichMayRefuse) {
  RefusingWindow window;
  window.show();
  endpoint_->attach_window(&window);
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  window.refuse = true;
  EXPECT_EQ(off_thread([] { return send_message("centrale", WM_CLOSE); }), std::optional<std::int64_t>(0));
  EXPECT_TRUE(window.isVisible());
  window.refuse = false;
  EXPECT_EQ(off_thread([] { return send_message("centrale", WM_CLOSE); }), std::optional<std::int64_t>(1));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(received_.empty()) << "window control reached the handler";
}

TEST_F(BusEndpointTest, WindowControlMessagesActOnTheAttachedWindow) {
  QWidget window;
  endpoint_->attach_window(&window);
  endpoint_->register_title("Repetiteurs");
  endpoint_->set_ready(true);
  auto send = [](std::uint32_t msg, std::int64_t w = 0, std::int64_t l = 0) {
    return off_thread([=] { return send_message("Repetiteurs", msg, w, l); });
  };
  EXPECT_EQ(send(kBusShow), std::optional<std::int64_t>(1));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(send(kBusMinimise), std::optional<std::int64_t>(1));
  EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
  EXPECT_EQ(send(kBusRestore), std::optional<std::int64_t>(1));
  EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
  const BusMessage place = place_message({40, 30, 320, 240});
  EXPECT_EQ(send(place.msg, place.wparam, place.lparam), std::optional<std::int64_t>(1));
  EXPECT_EQ(window.geometry(), QRect(40, 30, 320, 240));
  const BusMessage empty = place_message({0, 0, 0, 10});
  EXPECT_EQ(send(empty.msg, empty.wparam, empty.lparam), std::optional<std::int64_t>(0));
  EXPECT_EQ(window.geometry(), QRect(40, 30, 320, 240));
  EXPECT_EQ(send(kBusHide), std::optional<std::int64_t>(1));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(received_.empty());
}

TEST_F(BusEndpointTest, WithoutAWindowCloseGoesToTheHandler) {
  endpoint_->register_title("chartsrv");
  endpoint_->set_ready(true);
  result_ = 4;
  EXPECT_EQ(off_thread([] { return send_message("chartsrv", WM_CLOSE); }), std::optional<std::int64_t>(4));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].msg, WM_CLOSE);
}

// Peers of another user: needs root to run a child under another uid.
class ForeignPeer : public BusEndpointTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "running a peer under another uid needs root";
    BusEndpointTest::SetUp();
  }
};

TEST_F(ForeignPeer, ReceiverRefusesAConnectionFromAnotherUser) {
  endpoint_->register_title("centrale");
  endpoint_->set_ready(true);
  // Open the way for uid 65534 so that only the credentials check stands.
  ::chmod(temp_.path().toLocal8Bit().constData(), 0711);
  ::chmod(folder_.c_str(), 0711);
  ::chmod((folder_ / "centrale").c_str(), 0666);
  const EndpointAddress address(folder_, "centrale");
  const auto frame = encode_frame({FrameKind::send, {1124, 0, 0}});
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls here. Exit 0: connected and then closed
    // by the receiver without a reply.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, address.get(), address.size()) != 0) ::_exit(11);
    if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) ::_exit(0);
    char b[kReplySize];
    ::_exit(::recv(fd, b, sizeof b, 0) <= 0 ? 0 : 12);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  EXPECT_TRUE(wait_until([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
  ::chmod(folder_.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(received_.empty());
}

TEST_F(ForeignPeer, ClientRefusesAnEndpointOfAnotherUserAndKeepsIt) {
  fs::create_directories(folder_);
  ::chmod(temp_.path().toLocal8Bit().constData(), 0711);
  ::chmod(folder_.c_str(), 0777);
  const EndpointAddress address(folder_, "Alvo_gsm");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(release[1]);
    ::close(ready[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, address.get(), address.size()) != 0 || ::listen(fd, 8) != 0) ::_exit(11);
    char b = 1;
    if (::write(ready[1], &b, 1) != 1) ::_exit(12);
    (void)::read(release[0], &b, 1);  // until the parent is done
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(ready[1]);
  ::close(release[0]);
  char b;
  const bool child_ready = ::read(ready[0], &b, 1) == 1;
  ::close(ready[0]);
  if (!child_ready) {
    ::close(release[1]);
    int status = -1;
    ::waitpid(child, &status, 0);
    FAIL() << "the child could not listen, exit status " << WEXITSTATUS(status);
  }
  ::chmod(folder_.c_str(), 0700);
  EXPECT_FALSE(find_window("Alvo_gsm"));
  EXPECT_FALSE(post_message("Alvo_gsm", 1124));
  EXPECT_EQ(send_message("Alvo_gsm", 1124), std::nullopt);
  EXPECT_TRUE(list_titles().empty());
  EXPECT_TRUE(fs::exists(folder_ / "Alvo_gsm")) << "a live endpoint was removed as stale";
  ::close(release[1]);
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace corvel::platform
