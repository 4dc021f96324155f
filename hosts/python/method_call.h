// How the package's calls reach the component: the instance of each thread. The
// arguments of a Python call (positional ones, then keywords) become the method's
// parameters by the host layer's plan (hosting/call.h PlanArguments), and the call is its
// CallFunction.
#pragma once

#include "component/cls_lorvane.h"

namespace lorvane::python {

// The instance of the calling thread, made at its first call: the module-level functions
// and every worker of a column call use their thread's own.
Outcome<clsLorvane*> ThreadInstance();

}  // namespace lorvane::python
