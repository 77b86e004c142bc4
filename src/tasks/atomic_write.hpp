#pragma once

#include <filesystem>
#include <string_view>

namespace nelvi::tasks {

// Replaces the file at `path` whole with `text`, never leaving a torn file:
// the text goes to a temporary file beside it, which is flushed and then
// renamed over the old one. When `path` is a symbolic link, the file it
// points to is replaced and the link stays. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. On failure the old
// file is untouched and the temporary file is gone.
bool replace_file_atomically(const std::filesystem::path& path, std::string_view text);

}  // namespace nelvi::tasks
