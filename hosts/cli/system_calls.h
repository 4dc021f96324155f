// The few calls of the command line whose form differs between Linux and Windows
// (system_calls_posix.cpp, system_calls_windows.cpp): files opened for reading, the
// output file's mode and its replacement, the signals that stop a run, the cores that
// the process may use, and the standard streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lorvane::cli {

// Opens `path` for reading bytes as they are (no text-mode translation); -1 and errno
// when it cannot.
int OpenForReading(const std::string& path);

// Reads up to `size` bytes of the file open as `fd` from `offset`, without moving its
// position, so that several threads read one file at once; the bytes read, 0 at its end,
// -1 and errno when it cannot (on Windows always: its inputs are read as streams).
long long ReadAt(int fd, char* bytes, std::size_t size, std::uint64_t offset);

// Opens an existing file that is no regular file (a terminal, a pipe, /dev/stdout) for
// writing in place; -1 and errno when it cannot. It never becomes the process's
// controlling terminal.
int OpenForWritingInPlace(const std::string& path);
// The folder part of a path, with its final separator; empty when there is none.
std::string FolderOfPath(const std::string& path);

// Gives the file open as `fd` the mode of the file at `path`, or the usual mode of a new
// file when there is none (Windows files have no such mode: nothing to do).
void GiveModeOf(int fd, const std::string& path);
// Flushes the file open as `fd` to disk; false and errno when it cannot.
bool FlushToDisk(int fd);
// Moves `temporary` over `path`, replacing what stood there in one step; false and errno
// when it cannot.
bool MoveOver(const std::string& temporary, const std::string& path);

// Installs `handler` for the signals that stop a run from outside (Ctrl-C, termination,
// a closed terminal where there is one), or puts back their default when it is null.
void HandleStopSignals(void (*handler)(int));
// A write to a closed pipe fails with an error instead of ending the process.
void IgnoreBrokenPipe();

// The number of cores this process may run on (at least 1).
unsigned UsableCores();

// The program's arguments as UTF-8 (Windows gives main() its arguments in the ANSI code
// page; they are read again from the UTF-16 command line).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Blocks of 256 KiB or more (a long comparison's tables) go back to the system when they
// are freed, instead of staying in the freeing worker's heap: without it each of many
// workers keeps the largest tables it ever had, and memory grows with --jobs.
void ReturnLargeBlocksToTheSystem();

// Standard input and output carry bytes as they are: on Windows, no "\r\n" for "\n".
void UseBinaryStandardStreams();

}  // namespace lorvane::cli
