/*
 * Tests save_state, which writes a SavedState as JSON to the data file under the test home. The
 * tests cover folder creation and modes, the half-second pause before a success is reported,
 * failures that must come at once and leave the old file whole, and what a save does to each kind
 * of thing that may stand at the data path. Each test runs save_state to completion on the
 * fixture's runtime and reads back the result together with the moment it was reported. In the
 * SaveOverWhatIsThere suite, each DiskCase row first arranges the path, then saves (as nobody when
 * the suite runs as root and the case asks for it), then runs the shared checks and finally the
 * row's own check. FileSizeLimit and AsUnprivilegedUser change process-wide state for the length
 * of one save and undo it when they are destroyed.
 */
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <thread>

#include "base/file_descriptor.hpp"
#include "storage_test_support.hpp"
#include "tasks/set_aside.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks::testing {
namespace {

using std::chrono::milliseconds;

class SaveStateTest : public StorageTest {
 protected:
  // With default options the pause is on, so a successful save is reported about half a second
  // after its write; Completed carries the result in value and the report's Clock time in at.
  Completed<SaveResult> save(SavedState state, SaveOptions options = {}) {
    return run_to_completion(runtime_,
                             save_state(StateToSave::of(std::move(state)), options, runtime_.blocking()));
  }

  // Everything in the data directory except the data file: temporary files
  // left behind or files set aside.
  std::vector<std::string> stray_names() const {
    // A sorted list is assumed only where a test compares it with a literal list; here only the
    // data file's own name is erased, so whatever is left is stray.
    auto names = names_in(data_dir_);
    std::erase(names, "nelvi.json");
    return names;
  }
};

TEST_F(SaveStateTest, CreatesTheMissingDirectoriesAndWritesTheWholeText) {
  // With umask 027 a new folder gets 0777 & ~027 = 0750 and a new file gets 0666 & ~027 = 0640,
  // which shows that the save honours the umask. The old umask is restored right after the save.
  const mode_t old_umask = ::umask(027);
  const auto state = sample_state();
  auto result = save(state);
  ::umask(old_umask);

  EXPECT_TRUE(result.value.ok());
  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
  EXPECT_EQ(permission_bits(data_dir_), 0750u);
  EXPECT_EQ(permission_bits(data_file_), 0640u);
  // No temporary file or set-aside name may be left beside the data file after a successful save.
  EXPECT_TRUE(stray_names().empty());
}

TEST_F(SaveStateTest, SavesThatShareOneTaskListEachWriteTheirOwnText) {
  auto state = sample_state(3);
  // One snapshot is made and then changed in place each round, so every save must write the text
  // of its own round and never one left from an earlier round.
  auto snapshot = StateToSave::of(state);
  // The inputs grow from one byte to a multi-byte UTF-8 string, so the file's length changes every
  // round.
  for (const char* typed : {"a", "ab", "写周报"}) {
    state.input_value = snapshot.input_value = typed;
    // Bumping the second on both copies keeps state and snapshot equal while making each round's
    // text differ.
    ++state.timestamp.second;
    ++snapshot.timestamp.second;
    ASSERT_TRUE(
        run_to_completion(runtime_, save_state(snapshot, {.pause = false}, runtime_.blocking())).value.ok());
    EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value()) << typed;
  }
}

// A list with no tasks must still give the full JSON text, not an empty or partial file.
TEST_F(SaveStateTest, SavesAnEmptyTaskListLikeAnyOther) {
  const auto state = sample_state(0);
  ASSERT_TRUE(save(state).value.ok());
  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
}

TEST_F(SaveStateTest, ReportsNoSoonerThanHalfASecondAfterTheWrite) {
  auto state = sample_state(0);
  // The default options leave the pause on, which this test measures.
  auto result = save(state);
  // The report's moment on the wall clock, to set beside the file's own
  // time of writing: a loaded machine can only make the gap longer.
  const auto reported = std::chrono::system_clock::now() - (Clock::now() - result.at);

  ASSERT_TRUE(result.value.ok());
  struct stat info {};
  ASSERT_EQ(::stat(data_file_.c_str(), &info), 0);
  // st_mtim's seconds and nanoseconds are turned into a system_clock time point, so the file's
  // write time and the report can be compared on one clock. A 500 ms pause should give a gap of at
  // least 500 ms; 490 leaves room for the coarse tick.
  const auto written =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  // File times come from the kernel's coarse clock, a tick behind at most.
  EXPECT_GE(reported - written, milliseconds(490));
}

TEST_F(SaveStateTest, SkipsThePauseWhenAskedTo) {
  const auto start = Clock::now();
  auto result = save(sample_state(), {.pause = false});
  EXPECT_TRUE(result.value.ok());
  // Without the pause, a save is reported well within 400 ms, far under the 500 ms that the pause
  // alone would take.
  EXPECT_LT(result.at - start, milliseconds(400));
}

