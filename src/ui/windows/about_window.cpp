/*
 * Builds the About box as a plain Win32 window and passes its clicks on to an AboutFormEvents
 * object. The window is made by the first Show, not by CreateAboutForm, so a failure to make it
 * comes out of Show. Windows calls the static WindowProcedure, which finds the form through the
 * pointer kept in the window's user data and hands the message to OnMessage. Show also notes the
 * window in a per-thread variable that ShownAboutWindow reads, and Close undoes all of this, after
 * which Show can build the window anew.
 */
#include "ui/windows/about_window.h"

#include <string>

#include "ui/windows/module_handle.h"

namespace lorvane::ui::windows {

namespace {

constexpr wchar_t kWindowClass[] = L"lorvane.frmAbout";
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 190;
constexpr int kTitleWidth = 264;
constexpr int kTitleHeight = 56;

thread_local HWND shown_window = nullptr;

// wchar_t is a 16-bit UTF-16 unit on Windows, so copying unit by unit keeps surrogate pairs
// intact.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A font of `points` for the screen; `pitch_and_family` guides the choice where the face
// is not installed.
HFONT MakeFont(const wchar_t* face, int points, int weight, bool underlined, DWORD pitch_and_family) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the size of the characters without the internal leading, which is
  // what points measure: 10 points at 96 dots per inch give -13.
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontW(height, 0, 0, 0, weight, FALSE, underlined ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch_and_family, face);
}

// Why the box cannot be shown, with the system's error number (a process without a
// desktop to show windows on gets one here).
Failure WindowFailure(std::u16string_view what) {
  // The error number is read before the message is put together, since later calls could overwrite
  // it.
  const std::string number = std::to_string(GetLastError());
  return MakeFailure(FailureCode::kNoWindowToolkit, u"The About box cannot be shown: " + std::u16string(what) +
                                                        u" (error " + std::u16string(number.begin(), number.end()) + u")");
}

class Win32AboutForm final : public AboutFormView {
 public:
  // The content is copied but the events object is only referred to, so it must outlive this form.
  Win32AboutForm(const AboutFormContent& content, AboutFormEvents& events) : content_(content), events_(events) {}
  ~Win32AboutForm() override { Close(); }

  Status Show() override {
    // A form that already has its window is only brought back to the front, and restored if it was
    // minimised.
    if (window_ == nullptr) LV_TRY(Load());
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    shown_window = window_;
    return Ok();
  }

  void Close() override {
    if (window_ != nullptr) {
      HWND window = window_;
      // Cleared first because DestroyWindow sends messages before it returns; a nested Close would
      // then find nothing left to destroy.
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // no more clicks reach this object
      DestroyWindow(window);
      // Another form on this thread may have been shown since, and its entry must stay.
      if (shown_window == window) shown_window = nullptr;
    }
    // The controls use these objects without owning them, so they are deleted only after the
    // window is gone. Setting them to null lets the destructor run Close again without harm.
    for (HGDIOBJ* object : {&title_font_, &link_font_, &title_picture_}) {
      if (*object != nullptr) DeleteObject(*object);
      *object = nullptr;
    }
  }

 private:
  Status Load() {
    LV_ASSIGN(HINSTANCE module, PinnedModule());
    if (!RegisterWindowClass(module))
      return WindowFailure(u"the window toolkit cannot register its window class");
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the client area to the outer size, which can make left and top negative. If the frame
    // adds 8 at the sides and bottom and 31 on top, the window is 376 by 229.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // A third of the spare height goes above the window: 283 pixels for a height of 229 on a
    // screen of 1080.
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 3;
    // `this` travels to WM_NCCREATE as the creation parameter. Messages reach the form from then
    // on, while window_ is still null. Without WS_VISIBLE the window stays hidden until Show, when
    // its controls are in place.
    window_ = CreateWindowExW(0, kWindowClass, Wide(content_.caption).c_str(), style, x, y, width, height, nullptr,
                              nullptr, module, this);
    if (window_ == nullptr) return WindowFailure(u"the window toolkit cannot make its window");
    AddControls(module);
    return Ok();
  }

  static bool RegisterWindowClass(HINSTANCE module) {
    WNDCLASSEXW window_class{};
    window_class.lpfnWndProc = &WindowProcedure;
    window_class.hInstance = module;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A window class takes a system colour as its index plus one in place of a brush handle.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
    window_class.lpszClassName = kWindowClass;
    return RegisterWindowClassOnce(window_class);
  }

  // The controls in the order of the form: cmdOK, Image2, Image1, lblHyperlink.
  void AddControls(HINSTANCE module) {
    // Centred across the client area: (360 - 80) / 2 = 140.
    HWND ok = Child(module, L"BUTTON", Wide(content_.ok_caption), WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 146, 80, 28,
                    kOkButtonId);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);

