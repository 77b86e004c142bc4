#include "tasks/write_in_place.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "tasks/file_io.hpp"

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

}  // namespace

bool write_in_place(int fd, TextPieces text) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) {
    SigpipeHeldBack held;
    return write_all(fd, text);
  }
  if (::ftruncate(fd, 0) != 0) return false;
  if (!write_all(fd, text)) return false;
  return ::fsync(fd) == 0;
}

}  // namespace nelvi::tasks