TEST_F(SaveStateTest, AFileWhereTheDirectoryShouldBeFailsAtOnceAndWritesNothing) {
  fs::create_directories(data_dir_.parent_path());
  // A regular file takes the data folder's name, so the folder cannot be created.
  write_file(data_dir_, "in the way");
  const auto start = Clock::now();
  auto result = save(sample_state());

  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  // A failure is reported without the pause.
  EXPECT_LT(result.at - start, milliseconds(400));
  EXPECT_EQ(read_file(data_dir_), "in the way");
  // The parent holds only the file that stood in the way, so nothing was made beside it.
  EXPECT_EQ(names_in(data_dir_.parent_path()), std::vector<std::string>{"nelvi"});
}

TEST_F(SaveStateTest, ASnapshotWithoutAWrittenFormFailsBeforeTouchingTheDisk) {
  auto state = sample_state();
  state.timestamp.offset_seconds = 8 * 3600 + 30;  // a seconds part has no text
  const auto start = Clock::now();
  auto result = save(state);

  EXPECT_EQ(result.value.error, SaveError::Format);
  EXPECT_LT(result.at - start, milliseconds(400));
  // The home folder stays empty, so not even the data folders were created.
  EXPECT_TRUE(names_in(home_).empty());
}

TEST_F(SaveStateTest, KeepsThePermissionBitsOfAnExistingFile) {
  fs::create_directories(data_dir_);
  write_file(data_file_, "old");
  // 0640 is what the umask would also give, but here the existing file sets the mode, and the save
  // must keep it.
  fs::permissions(data_file_, static_cast<fs::perms>(0640));
  ASSERT_TRUE(save(sample_state(), {.pause = false}).value.ok());
  EXPECT_EQ(permission_bits(data_file_), 0640u);
}

TEST_F(SaveStateTest, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
  const auto elsewhere = temp_.path() / "synced";
  fs::create_directories(elsewhere);
  fs::create_directories(data_dir_);
  write_file(elsewhere / "real.json", "old");
  // The relative target climbs from the data folder up to temp_ and back down into synced, so the
  // link is resolved from the link's own folder.
  fs::create_symlink("../../../../synced/real.json", data_file_);
  const auto state = sample_state();
  ASSERT_TRUE(save(state, {.pause = false}).value.ok());

  EXPECT_TRUE(fs::is_symlink(data_file_));
  EXPECT_EQ(read_file(elsewhere / "real.json"), saved_state_to_json(state).value());
  // Only real.json remains in the target's folder, so no temporary file was left beside the
  // target.
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"real.json"});
}

// A file size limit makes the write itself fail, also for root.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, so the destructor can raise it back to the old value without
  // privilege.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process; the old handler is kept so it can be put back.
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Puts back the limit first and then the signal handler, so the signal cannot kill the process
  // while the limit is still low.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST_F(SaveStateTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const auto old_state = sample_state(1);
  ASSERT_TRUE(save(old_state, {.pause = false}).value.ok());
  const auto old_text = read_file(data_file_);

  const auto start = Clock::now();
  Completed<SaveResult> result;
  {
    // The limit is 16 bytes above the old text's size, so the old text still fits but the 200-task
    // text cannot be written in full.
    FileSizeLimit limit(old_text.size() + 16);
    result = save(sample_state(200));
  }
  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  EXPECT_LT(result.at - start, milliseconds(400));
  // The old text is still whole, so the failed write did not cut or overwrite the data file.
  EXPECT_EQ(read_file(data_file_), old_text);
  EXPECT_TRUE(stray_names().empty());
}

// A leftover can hold the very room the save needs, so it goes first: even
// a save that then fails has cleared it.
TEST_F(SaveStateTest, ALeftoverOfAnEndedWriterIsClearedBeforeTheSaveWrites) {
  ASSERT_TRUE(save(sample_state(1), {.pause = false}).value.ok());
  const auto old_text = read_file(data_file_);
  // 1 << 16 = 65536 bytes of 'x' under the temporary-file name, with no lock held on it, so it
  // counts as left by a writer that has ended.
  write_file(data_dir_ / ".nelvi.json.tmp-Ended1", std::string(1 << 16, 'x'));
  Completed<SaveResult> result;
  {
    FileSizeLimit limit(old_text.size() + 16);
    result = save(sample_state(200), {.pause = false});
  }
  EXPECT_EQ(result.value.error, SaveError::WriteFailed);
  EXPECT_EQ(read_file(data_file_), old_text);
  // The leftover is gone even though the save failed, so the clearing happens before the write
  // that fails.
  EXPECT_TRUE(stray_names().empty());
}

