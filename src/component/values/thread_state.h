// Per-thread state: the one way the library keeps an object for each thread.
//
//   struct ScratchBuffers { std::vector<char16_t> units; };
//   ScratchBuffers& scratch = ThreadState<ScratchBuffers>();
//
// The object is made at the thread's first use and destroyed when the thread ends. Each
// worksheet call runs on one thread from start to end (the hosts give every thread its own
// instance), so per-thread state needs no lock.
//
// A destructor that runs late in the thread's end (of another thread's object, or of a
// value that one held) may still reach the state after it is gone: ThreadStateWhileAlive
// then gives nullptr, for state that can simply be done without (a block kept for
// reuse); ThreadState makes a last object that is never destroyed, so that no one reads
// freed memory.
//
// Functions called millions of times reach it with one load: the pointer to the object is
// kept in the initial-exec TLS model, an offset from the thread pointer instead of a call
// into the dynamic loader (it takes sixteen bytes of the static TLS space that glibc keeps
// for libraries opened later, as the Calc add-in opens this one, per type), and the object
// itself is made out of line, so the guard of its first use is not on the hot path.
//
// The object lives on the heap, destroyed by AtThreadExit (thread_exit.h): a library that
// uses the initial-exec model must fit its whole TLS segment into that static space when
// it is opened, so objects of some kilobytes (a search's tables) cannot sit in the segment.
#pragma once

#include "component/values/thread_exit.h"

// The leak checker is told of the last object made at a thread's end, which is never
// destroyed on purpose.
#if defined(__SANITIZE_ADDRESS__)
#define LORVANE_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVANE_LEAK_CHECKER 1
#endif
#endif
#ifdef LORVANE_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace lorvane {

namespace thread_state_detail {

template <class T>
struct Slot {
  T* object = nullptr;
  bool ended = false;  // the owner has destroyed the object: the thread is ending
};
// Initial-exec: without it a single criteria call took up to a tenth longer (alternated
// runs of bench/criteria_cases.sh, medians), each ThreadState a call into the loader.
template <class T>
[[gnu::tls_model("initial-exec")]] inline thread_local Slot<T> slot;

// Run at the thread's end: the slot says the object is gone, then it goes.
template <class T>
void Destroy(void* object) {
  slot<T> = {nullptr, true};
  delete static_cast<T*>(object);
}

// The thread's object, made: owned until the thread ends, or, once it has ended, never
// destroyed.
template <class T>
[[gnu::noinline]] T* Make() {
  T* made = new T();  // new here, so a friend Make may build a private T
  if (!slot<T>.ended) {
    AtThreadExit(&Destroy<T>, made);
  } else {
#ifdef LORVANE_LEAK_CHECKER
    __lsan_ignore_object(made);
#endif
  }
  slot<T>.object = made;
  return made;
}

}  // namespace thread_state_detail

// This thread's object of type T, or nullptr once it has been destroyed at the thread's
// end.
template <class T>
[[gnu::always_inline]] inline T* ThreadStateWhileAlive() {
  T* state = thread_state_detail::slot<T>.object;
  if (state == nullptr) {
    if (thread_state_detail::slot<T>.ended) return nullptr;
    state = thread_state_detail::Make<T>();
  }
  return state;
}

// This thread's object of type T.
template <class T>
[[gnu::always_inline]] inline T& ThreadState() {
  T* state = thread_state_detail::slot<T>.object;
  if (state == nullptr) state = thread_state_detail::Make<T>();
  return *state;
}

}  // namespace lorvane
