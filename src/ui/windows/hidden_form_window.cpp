#include "ui/windows/hidden_form_window.h"

#include <algorithm>
#include <optional>

#include "component/values/thread_state.h"
#include "platform/windows/automation_call.h"
#include "ui/graphics_form.h"
#include "ui/windows/module_handle.h"

namespace lorvane::ui::windows {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr wchar_t kWindowClass[] = L"lorvane.frmGraphics";

// The thread's window and the timer that it drives.
class HiddenForm {
 public:
  // The thread's GraphicsForm is made first, so that it is still there when this object
  // goes: the thread's objects are destroyed last made first.
  HiddenForm() : timer_(&GraphicsForm::ForThisThread().timer1()) {}
  HiddenForm(const HiddenForm&) = delete;
  HiddenForm& operator=(const HiddenForm&) = delete;

  ~HiddenForm() {
    timer_->set_on_schedule_change(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
  }

  Status Load() {
    if (window_ != nullptr) return Ok();
    LV_ASSIGN(HINSTANCE module, PinnedModule());
    if (!RegisterWindowClass(module)) return WindowFailure(u"The hidden form's window class cannot be registered");
    window_ = CreateWindowExW(0, kWindowClass, L"frmGraphics", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
    if (window_ == nullptr) return WindowFailure(u"The hidden form's window cannot be made");
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    timer_->set_on_schedule_change([this] { Reschedule(); });
    Reschedule();
    return Ok();
  }

  HWND window() const { return window_; }

 private:
  static Failure WindowFailure(std::u16string_view what) {
    return MakeFailure(FailureCode::kNoWindowToolkit, what);
  }

  static bool RegisterWindowClass(HINSTANCE module) {
    WNDCLASSEXW window_class{};
    window_class.lpfnWndProc = &WindowProcedure;
    window_class.hInstance = module;
    window_class.lpszClassName = kWindowClass;
    return RegisterWindowClassOnce(window_class);
  }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kTimer1) {
      auto* form = reinterpret_cast<HiddenForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (form != nullptr) form->OnWindowTimer();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  // The window timer follows Timer1: set to the time left until its next tick, killed
  // while it will not tick. Changes made by a running tick wait until it has ended.
  void Reschedule() {
    if (ticking_ || window_ == nullptr) return;
    std::optional<Timer::Milliseconds> due = timer_->NextTickIn();
    if (!due) {
      KillTimer(window_, kTimer1);
      return;
    }
    const auto wait = static_cast<UINT>(std::max<long long>(due->count(), USER_TIMER_MINIMUM));
    SetTimer(window_, kTimer1, wait, nullptr);
  }

  // A WM_TIMER: the countdown that Reschedule set has passed, so Timer1's tick is due.
  // A message that arrives while a tick runs is dropped: the tick reschedules when it
  // ends. One that arrives inside a worksheet function's call of its host (COM may run
  // the message loop while another process answers) leaves the window timer running, so
  // that the tick comes after the call, never in the middle of it.
  void OnWindowTimer() {
    if (ticking_ || platform::windows::InOutgoingCall()) return;
    KillTimer(window_, kTimer1);
    std::optional<Timer::Milliseconds> due = timer_->NextTickIn();
    if (due) {
      ticking_ = true;
      timer_->Elapse(*due);
      ticking_ = false;
    }
    Reschedule();
  }

  Timer* timer_;
  HWND window_ = nullptr;
  bool ticking_ = false;
};

}  // namespace

Outcome<HWND> HiddenFormWindow() {
  HiddenForm& form = ThreadState<HiddenForm>();
  LV_TRY(form.Load());
  return form.window();
}

}  // namespace lorvane::ui::windows
