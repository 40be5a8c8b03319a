// Bus subcommands: list the titles, post or send a message, listen under a
// title and print what arrives.
#include <QCoreApplication>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "commands.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/bus_endpoint.hpp"

namespace corvel::alvoctl {
namespace {

template <typename T>
std::optional<T> parse_number(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

struct Request {
  std::string title;
  platform::BusMessage message;
};

// TITLE MSG [WPARAM [LPARAM]]; prints the fault and returns empty on bad input.
std::optional<Request> parse_request(const char* command, const Args& args) {
  if (args.size() < 2 || args.size() > 4) {
    std::fprintf(stderr, "usage: alvoctl %s TITLE MSG [WPARAM [LPARAM]]\n", command);
    return std::nullopt;
  }
  Request r;
  r.title = args[0];
  const auto msg = parse_number<std::uint32_t>(args[1]);
  if (!msg) {
    std::fprintf(stderr, "alvoctl %s: invalid message number '%s'\n", command, args[1].c_str());
    return std::nullopt;
  }
  r.message.msg = *msg;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const auto value = parse_number<std::int64_t>(args[i]);
    if (!value) {
      std::fprintf(stderr, "alvoctl %s: invalid %s '%s'\n", command, i == 2 ? "WPARAM" : "LPARAM", args[i].c_str());
      return std::nullopt;
    }
    (i == 2 ? r.message.wparam : r.message.lparam) = *value;
  }
  return r;
}

int absent(const char* command, const std::string& title) {
  std::fprintf(stderr, "alvoctl %s: no window titled \"%s\"\n", command, title.c_str());
  return 1;
}

}  // namespace

int cmd_titres(const Args& args) {
  if (!args.empty()) {
    std::fputs("usage: alvoctl titres\n", stderr);
    return 2;
  }
  for (const auto& title : platform::list_titles()) std::printf("%s\n", title.c_str());
  return 0;
}

int cmd_post(const Args& args) {
  const auto r = parse_request("post", args);
  if (!r) return 2;
  if (!platform::post_message(r->title, r->message.msg, r->message.wparam, r->message.lparam))
    return absent("post", r->title);
  return 0;
}

int cmd_send(const Args& args) {
  const auto r = parse_request("send", args);
  if (!r) return 2;
  if (!platform::find_window(r->title)) return absent("send", r->title);
  const auto result = platform::send_message(r->title, r->message.msg, r->message.wparam, r->message.lparam);
  if (!result) {
    std::fprintf(stderr, "alvoctl send: \"%s\" did not answer in time\n", r->title.c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(*result));
  return 0;
}

// Answers each send with the number of messages received so far, so that a
// script can tell that its message went through the receiver's handler.
int cmd_ecoute(const Args& args) {
  if (args.size() != 1) {
    std::fputs("usage: alvoctl ecoute TITLE\n", stderr);
    return 2;
  }
  int argc = 1;
  char name[] = "alvoctl";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  platform::BusEndpoint endpoint;
  endpoint.register_title(args[0]);
  std::int64_t received = 0;
  endpoint.set_handler([&](const platform::BusMessage& m) -> std::int64_t {
    std::printf("%u %lld %lld\n", m.msg, static_cast<long long>(m.wparam), static_cast<long long>(m.lparam));
    std::fflush(stdout);
    if (m.msg == platform::WM_CLOSE) {
      endpoint.set_ready(false);
      QCoreApplication::quit();
    }
    return ++received;
  });
  endpoint.set_ready(true);
  return app.exec();
}

}  // namespace corvel::alvoctl
