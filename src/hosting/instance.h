// A component instance created with the built-in ports: the registration timer of ui/
// and a host registry (the process's by default, with the built-in spreadsheet host).
// The command line, the tests and the benchmarks create their instances this way; a host
// with its own toolkit and host objects fills InstancePorts itself.
#pragma once

#include <memory>

#include "component/cls_lorvane.h"
#include "platform/spreadsheet_host.h"

namespace lorvane {

InstancePorts BuiltInPorts(const platform::HostRegistry& hosts = platform::HostRegistry::Process());

Outcome<std::unique_ptr<clsLorvane>> CreateInstance(
    const platform::HostRegistry& hosts = platform::HostRegistry::Process());

}  // namespace lorvane
