// The Insert Function registration: on the tick of Timer1, attach to the running host
// and register a description and the category "lorvane" for each row of the
// registration table, so that the host's Insert Function dialog lists the functions.
//
// The tick retries while the host cannot be reached or is busy: 0.5 s apart at first,
// 5 s apart from the 20th retry, and it gives up at the 42nd. The retry count belongs to
// the thread's hidden form and is never reset, so a later instance gets fewer retries.
// Nothing is shown to the user and nothing is returned: a failure only decides between
// retrying and stopping.
#pragma once

#include "component/values/failure.h"

namespace lorvane::ui {

class GraphicsForm;

inline constexpr int kFirstRetryIntervalMs = 500;
inline constexpr int kSlowRetryIntervalMs = 5000;
inline constexpr int kSlowRetriesFrom = 20;  // retry count from which ticks come slowly
inline constexpr int kGiveUpAtRetry = 42;    // retry count at which the tick gives up

// Whether a failure of attaching to or talking to the running host is worth another
// tick: no running host (429), or the host is busy (50290, 40040).
bool IsRetryable(const Failure& failure);

// One tick of Timer1 on `form`: disables the timer, then registers or retries.
void RegistrationTick(GraphicsForm& form);

// For a host with no event loop (the command line): runs the registration that the
// instances of this thread armed, now and without waiting between retries, until it
// has registered or given up. Returns the number of ticks run.
int RunPendingRegistration();

}  // namespace lorvane::ui