TEST_F(SaveStateTest, SetsAsideTheFileThatFailedToLoadInsteadOfReplacingIt) {
  fs::create_directories(data_dir_);
  write_file(data_file_, "first broken");
  // set_aside_existing stands for a load that failed on the file that is there, so that file is
  // kept under a new name instead of being overwritten.
  ASSERT_TRUE(save(sample_state(), {.set_aside_existing = true, .pause = false}).value.ok());
  write_file(data_file_, "second broken");
  const auto state = sample_state();
  ASSERT_TRUE(save(state, {.set_aside_existing = true, .pause = false}).value.ok());

  EXPECT_EQ(read_file(data_file_), saved_state_to_json(state).value());
  auto aside = stray_names();
  // There must be two set-aside names even if both saves fall within one second.
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents;
  for (const auto& name : aside) {
    EXPECT_TRUE(name.starts_with("nelvi.json.broken-")) << name;
    contents.push_back(read_file(data_dir_ / name));
  }
  // Sorting makes the comparison independent of which set-aside name holds which content.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(SaveStateTest, SetsNothingAsideWhenThereIsNoFile) {
  // With no file at the path there is nothing to set aside, and the save succeeds as usual.
  ASSERT_TRUE(save(sample_state(), {.set_aside_existing = true, .pause = false}).value.ok());
  EXPECT_TRUE(stray_names().empty());
}

// What stands at the data path, and who saves: each case says what is on
// disk after one save.

constexpr uid_t kNobody = 65534;
// The group that goes with kNobody, both when files are handed to nobody and when the process acts
// as nobody.
constexpr gid_t kNoGroup = 65534;

// While it lives, the whole process (every thread: glibc changes them all)
// acts as the unprivileged user nobody, without supplementary groups. Only
// root can arrange it; `active()` says whether it worked.
class AsUnprivilegedUser {
 public:
  AsUnprivilegedUser() {
    // Without root nothing is changed, and active() stays false.
    if (::geteuid() != 0) return;
    // getgroups(0, nullptr) returns the number of groups; max with 0 keeps a -1 failure from
    // turning into a huge size.
    groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) return;
    // The supplementary groups are dropped first, while the process is still root, because nobody
    // could not drop them afterwards.
    if (::setgroups(0, nullptr) != 0) return;
    // The group is changed before the user: once the effective user is nobody, the process may no
    // longer change its group. If either step fails, root is put back at once.
    if (::setegid(kNoGroup) != 0 || ::seteuid(kNobody) != 0) {
      restore();
      return;
    }
    active_ = true;
  }
  // restore runs even when the switch never happened; its results are ignored.
  ~AsUnprivilegedUser() { restore(); }
  // Copies are deleted, so only one object ever restores the ids and groups.
  AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
  AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
  bool active() const { return active_; }

 private:
  // The effective user goes back to 0 first, because only as root may the process set its group
  // and groups again.
  void restore() {
    (void)::seteuid(0);
    (void)::setegid(0);
    (void)::setgroups(groups_.size(), groups_.data());
  }
  std::vector<gid_t> groups_;
  bool active_ = false;
};

struct Owner {
  uid_t uid;
  gid_t gid;
  friend bool operator==(const Owner&, const Owner&) = default;
};

// Uses lstat, so a link reports its own owner, not its target's.
inline Owner owner_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return {info.st_uid, info.st_gid};
}

// Keeps only the file-type bits of the entry itself (lstat does not follow links), for example
// S_IFIFO or S_IFSOCK.
inline mode_t kind_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & S_IFMT;
}

// Declared early because DiskCase holds function pointers that take the fixture.
class SaveOverWhatIsThere;

struct DiskCase {
  const char* name;
  // Save as an unprivileged user: as nobody when the suite runs as root.
  bool as_user = false;
  // Arranging the case takes root (chown, mknod).
  bool needs_root = false;
  // As after a load that failed on a file that is there.
  bool set_aside = false;
  // The number of tasks in the saved state; a larger number gives a text that a pipe cannot hold
  // at once.
  std::size_t tasks = 2;
  void (*arrange)(SaveOverWhatIsThere&) = nullptr;
  // nullopt means the save must succeed. A value also turns on the pause, to show that a failure
  // does not wait for it.
  std::optional<SaveError> expected;
  // A failure's reason holds this: every failure says why.
  const char* reason_has = nullptr;
  // What stood there is kept under a set-aside name beside it.
  bool kept_aside = false;
  // What is on disk afterwards; `saved` is the text the save wrote.
  void (*check)(SaveOverWhatIsThere&, const std::string& saved) = nullptr;
};

// Lets gtest print a case by its name when it reports the parameter.
void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

