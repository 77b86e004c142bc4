#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nelvi::tasks {

struct FileRead {
  std::optional<std::string> bytes;  // nothing when the read failed
  bool file_exists = false;          // something stands at the path
};

// The whole content of the regular file at `path` (links followed). Never
// blocks on a FIFO or reads from a device: those count as failed reads. A
// link to nothing is something standing there.
FileRead read_whole_file(const std::filesystem::path& path);

// The whole content of the regular file open as `fd`, read from its start.
std::optional<std::string> read_open_file(int fd);

// Creates the parent directory of `path` with every missing ancestor
// (0777 less the umask). True when it exists afterwards or there is none;
// on failure errno says why.
bool create_parent_directories(const std::filesystem::path& path);

// The file that `path` finally names once every symbolic link on it is
// followed; `path` itself when it is no link. Nothing on a link loop
// (errno ELOOP) or a link that cannot be read.
std::optional<std::filesystem::path> follow_symlinks(const std::filesystem::path& path);

// A text written as its pieces one after another, so that a large piece
// shared between writes is never copied into one string first.
using TextPieces = std::span<const std::string_view>;

// Writes all of `text` to `fd`. A descriptor that would block (a FIFO
// opened without blocking) is waited on while its reader keeps taking bytes;
// one that takes nothing for a while fails the write.
bool write_all(int fd, TextPieces text);

// Flushes the directory entry changes in `directory` to disk.
void sync_directory(const std::filesystem::path& directory);

}  // namespace nelvi::tasks
