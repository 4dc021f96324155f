// The library's instance behind each COM object, created with the ports of this host.
#pragma once

#include <memory>

#include "component/cls_lorvane.h"

namespace lorvane::windows {

Outcome<std::unique_ptr<clsLorvane>> CreateComponentInstance();

}  // namespace lorvane::windows
