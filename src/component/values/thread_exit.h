// Work to do when the calling thread ends: the per-thread objects of the library are
// destroyed this way, last registered first. Work registered while the thread's work
// is done already (by a destructor at its very end) is not done.
//
// One mechanism per system (thread_exit_posix.cpp, thread_exit_windows.cpp): on Windows
// the C++ runtime of mingw-w64 destroys thread_local objects after the storage of other
// thread_local variables is gone, so an object that reads one in its destructor (the
// spare list block, the hidden form) would read freed memory; fiber-local storage's
// callback runs while the thread's storage is still there.
#pragma once

namespace lorvane {

void AtThreadExit(void (*callback)(void* argument), void* argument);

}  // namespace lorvane