// The public accessors let the case tables, which are free lambdas, reach the fixture's protected
// paths.
class SaveOverWhatIsThere : public SaveStateTest, public ::testing::WithParamInterface<DiskCase> {
 public:
  fs::path data_file() const { return data_file_; }
  fs::path data_dir() const { return data_dir_; }
  fs::path temp_named(const char* suffix) const {
    return data_dir_ / (std::string(".nelvi.json.tmp-") + suffix);
  }
  std::vector<std::string> names() const { return names_in(data_dir_); }
  // The one name set aside beside the data file, or nothing.
  std::optional<fs::path> aside() const {
    std::optional<fs::path> found;
    for (const auto& name : names()) {
      if (!name.starts_with("nelvi.json.broken-")) continue;
      if (found) return std::nullopt;
      found = data_dir_ / name;
    }
    return found;
  }
  fs::path root() const { return temp_.path(); }
  fs::path private_dir() const { return private_dir_; }
  std::vector<std::string> noted_names;  // what a case saw before the save

  // A device node at `at` for the same device as /dev/null; skips the case
  // where none can be made or opened.
  void make_null_device(const fs::path& at) {
    struct statvfs volume {};
    // On a file system mounted with nodev, device nodes cannot be opened, so the case could not
    // show anything.
    if (::statvfs(at.parent_path().c_str(), &volume) == 0 && (volume.f_flag & ST_NODEV)) {
      // GTEST_SKIP only leaves this helper; callers check IsSkipped() before going on.
      GTEST_SKIP() << "devices cannot be opened on this file system";
    }
    // Making a device node takes privilege; without it the case is skipped.
    if (::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
      GTEST_SKIP() << "mknod: " << std::strerror(errno);
    }
  }

