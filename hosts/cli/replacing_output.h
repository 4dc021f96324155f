// The file that --output names. A regular file (or a symbolic link to one, or a path
// where nothing stands yet) appears only when it is complete: the text goes to a
// temporary file in the folder of the file itself (the link's target, so that the link
// stays a link), which Commit renames over it. A run that fails, or is stopped by Ctrl-C
// or a termination signal, removes the temporary file and leaves whatever stood there
// untouched.
//
// Anything else (a device such as /dev/null, a FIFO, a terminal) cannot be replaced
// without destroying it, so it is opened and written in place, as a shell's redirection
// would; a write error there (ENOSPC on /dev/full) is still an error of the run.
#pragma once

#include <string>

namespace lorvane::cli {

class ReplacingOutput {
 public:
  ReplacingOutput() = default;
  ~ReplacingOutput();  // removes the temporary file unless committed
  ReplacingOutput(const ReplacingOutput&) = delete;  // it owns the temporary file
  ReplacingOutput& operator=(const ReplacingOutput&) = delete;

  // Creates the temporary file beside the file that `path` names, or opens a device or
  // FIFO in place; a message when it cannot.
  std::string Open(const std::string& path);
  int fd() const { return fd_; }
  // True when the output is written in place (not a regular file).
  bool in_place() const { return in_place_; }
  // Flushes to disk and renames the temporary file to the path (closes a device or FIFO);
  // a message when it cannot.
  std::string Commit();

 private:
  std::string OpenInPlace(const std::string& path);
  std::string OpenTemporary(const std::string& target);
  void Discard();
  std::string path_;    // as the user gave it, for messages
  std::string target_;  // the file that is replaced: the path with its links followed
  std::string temporary_;
  int fd_ = -1;
  bool in_place_ = false;
};

// The file that `path` names once its symbolic links are followed, as far as they lead
// (a link to a missing file gives that file's path); `path` itself when it is no link.
// Empty, with errno set, for a loop of links.
std::string FollowLinks(const std::string& path);

}  // namespace lorvane::cli
