#include "tasks/write_in_place.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "tasks/file_io.hpp"
#include "tasks/text_fingerprint.hpp"

namespace nelvi::tasks {
namespace {

// A FIFO whose reader goes away raises SIGPIPE, which would end the program.
// Held back in this thread while it writes, and one raised meanwhile is
// taken off again so that it never arrives.
class SigpipeHeldBack {
 public:
  SigpipeHeldBack() {
    ::sigemptyset(&pipe_);
    ::sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
    sigset_t pending;
    ::sigpending(&pending);
    was_pending_ = ::sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeldBack() {
    sigset_t pending;
    if (!was_pending_ && ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGPIPE) == 1) {
      const timespec no_wait{};
      ::sigtimedwait(&pipe_, nullptr, &no_wait);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  SigpipeHeldBack(const SigpipeHeldBack&) = delete;
  SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_mask_{};
  bool was_pending_ = false;
};

// The room the new text will take, reserved before anything changes. A file
// system that cannot reserve it is told apart from one that has no room.
struct Reservation {
  StepOutcome outcome;
  bool reserved = false;
};

Reservation reserve_room(const FileCalls& calls, int fd, std::uint64_t size) {
  if (size == 0) return {StepOutcome::success(), true};
  int result;
  do {
    result = calls.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return {StepOutcome::success(), true};
  if (errno == EOPNOTSUPP || errno == ENOSYS) return {StepOutcome::success(), false};
  return {StepOutcome::failure(), false};
}

StepOutcome overwrite(const FileCalls& calls, int fd, TextPieces text, std::uint64_t size) {
  if (!write_all_at_start(calls, fd, text)) return StepOutcome::failure();
  if (calls.ftruncate(fd, static_cast<off_t>(size)) != 0) return StepOutcome::failure();
  if (calls.fsync(fd) != 0) return StepOutcome::failure();
  return StepOutcome::success();
}

// A failed write puts the old text back; only then is its copy no longer
// needed.
void put_back(const FileCalls& calls, int fd, const std::optional<std::string>& last_good,
              const std::optional<LastGoodCopy>& copy) {
  if (!last_good) return;
  const std::string_view pieces[] = {*last_good};
  if (overwrite(calls, fd, pieces, last_good->size()).ok && copy) remove_copies({*copy}, calls);
}

constexpr std::string_view kUnsafe =
    "cannot write it in place safely: no copy of its text could be kept, and its disk cannot reserve room "
    "for "
    "the new text";

}  // namespace

StepOutcome write_through(int fd, TextPieces text) {
  SigpipeHeldBack held;
  return write_all(fd, text) ? StepOutcome::success() : StepOutcome::failure();
}

StepOutcome write_regular_in_place(const std::filesystem::path& target, int fd, const struct stat& file,
                                   TextPieces text, std::optional<CopyText> kept, const FileCalls& calls) {
  const auto written = fingerprint_of(text);
  std::optional<std::string> last_good;
  std::optional<LastGoodCopy> copy;
  int no_copy_error = 0;
  if (kept) {
    last_good = std::move(kept->text);
    copy = std::move(kept->copy);
  } else {
    errno = 0;
    last_good = read_open_file(fd);
    if (last_good) copy = keep_last_good_copy(target, file, *last_good, written, calls);
    if (!copy) no_copy_error = errno;
  }
  const auto room = reserve_room(calls, fd, written.size);
  if (!room.outcome.ok) {
    // A copy kept from a torn file still stands for it.
    if (copy && !kept) remove_copies({*copy}, calls);
    return room.outcome;
  }
  if (!copy && !room.reserved) return {false, no_copy_error, kUnsafe};
  const auto done = overwrite(calls, fd, text, written.size);
  if (!done.ok) {
    put_back(calls, fd, last_good, copy);
    return done;
  }
  if (copy) remove_copies({*copy}, calls);
  return StepOutcome::success();
}

}  // namespace nelvi::tasks
