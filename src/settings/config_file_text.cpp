/*
 * Reads the configuration file as text. It opens the file and reads until the size cap is passed,
 * then rejects oversized or non-UTF-8 content with a read error carrying a reason, plus a line and
 * column for a bad byte. A leading byte order mark is stripped from text that passes these checks.
 */
#include "settings/config_file_text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/file_descriptor.hpp"
#include "base/utf8.hpp"

namespace nelvi::settings {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

ConfigError read_error(const std::filesystem::path& file, std::string reason,
                       std::optional<TextPosition> position = std::nullopt) {
  return ConfigError{ConfigErrorKind::Read, file, position, {}, std::move(reason)};
}

std::string errno_reason(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Reads to the end, or up to one byte past the cap. Returns false with errno
// set on a read failure.
bool read_all(int fd, std::string& out) {
  char buffer[16384];
  // Once more than the cap has been read the loop ends, having read at most one buffer beyond it;
  // the caller detects the overflow from the size.
  while (out.size() <= max_config_file_size) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TextPosition position_of(std::string_view text, std::size_t offset) {
  TextPosition position{1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if (i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

}  // namespace

std::variant<std::string, ConfigError> read_config_text(const std::filesystem::path& file) {
  const base::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return read_error(file, errno_reason("cannot open"));
  std::string text;
  if (!read_all(fd.get(), text)) return read_error(file, errno_reason("cannot read"));
  if (text.size() > max_config_file_size) {
    // The limit shown is rounded down to whole mebibytes.
    return read_error(file, "file is larger than " + std::to_string(max_config_file_size >> 20) + " MiB");
  }
  if (const auto bad = base::first_invalid_utf8(text)) {
    return read_error(file, "not UTF-8 text (byte " + std::to_string(*bad) + ")", position_of(text, *bad));
  }
  // The mark is removed only after validation, so byte offsets in errors count its three bytes.
  if (std::string_view(text).starts_with(byte_order_mark)) text.erase(0, byte_order_mark.size());
  return text;
}

}  // namespace nelvi::settings
