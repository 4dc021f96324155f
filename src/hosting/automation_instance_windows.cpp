/*
 * Joins the component to its Windows ports: creating an instance installs the Win32 toolkit once
 * per process, makes the hidden form's window, and then hands the shared host registry to the
 * component.
 */
#include "hosting/automation_instance.h"

#include <mutex>

#include "platform/windows/automation_host.h"
#include "ui/graphics_form.h"
#include "ui/windows/about_window.h"
#include "ui/windows/hidden_form_window.h"

namespace lorvane {

const platform::HostRegistry& AutomationHosts() {
  // Allocated once and not deleted, so the returned reference stays valid even during static
  // destruction.
  static const platform::HostRegistry* hosts = new platform::HostRegistry(platform::windows::MakeAutomationHostRegistry());
  return *hosts;
}

Outcome<std::unique_ptr<clsLorvane>> CreateAutomationInstance() {
  static std::once_flag toolkit_installed;
  std::call_once(toolkit_installed, [] { ui::InstallWindowToolkit(std::make_shared<ui::windows::Win32WindowToolkit>()); });
  // The form's window first: without it the timer could not tick, and the creation fails.
  LV_ASSIGN(HWND hidden_form, ui::windows::HiddenFormWindow());
  (void)hidden_form;
  return clsLorvane::Create({.hosts = AutomationHosts(), .arm_registration_timer = &ui::ArmRegistrationTimer});
}

}  // namespace lorvane
