#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tasks/file_calls.hpp"
#include "tasks/step_outcome.hpp"
#include "tasks/text_fingerprint.hpp"

namespace nelvi::tasks {

// While a data file is written in place, its last good text waits in a
// synced copy named after the text being written: beside the file as
// ".nelvi.json.last-good-<size>-<hash>", or where that folder cannot take
// it, in a private folder (`private_folders`) as
// "nelvi-<device>-<inode>.last-good-<size>-<hash>". The copy goes once the
// new text is down, so one that is found belongs to a write that was cut
// off, and the file then holds the old text, the new one, or a torn mix.
struct LastGoodCopy {
  std::filesystem::path path;
  TextFingerprint written;  // the text its write meant to leave in the file
};

struct CopyText {
  LastGoodCopy copy;
  std::string text;
};

// The copies this user made of the data file at `target`; `file` is what
// stands there, when anything does. Newest first.
std::vector<LastGoodCopy> find_last_good_copies(const std::filesystem::path& target, const struct stat* file);

// The copy that stands for the data file: its newest readable one, unless
// the file holds the text a copy's write meant to leave or the text a copy
// keeps (the copies are stale then). `file_text` is empty when the file
// cannot be read.
std::optional<CopyText> copy_to_trust(const std::optional<std::string>& file_text,
                                      const std::vector<LastGoodCopy>& copies);

// Keeps `text`, the last good text of the file at `target` (`file`), in a
// synced copy for a write of `written`. Nothing when no place took it;
// errno then tells why the first place refused.
std::optional<LastGoodCopy> keep_last_good_copy(const std::filesystem::path& target, const struct stat& file,
                                                std::string_view text, TextFingerprint written,
                                                const FileCalls& calls);

// Names `copy` after the next text to be written, in one rename.
StepOutcome rename_copy_for(LastGoodCopy& copy, TextFingerprint written, const FileCalls& calls);

void remove_copies(const std::vector<LastGoodCopy>& copies, const FileCalls& calls);

}  // namespace nelvi::tasks
