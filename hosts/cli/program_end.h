// How the program ends after a run of `lorvane apply`: its output flushed, then the
// process ends at once, so that the system gives back its memory in one step instead of
// the run's buffers being freed block by block and every static destroyed (together a
// fifth of a 15-job pass over a million short rows). Under the sanitizers the program
// ends the usual way, since their leak check and their report's exit status run at
// exit.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LORVANE_CHECKED_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(leak_sanitizer)
#define LORVANE_CHECKED_AT_EXIT 1
#endif
#endif

namespace lorvane::cli {

#ifdef LORVANE_CHECKED_AT_EXIT
inline constexpr bool kEndsAtOnce = false;
#else
inline constexpr bool kEndsAtOnce = true;
#endif

// Ends the program with `status` once everything it wrote to the standard streams is
// flushed (a run's rows and output file are written and closed before); gives `status`
// back where the program ends the usual way.
inline int EndAfterRun(int status) {
  if constexpr (kEndsAtOnce) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace lorvane::cli
