#include "replacing_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "system_calls.h"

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
  HandleStopSignals(RemoveTemporaryAndStop);
}

void Disarm() {
  g_armed.store(false);
  HandleStopSignals(nullptr);
}

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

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
  fd_ = OpenForWritingInPlace(path);
  if (fd_ < 0) return Reason("open", path);
  return "";
}

std::string ReplacingOutput::OpenTemporary(const std::string& target) {
  const std::string folder = FolderOfPath(target);
  const std::string name = target.substr(folder.size());
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0) return Reason("create a temporary file for", path_);
  temporary_ = buffer.data();
  Arm(temporary_);
  // The new file gets the mode of the one it replaces, or the usual mode of a new file.
  GiveModeOf(fd_, target);
  return "";
}

std::string ReplacingOutput::Commit() {
  if (in_place_) {
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 ? "" : Reason("write", path_);
  }
  if (!FlushToDisk(fd_)) return Reason("write", path_);
  if (::close(fd_) != 0) {
    fd_ = -1;
    return Reason("write", path_);
  }
  fd_ = -1;
  if (!MoveOver(temporary_, target_)) return Reason("replace", path_);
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
