#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/builtin_host.h"
#include "platform/spreadsheet_host.h"

namespace lorvane::platform {

namespace {
std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}
}  // namespace

void HostRegistry::RegisterFactory(std::string class_name, HostFactory factory) {
  factories_[Folded(std::move(class_name))] = std::move(factory);
}

void HostRegistry::RegisterRunningHost(std::string class_name, RunningHostAttacher attacher) {
  running_[Folded(std::move(class_name))] = std::move(attacher);
}

Outcome<std::unique_ptr<SpreadsheetHost>> HostRegistry::Create(const std::string& class_name) const {
  auto it = factories_.find(Folded(class_name));
  if (it == factories_.end())
    return MakeFailure(FailureCode::kNoHost, u"ActiveX component can't create object: no host application");
  return it->second();
}

Outcome<HostObject> CreateHostObject(const HostRegistry& hosts) {
  LV_ASSIGN(std::unique_ptr<SpreadsheetHost> host, hosts.Create(kHostClassName));
  return HostObject(host.release(), [](SpreadsheetHost* object) { delete object; });
}

Outcome<std::shared_ptr<RunningHost>> HostRegistry::Attach(const std::string& class_name) const {
  auto it = running_.find(Folded(class_name));
  if (it == running_.end())
    return MakeFailure(FailureCode::kNoHost, u"ActiveX component can't create object: no running host");
  return it->second();
}

HostRegistry& HostRegistry::Process() {
  static HostRegistry* registry = [] {
    auto* r = new HostRegistry;
    RegisterBuiltinHost(*r);
    return r;
  }();
  return *registry;
}

}  // namespace lorvane::platform