  void make_socket() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = data_file_.string();
    // sun_path has a fixed size and needs room for the terminating NUL, hence >=.
    if (path.size() >= sizeof address.sun_path) GTEST_SKIP() << "path too long for a socket";
    // Copies size() + 1 bytes so the NUL is copied too.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    base::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    // bind makes the socket file at the data path, which is all the case needs.
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }

  // "old", owned by the user who saves unless `owner` is given.
  void write_old_file(mode_t mode, std::optional<Owner> given = std::nullopt) {
    // With no owner given, the file belongs to saver_, which becomes nobody after
    // hand_tree_to_nobody.
    const Owner owner = given.value_or(saver_);
    write_file(data_file_, "old");
    // Giving the file to an owner other than the caller needs root; those cases set needs_root.
    ASSERT_EQ(::chown(data_file_.c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(data_file_.c_str(), mode), 0);
  }

  // Holds `path` locked as a writer that still runs would: flock locks
  // belong to the open file, so one held here bars the save like one held
  // by another process.
  void hold_locked(const fs::path& path) {
    // The descriptor is kept in a member so the lock lasts through the save and is freed only with
    // the fixture.
    held_ = std::make_unique<base::FileDescriptor>(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(held_->valid());
    // LOCK_NB makes the call fail at once, instead of waiting, if anyone already holds the lock.
    ASSERT_EQ(::flock(held_->get(), LOCK_EX | LOCK_NB), 0);
  }

  // A reader on the FIFO at the data path that takes `limit` bytes at most
  // (then goes away) or everything until the writer closes.
  void read_fifo(std::size_t limit = std::string::npos) {
    // O_NONBLOCK lets opening the FIFO for reading return without waiting for a writer. Until a
    // writer comes, read returns 0, which is why a 0 counts as the end only once some bytes have
    // come.
    int fd = ::open(data_file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    reader_ = std::thread([this, fd, limit] {
      base::FileDescriptor owned(fd);
      // The 10-second deadline ends the thread even if the save never writes or never closes.
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      char buffer[4096];
      // With limit 1, the first read that returns any data ends the loop, and the reader goes away
      // while the writer still has more to send.
      while (Clock::now() < deadline && received_.size() < limit) {
        // Waits up to 100 ms for data, so the loop does not spin while the FIFO is empty.
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 100);
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 && !received_.empty()) break;  // the writer closed
      }
    });
  }
  // Joining first means the reader thread has finished writing received_ before it is read here.
  std::string received() {
    if (reader_.joinable()) reader_.join();
    return received_;
  }

 protected:
  void SetUp() override {
    SaveStateTest::SetUp();
    // The data folder is there before arrange runs, so each case only has to place what stands at
    // the data path.
    fs::create_directories(data_dir_);
  }
  void TearDown() override {
    // Joins the reader, so it does not outlive the fixture that owns received_.
    if (reader_.joinable()) reader_.join();
    std::error_code ignored;
    // symlink_status keeps a link from being followed. A data folder left at 0555 gets owner
    // rights back so the temporary tree can be removed.
    if (fs::is_directory(fs::symlink_status(data_dir_, ignored))) {
      fs::permissions(data_dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }

  // The data directory and every one above it up to the temporary
  // directory become nobody's, so that nobody can reach and write it.
  void hand_tree_to_nobody() {
    saver_ = {kNobody, kNoGroup};
    // Walks from the data folder up to temp_ itself, stopping at temp_'s parent, so nobody can
    // reach and write every folder on the way.
    for (fs::path p = data_dir_; p != temp_.path().parent_path(); p = p.parent_path()) {
      ASSERT_EQ(::chown(p.c_str(), kNobody, kNoGroup), 0) << p;
    }
    // The runtime folder must belong to the user who saves, or the save does not use it as a
    // private folder.
    ASSERT_EQ(::chown(private_dir_.c_str(), kNobody, kNoGroup), 0);
  }

 private:
  // Starts as the effective ids at construction; hand_tree_to_nobody changes it, and
  // write_old_file uses it as the default owner.
  Owner saver_{::geteuid(), ::getegid()};
  std::unique_ptr<base::FileDescriptor> held_;
  std::thread reader_;
  std::string received_;
};

// The check of a case where what stands there is kept as it is, alone.
template <mode_t kind>
void still_there_alone(SaveOverWhatIsThere& t, const std::string&) {
  EXPECT_EQ(kind_of(t.data_file()), kind);
  EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
}

const DiskCase kDiskCases[] = {
    {.name = "ReadOnlyFileFailsAtOnceAndKeepsItsContent",
     .as_user = true,
     .arrange = [](SaveOverWhatIsThere& t) { t.write_old_file(0444); },
     .expected = SaveError::WriteFailed,
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           EXPECT_EQ(read_file(t.data_file()), "old");
           // The mode stays 0444. The case runs as nobody because root could write the file
           // whatever its mode.
           EXPECT_EQ(permission_bits(t.data_file()), 0444u);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "ReadOnlyFileThatFailedToLoadIsNotSetAside",
     .as_user = true,
     .set_aside = true,
     .arrange = [](SaveOverWhatIsThere& t) { t.write_old_file(0444); },
     .expected = SaveError::WriteFailed,
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           // The file is not moved aside either, because the write failed before that step.
           EXPECT_EQ(read_file(t.data_file()), "old");
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "ReadOnlyFolderIsWrittenInPlace",
     .as_user = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0640);
           // In a 0555 folder no new name can be made, so the save can only write over the
           // existing file in place.
           fs::permissions(t.data_dir(), static_cast<fs::perms>(0555));
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(permission_bits(t.data_file()), 0640u);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
           // The runtime folder is empty again, so the copy of the old text made for the in-place
           // write was removed once the write succeeded.
           EXPECT_TRUE(names_in(t.private_dir()).empty()) << "the copy of the old text is gone";
         }},
    {.name = "FileOfAnotherOwnerKeepsItsOwner",
     .as_user = true,
     .needs_root = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           // Only the 0666 mode lets nobody write root's file; owner and mode must both be the
           // same afterwards.
           t.write_old_file(0666, Owner{0, 0});
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(owner_of(t.data_file()), (Owner{0, 0}));
           EXPECT_EQ(permission_bits(t.data_file()), 0666u);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "FileOfAnotherGroupKeepsItsGroup",
     .as_user = true,
     .needs_root = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           // Owned by nobody but with group 0, which nobody is not in, since its supplementary
           // groups are dropped.
           t.write_old_file(0664, Owner{kNobody, 0});
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(owner_of(t.data_file()), (Owner{kNobody, 0}));
           EXPECT_EQ(permission_bits(t.data_file()), 0664u);
         }},
    {.name = "RootKeepsTheOwnerOfAUsersFile",
     .needs_root = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           // Root saving over nobody's file must not make the file root's.
           t.write_old_file(0640, Owner{kNobody, kNoGroup});
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(owner_of(t.data_file()), (Owner{kNobody, kNoGroup}));
           EXPECT_EQ(permission_bits(t.data_file()), 0640u);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "HardLinkedFileKeepsItsLinks",
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0644);
           // A second name for the same inode.
           fs::create_hard_link(t.data_file(), t.data_dir() / "second-name.json");
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(read_file(t.data_dir() / "second-name.json"), saved);
           // Both names show the new text and still count 2 links, so the text went into the
           // shared inode; a new file renamed over one name would have left the other with "old".
           EXPECT_EQ(fs::hard_link_count(t.data_file()), 2u);
           EXPECT_EQ(t.names(), (std::vector<std::string>{"nelvi.json", "second-name.json"}));
         }},
    {.name = "LinkToACharacterDeviceIsWrittenThroughAndKept",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           if (::geteuid() == 0) {
             // As root a broken save would replace the machine's own
             // /dev/null, so the link leads to a device node of the test's.
             const auto node = t.root() / "null-device";
             // The case may have been skipped inside make_null_device; the lambda must stop before
             // making the link.
             t.make_null_device(node);
             if (::testing::Test::IsSkipped()) return;
             fs::create_symlink(node, t.data_file());
           } else {
             // Where /dev may be written, a broken save could change the system's own /dev/null,
             // so the case is skipped.
             if (::access("/dev", W_OK) == 0) GTEST_SKIP() << "/dev may be written";
             fs::create_symlink("/dev/null", t.data_file());
           }
           // The names beside the device before the save, so the check can show that none were
           // added.
           t.noted_names = names_in(fs::read_symlink(t.data_file()).parent_path());
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           const auto device = fs::read_symlink(t.data_file());
           // The link target is still a character device, so it was written through and not
           // replaced by a file.
           EXPECT_EQ(kind_of(device), static_cast<mode_t>(S_IFCHR));
           EXPECT_EQ(names_in(device.parent_path()), t.noted_names) << "nothing set aside or left beside it";
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "DeviceNodeIsWrittenThroughAndKept",
     .needs_root = true,
     .set_aside = true,
     .arrange = [](SaveOverWhatIsThere& t) { t.make_null_device(t.data_file()); },
     .check = still_there_alone<S_IFCHR>},
    {.name = "FifoWithoutReaderFailsAtOnceAndIsKept",
     .arrange = [](SaveOverWhatIsThere& t) { ASSERT_EQ(::mkfifo(t.data_file().c_str(), 0666), 0); },
     .expected = SaveError::WriteFailed,
     .reason_has = "a FIFO that no program reads",
     .check = still_there_alone<S_IFIFO>},
    {.name = "FifoWithoutReaderThatFailedToLoadIsMovedAside",
     .set_aside = true,
     .arrange = [](SaveOverWhatIsThere& t) { ASSERT_EQ(::mkfifo(t.data_file().c_str(), 0666), 0); },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           // The FIFO itself now stands under the set-aside name, and a regular file with the text
           // took its place.
           EXPECT_EQ(kind_of(t.aside().value()), static_cast<mode_t>(S_IFIFO));
         }},
    {.name = "FifoWithReaderGetsTheWholeText",
     .set_aside = true,
     .tasks = 3000,  // far more than a pipe holds at once
     .arrange =
         [](SaveOverWhatIsThere& t) {
           ASSERT_EQ(::mkfifo(t.data_file().c_str(), 0666), 0);
           // The reader is there before the save starts, so the writer finds one.
           t.read_fifo();
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           // The reader received every byte of the 3000-task text, which is larger than a pipe can
           // hold at once.
           EXPECT_EQ(t.received(), saved);
           EXPECT_EQ(kind_of(t.data_file()), static_cast<mode_t>(S_IFIFO));
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "FifoWhoseReaderLeavesFailsAndTheProgramLives",
     .tasks = 3000,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           ASSERT_EQ(::mkfifo(t.data_file().c_str(), 0666), 0);
           // A reader that takes a single read and leaves, so the writer is left with no reader
           // partway through.
           t.read_fifo(1);
         },
     .expected = SaveError::WriteFailed,
     .check = still_there_alone<S_IFIFO>},
    {.name = "SocketFailsAtOnceAndIsKept",
     .arrange = [](SaveOverWhatIsThere& t) { t.make_socket(); },
     .expected = SaveError::WriteFailed,
     .reason_has = "it is a socket",
     .check = still_there_alone<S_IFSOCK>},
    {.name = "SocketThatFailedToLoadIsMovedAside",
     .set_aside = true,
     .arrange = [](SaveOverWhatIsThere& t) { t.make_socket(); },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           // The socket now stands under the set-aside name, and a regular file with the text took
           // its place.
           EXPECT_EQ(kind_of(t.aside().value()), static_cast<mode_t>(S_IFSOCK));
         }},
    {.name = "DirectoryFailsAtOnceAndIsKept",
     .arrange = [](SaveOverWhatIsThere& t) { fs::create_directory(t.data_file()); },
     .expected = SaveError::WriteFailed,
     .reason_has = "Is a directory",
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           // symlink_status makes sure it is the folder itself that is still there, not something
           // reached through a link.
           EXPECT_TRUE(fs::is_directory(fs::symlink_status(t.data_file())));
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "DirectoryThatFailedToLoadIsMovedAsideWithWhatItHolds",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           fs::create_directory(t.data_file());
           // Something inside the folder, so the check can show the folder was moved whole.
           write_file(t.data_file() / "inside.txt", "kept");
         },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           // The set-aside folder still holds its file.
           EXPECT_EQ(read_file(t.aside().value() / "inside.txt"), "kept");
         }},
    {.name = "LinkLoopFailsWithItsReason",
     .arrange = [](SaveOverWhatIsThere& t) { fs::create_symlink("nelvi.json", t.data_file()); },
     .expected = SaveError::WriteFailed,
     .reason_has = "Too many levels of symbolic links",
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           // The self-link is still there and unchanged; nothing replaced it.
           EXPECT_TRUE(fs::is_symlink(t.data_file()));
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "LinkLoopThatFailedToLoadIsMovedAside",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           // Two links that point at each other, so opening the data path never reaches a file.
           fs::create_symlink("second-link", t.data_file());
           fs::create_symlink("nelvi.json", t.data_dir() / "second-link");
         },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           // The data path's own link is what was set aside; the other link stays where it was.
           EXPECT_EQ(fs::read_symlink(t.aside().value()), "second-link");
           EXPECT_TRUE(fs::is_symlink(t.data_dir() / "second-link"));
         }},
    {.name = "DanglingLinkThatFailedToLoadGetsItsFileMade",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           fs::create_directories(t.root() / "synced");
           // An absolute link to a file that is missing from a folder that exists.
           fs::create_symlink(t.root() / "synced" / "real.json", t.data_file());
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_TRUE(fs::is_symlink(t.data_file()));
           // The file was made where the link points, and the link stays.
           EXPECT_EQ(read_file(t.root() / "synced" / "real.json"), saved);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "DanglingLinkIntoNoFolderThatFailedToLoadIsMovedAside",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           // A link to a file in a folder that does not exist.
           fs::create_symlink(t.root() / "unmounted" / "real.json", t.data_file());
         },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(fs::read_symlink(t.aside().value()), t.root() / "unmounted" / "real.json");
           // The link was set aside rather than followed; no folders were made on its way.
           EXPECT_FALSE(fs::exists(t.root() / "unmounted")) << "no folder made where the link led";
         }},
    {.name = "UnreadableFileThatFailedToLoadIsMovedAside",
     .as_user = true,
     .set_aside = true,
     .arrange = [](SaveOverWhatIsThere& t) { t.write_old_file(0000); },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(read_file(t.aside().value()), "old");
           // The set-aside file keeps its 0000 mode.
           EXPECT_EQ(permission_bits(t.aside().value()), 0u);
         }},
    {.name = "HardLinkedFileThatFailedToLoadIsCopiedAsideAndKeepsItsLinks",
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0644);
           // A second name, so the case shows what set-aside does to a file with more than one
           // link.
           fs::create_hard_link(t.data_file(), t.data_dir() / "second-name.json");
         },
     .kept_aside = true,
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(read_file(t.data_dir() / "second-name.json"), saved);
           EXPECT_EQ(fs::hard_link_count(t.data_file()), 2u);
           // The old text survives under the set-aside name, while both original names share the
           // new text.
           EXPECT_EQ(read_file(t.aside().value()), "old");
           // Three names: the data file, its second link and the set-aside copy.
           EXPECT_EQ(t.names().size(), 3u) << "no copy of the last good text is left";
         }},
    {.name = "FileInAReadOnlyFolderThatFailedToLoadIsLeftAlone",
     .as_user = true,
     .set_aside = true,
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0640);
           // A 0555 folder: no name in it can be renamed or made.
           fs::permissions(t.data_dir(), static_cast<fs::perms>(0555));
         },
     .expected = SaveError::WriteFailed,
     .reason_has = "cannot move it aside: Permission denied",
     .check =
         [](SaveOverWhatIsThere& t, const std::string&) {
           // The old file stays as it was, since it could not be moved aside.
           EXPECT_EQ(read_file(t.data_file()), "old");
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "LeftoverOfAnEndedWriterIsRemoved",
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0644);
           // 1 << 20 = 1 MiB left under the temporary-file name with no lock on it.
           write_file(t.temp_named("Ended1"), std::string(1 << 20, 'x'));
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(t.names(), std::vector<std::string>{"nelvi.json"});
         }},
    {.name = "TemporaryFileOfARunningWriterIsKept",
     .arrange =
         [](SaveOverWhatIsThere& t) {
           t.write_old_file(0644);
           write_file(t.temp_named("Alive1"), "half written");
           // Alive1 is locked as a running writer's would be, so it must be kept; Ended1 has no
           // lock and must be removed.
           t.hold_locked(t.temp_named("Alive1"));
           write_file(t.temp_named("Ended1"), "left behind");
         },
     .check =
         [](SaveOverWhatIsThere& t, const std::string& saved) {
           EXPECT_EQ(read_file(t.data_file()), saved);
           EXPECT_EQ(read_file(t.temp_named("Alive1")), "half written");
           // Only the locked temporary file and the data file remain.
           EXPECT_EQ(t.names(), (std::vector<std::string>{".nelvi.json.tmp-Alive1", "nelvi.json"}));
         }},
};

