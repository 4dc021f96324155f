/*
 * Maps the command line's file, signal and core calls onto POSIX, Linux and glibc ones, keeping no
 * state of its own between calls. Calls that report failure do so by -1, false or an empty string,
 * with errno left for the caller to read at once. The signal and malloc settings hold for the
 * whole process, not for the calling thread.
 */
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "replacing_output.h"
#include "system_calls.h"

namespace lorvane::cli {

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long long ReadAt(int fd, char* bytes, std::size_t size, std::uint64_t offset) {
  return ::pread(fd, bytes, size, static_cast<off_t>(offset));
}

int OpenForWritingInPlace(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FollowLinks(const std::string& path) {
  // As many links as the kernel follows in one lookup before it gives ELOOP.
  constexpr int kMostLinks = 40;
  std::string current = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat status;
    // A missing file ends the walk as a plain file does, so a dangling link yields the path it
    // points to.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    // Some file systems, such as /proc, report size 0 for a link, hence the fallback of 4096.
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1);
    const ssize_t length = ::readlink(current.c_str(), text.data(), text.size());
    if (length < 0) return current;
    const std::string link(text.data(), static_cast<std::size_t>(length));
    // A relative link counts from the folder of the link itself: /a/b pointing to c/d gives
    // /a/c/d.
    current = link.starts_with('/') ? link : FolderOfPath(current) + link;
  }
  errno = ELOOP;
  return "";
}

void GiveModeOf(int fd, const std::string& path) {
  struct stat existing;
  mode_t mode;
  if (::stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
}

// fsync gives EINVAL for a file that cannot be synchronized, which counts as success here.
bool FlushToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// rename fails with EXDEV across file systems, so both paths must be on the same one.
bool MoveOver(const std::string& temporary, const std::string& path) {
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

void HandleStopSignals(void (*handler)(int)) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, handler ? handler : SIG_DFL);
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

unsigned UsableCores() {
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t set;
  // An affinity mask, as taskset sets, may allow fewer cores than the machine has; if it cannot be
  // read, the count above stands.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  return cores;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void UseBinaryStandardStreams() {}

void ReturnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
  // A fixed threshold also stops glibc from raising it after each large free.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace lorvane::cli
