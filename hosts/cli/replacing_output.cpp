#include "replacing_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace lorvane::cli {

namespace {

// The temporary file that a signal handler removes; one at a time in a process.
char g_temporary[4096];
std::atomic<bool> g_armed{false};

extern "C" void RemoveTemporaryAndStop(int signal_number) {
  if (g_armed.load()) ::unlink(g_temporary);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void Arm(const std::string& temporary) {
  if (temporary.size() >= sizeof g_temporary) return;
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_armed.store(true);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, RemoveTemporaryAndStop);
}

void Disarm() {
  g_armed.store(false);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, SIG_DFL);
}

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
  // As many links as the kernel follows in one lookup before it gives ELOOP.
  constexpr int kMostLinks = 40;
  std::string current = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1);
    const ssize_t length = ::readlink(current.c_str(), text.data(), text.size());
    if (length < 0) return current;
    const std::string link(text.data(), static_cast<std::size_t>(length));
    current = link.starts_with('/') ? link : FolderOf(current) + link;
  }
  errno = ELOOP;
  return "";
}

ReplacingOutput::~ReplacingOutput() { Discard(); }

std::string ReplacingOutput::Open(const std::string& path) {
  path_ = path;
  // What the path names, as the kernel follows its links (/dev/stdout included).
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return path + " is a folder, not a file";
    if (!S_ISREG(existing.st_mode)) return OpenInPlace(path);
  } else if (errno != ENOENT) {
    return Reason("open", path);
  }
  // A file, or nothing yet: replaced (or made) where the links lead.
  target_ = FollowLinks(path);
  if (target_.empty()) return Reason("follow the links of", path);
  return OpenTemporary(target_);
}

std::string ReplacingOutput::OpenInPlace(const std::string& path) {
  in_place_ = true;
  // O_NOCTTY: a terminal named here must not become the process's controlling one.
  fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return Reason("open", path);
  return "";
}

std::string ReplacingOutput::OpenTemporary(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(folder.size());
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0) return Reason("create a temporary file for", path_);
  temporary_ = buffer.data();
  Arm(temporary_);
  // The new file gets the mode of the one it replaces, or the usual mode of a new file.
  struct stat existing;
  mode_t mode;
  if (::stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  return "";
}

std::string ReplacingOutput::Commit() {
  if (in_place_) {
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 ? "" : Reason("write", path_);
  }
  if (::fsync(fd_) != 0 && errno != EINVAL) return Reason("write", path_);
  if (::close(fd_) != 0) {
    fd_ = -1;
    return Reason("write", path_);
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Reason("replace", path_);
  Disarm();
  temporary_.clear();
  return "";
}

void ReplacingOutput::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    Disarm();
  }
  temporary_.clear();
}

}  // namespace lorvane::cli