TEST_P(SaveOverWhatIsThere, LeavesOnDiskWhatTheCaseSays) {
  const DiskCase& c = GetParam();
  const bool root = ::geteuid() == 0;
  if (c.needs_root && !root) GTEST_SKIP() << "arranging this case takes root";
  // Handing over the tree comes before arrange, so files it makes default to nobody's. Without
  // root the suite already saves as an ordinary user.
  if (c.as_user && root) hand_tree_to_nobody();
  c.arrange(*this);
  // A skip or fatal failure inside arrange only ends the lambda, so the test stops here.
  if (IsSkipped() || HasFatalFailure()) return;

  const auto state = sample_state(c.tasks);
  const auto saved = saved_state_to_json(state).value();
  // A failure must come at once, so only then is the pause asked for.
  const SaveOptions options{.set_aside_existing = c.set_aside, .pause = c.expected.has_value()};
  const auto start = Clock::now();
  Completed<SaveResult> result;
  {
    // The switch to nobody lasts only for the save; the destructor puts root back before the
    // checks and teardown run.
    std::optional<AsUnprivilegedUser> user;
    if (c.as_user && root) {
      user.emplace();
      // Even when the switch fails, leaving the block runs the destructor's restore.
      if (!user->active()) GTEST_SKIP() << "cannot act as an unprivileged user here";
    }
    result = save(state, options);
  }

  EXPECT_EQ(result.value.error, c.expected);
  if (c.expected) {
    // Even with the pause asked for, a failure is reported within 400 ms.
    EXPECT_LT(result.at - start, milliseconds(400));
  }
  if (c.reason_has) {
    EXPECT_NE(result.value.reason.find(c.reason_has), std::string::npos) << result.value.reason;
  }
  if (c.kept_aside) {
    ASSERT_TRUE(aside()) << "one name set aside";
    EXPECT_EQ(result.value.set_aside_to, *aside());
    // Temporary files and copies of the last good text have names that start with a dot, so no
    // name beside the data file may start with one.
    for (const auto& name : names()) EXPECT_FALSE(name.starts_with(".")) << "no temporary file or copy left";
  } else {
    // With nothing kept aside, the result names no set-aside path.
    EXPECT_TRUE(result.value.set_aside_to.empty()) << result.value.set_aside_to;
  }
  c.check(*this, saved);
}

