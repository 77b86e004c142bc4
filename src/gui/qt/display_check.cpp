/*
 * Checks, before Qt starts, whether a window system named by the environment accepts a connection,
 * and words a message when none does. display_problem picks Wayland, X11 or both from
 * QT_QPA_PLATFORM, then tries the display named in WAYLAND_DISPLAY or DISPLAY. x11_reachable turns
 * its string into a Unix socket path or a TCP host and port, and wayland_reachable turns its
 * string into a socket path. Each trial connects and closes the socket at once, so nothing stays
 * open.
 */
#include "gui/qt/display_check.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace nelvi::gui::qt {
namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool wait_connected(int fd) {
  pollfd p{fd, POLLOUT, 0};
  // Waits at most 3 seconds for the non-blocking connect; SO_ERROR then tells a completed connect
  // from a refused one.
  if (::poll(&p, 1, 3000) != 1) return false;
  int error = 0;
  socklen_t len = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

bool connect_unix(const std::string& path, bool abstract) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  // An abstract name takes a leading zero byte (left by the zeroed addr) and a plain path takes a
  // trailing one; either way it must fit in sun_path.
  if (path.size() + offset >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path + offset, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const auto len =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  ::close(fd);
  return ok;
}

bool connect_tcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    const int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
    // A non-blocking connect normally reports EINPROGRESS; only then is the outcome awaited.
    ok = r == 0 || (errno == EINPROGRESS && wait_connected(fd));
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return ok;
}

// DISPLAY is [host]:number[.screen], or a socket path.
bool x11_reachable(const std::string& display) {
  if (display.starts_with('/'))
    return connect_unix(display.substr(0, display.rfind(':')), false) || connect_unix(display, false);
  const auto colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  const std::string rest = display.substr(colon + 1);
  const std::string number = rest.substr(0, rest.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  if (host.empty() || host == "unix") {
    const std::string socket = "/tmp/.X11-unix/X" + number;
    // The local socket is tried as a file, then under the same name in the abstract namespace.
    return connect_unix(socket, false) || connect_unix(socket, true);
  }
  // Display n listens on TCP port 6000 + n; for example, "host:1.0" gives port 6001.
  return connect_tcp(host, 6000 + std::atoi(number.c_str()));
}

bool wayland_reachable(const std::string& name) {
  if (name.starts_with('/')) return connect_unix(name, false);
  const std::string dir = env("XDG_RUNTIME_DIR");
  return !dir.empty() && connect_unix(dir + "/" + name, false);
}

}  // namespace

std::optional<std::string> display_problem() {
  const std::string platform = env("QT_QPA_PLATFORM");
  // An unset QT_QPA_PLATFORM lets both systems be tried; a value naming neither, such as
  // offscreen, needs no check.
  const bool any = platform.empty();
  const bool wants_x11 = any || platform.find("xcb") != std::string::npos;
  const bool wants_wayland = any || platform.find("wayland") != std::string::npos;
  if (!wants_x11 && !wants_wayland) return std::nullopt;

  const std::string x11 = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
  if (wants_wayland && !wayland.empty() && wayland_reachable(wayland)) return std::nullopt;
  if (wants_x11 && !x11.empty() && x11_reachable(x11)) return std::nullopt;
  // When there was nothing to try, a message says so; otherwise the message names each display
  // that failed.
  if ((!wants_x11 || x11.empty()) && (!wants_wayland || wayland.empty()))
    return std::string("cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  std::string tried;
  if (wants_wayland && !wayland.empty()) tried = "Wayland display \"" + wayland + "\"";
  if (wants_x11 && !x11.empty())
    tried += (tried.empty() ? "" : " nor ") + std::string("X11 display \"") + x11 + "\"";
  return "cannot open a window: cannot connect to " + tried;
}

}  // namespace nelvi::gui::qt
