#include "hosting/instance.h"

#include "ui/graphics_form.h"

namespace lorvane {

InstancePorts BuiltInPorts(const platform::HostRegistry& hosts) {
  return InstancePorts{.hosts = hosts, .arm_registration_timer = &ui::ArmRegistrationTimer,
                       .create_host = &platform::CreateHostObject};
}

Outcome<std::unique_ptr<clsLorvane>> CreateInstance(const platform::HostRegistry& hosts) {
  return clsLorvane::Create(BuiltInPorts(hosts));
}

}  // namespace lorvane