    HWND icon = Child(module, L"STATIC", L"", SS_ICON, 20, 20, 32, 32, kIconPictureId);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION))), 0);

    HWND title = Child(module, L"STATIC", L"", SS_BITMAP, 72, 12, kTitleWidth, kTitleHeight, kTitlePictureId);
    title_picture_ = DrawTitlePicture();
    // Without a picture the control stays blank and the rest of the box still works.
    if (title_picture_ != nullptr) SendMessageW(title, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(title_picture_));

    const DWORD alignment = content_.link_centred ? SS_CENTER : SS_LEFT;
    // SS_NOTIFY is what makes a static control report clicks; without it STN_CLICKED would not
    // arrive. The handle is kept because OnMessage tells the link from the other static controls
    // by it.
    link_ = Child(module, L"STATIC", Wide(content_.link_caption), alignment | SS_NOTIFY, 16, 96, kClientWidth - 32,
                  24, kLinkId);
    link_font_ = MakeFont(L"Tahoma", content_.link_font_points, FW_NORMAL, content_.link_underlined,
                          DEFAULT_PITCH | FF_SWISS);
    SendMessageW(link_, WM_SETFONT, reinterpret_cast<WPARAM>(link_font_), TRUE);
  }

  HWND Child(HINSTANCE module, const wchar_t* kind, const std::wstring& text, DWORD style, int x, int y, int width,
             int height, int id) {
    // For a child window the menu argument carries the control's identifier, which WM_COMMAND
    // brings back in the low word of wparam.
    return CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
  }

  // Image1: the product's name in its font, drawn once into a picture of its own.
  HBITMAP DrawTitlePicture() {
    HDC screen = GetDC(window_);
    HDC canvas = CreateCompatibleDC(screen);
    // Made to match the screen, not the canvas: a new memory context holds a monochrome bitmap,
    // and a picture matching that would have no colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, kTitleWidth, kTitleHeight);
    ReleaseDC(window_, screen);
    if (canvas == nullptr || picture == nullptr) {
      if (canvas != nullptr) DeleteDC(canvas);
      if (picture != nullptr) DeleteObject(picture);
      return nullptr;
    }
    title_font_ = MakeFont(Wide(content_.product_name_font).c_str(), 28, FW_BOLD, false, FIXED_PITCH | FF_MODERN);
    HGDIOBJ old_picture = SelectObject(canvas, picture);
    HGDIOBJ old_font = SelectObject(canvas, title_font_);
    RECT area{0, 0, kTitleWidth, kTitleHeight};
    // A new bitmap has no defined content, so it is first filled with the window's own background
    // colour.
    FillRect(canvas, &area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(canvas, TRANSPARENT);
    SetTextColor(canvas, RGB(0, 0, 0));
    const std::wstring name = Wide(content_.product_name);
    DrawTextW(canvas, name.c_str(), static_cast<int>(name.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The canvas gets its first objects back before it goes, so that the picture is free for the
    // control and the font can be deleted later.
    SelectObject(canvas, old_font);
    SelectObject(canvas, old_picture);
    DeleteDC(canvas);
    return picture;
  }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
      // Messages that come before this one find 0 in the user data and get the default handling.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* form = reinterpret_cast<Win32AboutForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form != nullptr) {
      LRESULT handled = 0;
      // `handled` lives on this stack frame, so it can still be returned when the click has closed
      // or destroyed the form.
      if (form->OnMessage(message, wparam, lparam, handled)) return handled;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  // Each click is the last thing its handler does: the component may close the form
  // from inside it.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& handled) {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wparam) == kOkButtonId && HIWORD(wparam) == BN_CLICKED) {
          events_.OnOkClicked();
          return true;
        }
        if (LOWORD(wparam) == kLinkId && HIWORD(wparam) == STN_CLICKED) {
          events_.OnLinkClicked();
          return true;
        }
        return false;
      case WM_CLOSE:
        // The default handling would destroy the window itself; returning true leaves that to the
        // receiver of the event, as with the button.
        events_.OnOkClicked();
        return true;
      case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lparam) != link_) return false;
        // The content holds red in the high byte, a COLORREF in the low one: 0x0000FF, pure blue,
        // becomes 0xFF0000.
        SetTextColor(reinterpret_cast<HDC>(wparam), RGB((content_.link_colour_rgb >> 16) & 0xFF,
                                                        (content_.link_colour_rgb >> 8) & 0xFF,
                                                        content_.link_colour_rgb & 0xFF));
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Windows paints the control's background with the brush returned here; a system brush
        // must not be deleted.
        handled = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
      case WM_SETCURSOR:
        if (!content_.link_hand_pointer || reinterpret_cast<HWND>(wparam) != link_) return false;
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        // TRUE stops further processing, which would otherwise set the pointer back to the class's
        // arrow.
        handled = TRUE;
        return true;
      default:
        return false;
    }
  }

  AboutFormContent content_;
  AboutFormEvents& events_;
  HWND window_ = nullptr;
  HWND link_ = nullptr;
  HGDIOBJ title_font_ = nullptr;
  HGDIOBJ link_font_ = nullptr;
  HGDIOBJ title_picture_ = nullptr;
};

}  // namespace

Outcome<std::unique_ptr<AboutFormView>> Win32WindowToolkit::CreateAboutForm(const AboutFormContent& content,
                                                                           AboutFormEvents& events) {
  return std::unique_ptr<AboutFormView>(std::make_unique<Win32AboutForm>(content, events));
}

HWND ShownAboutWindow() { return shown_window; }

}  // namespace lorvane::ui::windows
