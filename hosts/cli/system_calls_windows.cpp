#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include "component/values/utf.h"
#include "replacing_output.h"
#include "system_calls.h"

namespace lorvane::cli {

namespace {
// Paths arrive as UTF-8; Windows' own calls take them as UTF-16.
std::wstring Wide(const std::string& path) {
  const std::u16string units = Utf8ToUtf16(path);
  return std::wstring(units.begin(), units.end());
}
}  // namespace

int OpenForReading(const std::string& path) {
  return ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long long ReadAt(int, char*, std::size_t, std::uint64_t) {
  errno = ENOSYS;
  return -1;
}

int OpenForWritingInPlace(const std::string& path) {
  return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Windows resolves a symbolic link to a file when it opens it; the output then replaces
// the link itself, as MoveFileEx does.
std::string FollowLinks(const std::string& path) { return path; }

void GiveModeOf(int /*fd*/, const std::string& /*path*/) {}

bool FlushToDisk(int fd) { return ::_commit(fd) == 0; }

bool MoveOver(const std::string& temporary, const std::string& path) {
  // rename() of the C runtime refuses to replace an existing file on Windows.
  if (MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = EACCES;
  return false;
}

void HandleStopSignals(void (*handler)(int)) {
  for (const int signal_number : {SIGINT, SIGTERM}) std::signal(signal_number, handler ? handler : SIG_DFL);
}

// Windows has no SIGPIPE: a write to a closed pipe already fails with an error.
void IgnoreBrokenPipe() {}

unsigned UsableCores() {
  DWORD_PTR process_mask = 0, system_mask = 0;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) && process_mask != 0)
    cores = static_cast<unsigned>(__builtin_popcountll(static_cast<unsigned long long>(process_mask)));
  return cores;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const std::wstring_view argument(wide[i]);
    arguments.push_back(Utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
  }
  LocalFree(wide);
  return arguments;
}

void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

// The Windows heap already gives blocks of this size their own pages, returned when
// freed.
void ReturnLargeBlocksToTheSystem() {}

}  // namespace lorvane::cli
