// Per-thread state: the one way the library keeps an object for each thread.
//
//   struct ScratchBuffers { std::vector<char16_t> units; };
//   ScratchBuffers& scratch = ThreadState<ScratchBuffers>();
//
// The object is made at the thread's first use and destroyed when the thread ends. Each
// worksheet call runs on one thread from start to end (the hosts give every thread its own
// instance), so per-thread state needs no lock.
//
// Functions called millions of times reach it with one load: the pointer to the object is
// kept in the initial-exec TLS model, an offset from the thread pointer instead of a call
// into the dynamic loader (it takes eight bytes of the static TLS space that glibc keeps for
// libraries opened later, as the Calc add-in opens this one), and the object itself is made
// out of line, so the guard of its first use is not on the hot path.
//
// The object lives on the heap, destroyed by AtThreadExit: a library that uses the
// initial-exec model must fit its whole TLS segment into that static space when it is
// opened, so objects of some kilobytes (a search's tables) cannot sit in the segment.
#pragma once

#include "component/values/thread_exit.h"

namespace lorvane {

namespace thread_state_detail {

template <class T>
[[gnu::noinline]] T* Make() {
  T* state = new T();  // new here, so a friend Make may build a private T
  AtThreadExit([](void* object) { delete static_cast<T*>(object); }, state);
  return state;
}

template <class T>
[[gnu::tls_model("initial-exec")]] inline thread_local T* pointer = nullptr;

}  // namespace thread_state_detail

template <class T>
[[gnu::always_inline]] inline T& ThreadState() {
  T* state = thread_state_detail::pointer<T>;
  if (state == nullptr) [[unlikely]] thread_state_detail::pointer<T> = state = thread_state_detail::Make<T>();
  return *state;
}

}  // namespace lorvane
