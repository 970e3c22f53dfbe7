#include "qx_output_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files a signal handler must remove. A slot's path is
// written before the slot is marked used and the mark is taken back before
// the path changes, so the handler never reads a path being written.
constexpr int kSlots = 8;
constexpr size_t kPathMax = PATH_MAX;
char gPaths[kSlots][kPathMax + 1];
std::atomic<bool> gUsed[kSlots];
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the marks");

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaries(int sig) {
  const int savedErrno = errno;
  for (int i = 0; i < kSlots; ++i)
    if (gUsed[i].load())
      ::unlink(gPaths[i]);
  // The handler was reset on entry, and the signal is blocked while it runs:
  // raised again, it is delivered once the handler returns and ends the
  // process as it would have without us.
  ::raise(sig);
  errno = savedErrno;
}

void installHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int sig : kSignals) {
      struct sigaction old {};
      // A signal the process was told to ignore stays ignored.
      if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
        continue;
      struct sigaction action {};
      action.sa_handler = removeTemporaries;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      ::sigaction(sig, &action, nullptr);
    }
  });
}

// The permissions a file created now would get: what the umask leaves of
// read and write for everyone.
mode_t newFileMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string systemError() { return std::strerror(errno); }

} // namespace

bool RemovedOnSignal::hold(const std::string& path) {
  release();
  installHandlers();
  static std::mutex mutex;
  if (path.empty() || path.size() > kPathMax)
    return false;
  std::lock_guard<std::mutex> lock(mutex);
  for (int i = 0; i < kSlots; ++i)
    if (!gUsed[i].load()) {
      std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
      gUsed[i].store(true);
      slot_ = i;
      return true;
    }
  return false;
}

void RemovedOnSignal::release() {
  if (slot_ >= 0)
    gUsed[slot_].store(false);
  slot_ = -1;
}

OutputFile::OutputFile(std::string finalPath) : finalPath_(std::move(finalPath)) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create() {
  discard();
  // lstat: a link is replaced like a file, whatever it points to.
  struct stat st;
  if (::lstat(finalPath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    const int fd = ::open(finalPath_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      error_ = systemError();
      return false;
    }
    ::close(fd);
    direct_ = true;
    tempPath_ = finalPath_;
    return true;
  }
  // Beside the final name, so that the rename stays within one file system.
  const size_t slash = finalPath_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : finalPath_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? finalPath_ : finalPath_.substr(slash + 1);
  // Room for the dot and the six characters mkstemp fills in.
  constexpr size_t kMaxBase = 200;
  if (base.size() > kMaxBase)
    base.resize(kMaxBase);
  std::string pattern = dir + "." + base + ".XXXXXX";
  // Blocked while the slot is claimed: a signal between the creation and the
  // claim would otherwise leave the file behind.
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : kSignals)
    sigaddset(&block, sig);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  int fd = ::mkstemp(pattern.data());
  int savedErrno = errno;
  if (fd >= 0) {
    onSignal_.hold(pattern);
    tempPath_ = pattern;
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (fd < 0) {
    errno = savedErrno;
    error_ = systemError();
    return false;
  }
  bool ok = ::fchmod(fd, newFileMode()) == 0;
  if (!ok)
    error_ = systemError();
  if (::close(fd) != 0 && ok) {
    error_ = systemError();
    ok = false;
  }
  if (!ok)
    discard();
  return ok;
}

bool OutputFile::commit() {
  if (tempPath_.empty())
    return false;
  if (direct_) {
    tempPath_.clear();
    direct_ = false;
    return true;
  }
  if (::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    error_ = systemError();
    discard();
    return false;
  }
  tempPath_.clear();
  onSignal_.release();
  return true;
}

void OutputFile::discard() {
  if (!tempPath_.empty() && !direct_)
    ::unlink(tempPath_.c_str());
  tempPath_.clear();
  direct_ = false;
  onSignal_.release();
}

bool OutputFile::writeAndCommit(const std::string& text) {
  if (tempPath_.empty())
    return false;
  int fd = ::open(tempPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error_ = systemError();
    discard();
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left != 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A write that takes nothing would take nothing again.
      if (n == 0)
        errno = ENOSPC;
      error_ = systemError();
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Space a file system grants late is refused only here.
  if (::close(fd) != 0 && ok) {
    error_ = systemError();
    ok = false;
  }
  if (!ok) {
    discard();
    return false;
  }
  return commit();
}