// Each instance is named after its case, so the names must be valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(WhatIsThere, SaveOverWhatIsThere, ::testing::ValuesIn(kDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::chrono::system_clock::time_point utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  // Builds a UTC time point from a calendar day at midnight plus hours, minutes and seconds.
  return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

TEST(SetAsideName, IsTheNameWithTheLocalTimeAtUtcPlusEight) {
  struct Case {
    std::chrono::system_clock::time_point now;
    int attempt;
    const char* expected;
  };
  // 00:30:05 UTC is 08:30:05 at UTC+8 on the same day. 16:00 on 28 February becomes midnight on 1
  // March, crossing both the day and the month. 15:59:59 on 31 December stays in 2024 at 23:59:59,
  // and attempt 2 appends "-2"; attempt 0 adds no suffix.
  const Case cases[] = {
      {utc(2025, 3, 1, 0, 30, 5), 0, "nelvi.json.broken-20250301T083005"},
      {utc(2025, 2, 28, 16, 0, 0), 0, "nelvi.json.broken-20250301T000000"},
      {utc(2024, 12, 31, 15, 59, 59), 2, "nelvi.json.broken-20241231T235959-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(set_aside_name("nelvi.json", c.now, c.attempt), c.expected);
}

TEST(SetAsideFile, NeverTakesANameThatIsTaken) {
  TempDir temp;
  const auto file = temp.path() / "nelvi.json";
  const auto now = utc(2025, 3, 1, 0, 30, 5);
  // The plain name for this moment is already taken before any move.
  write_file(temp.path() / "nelvi.json.broken-20250301T083005", "earlier");
  for (const char* content : {"one", "two"}) {
    write_file(file, content);
    // Each move must pick the next free numbered name and leave every earlier one as it was.
    ASSERT_EQ(move_aside(file, now).result, SetAsideResult::MovedAside);
  }
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005"), "earlier");
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005-1"), "one");
  EXPECT_EQ(read_file(temp.path() / "nelvi.json.broken-20250301T083005-2"), "two");
  // After a move, nothing stands at the original path.
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace nelvi::tasks::testing
