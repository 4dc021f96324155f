// lorvane-standin.exe: the stand-in spreadsheet application of the Windows tests, an
// out-of-process automation server registered under the class names that the component
// creates ("excel.application") and attaches to ("Excel.Application"; class names are
// matched without regard to case). The real application cannot run here.
//
//   lorvane-standin.exe /RegServer      register (for the machine, else for this user)
//   lorvane-standin.exe /UnregServer    remove the registration
//   lorvane-standin.exe [/log FILE]     run until Quit (tests start it this way)
//   lorvane-standin.exe -Embedding      started by COM for a client: runs until the last
//                                       client lets go of it, or until Quit
//
// While it runs, its application object is in the running object table, so that
// attaching to the running application finds it, and its class object serves every
// creation. Whatever happens, it ends after five minutes, so that a test that stopped
// half way leaves nothing running.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <cstdio>
#include <cwctype>
#include <string>

#include "standin_application.h"

namespace {

using lorvane::standin::DispatchObject;

// {4614151A-317D-4A74-A514-0DF319B41C9F}
constexpr CLSID kStandinClass = {0x4614151a, 0x317d, 0x4a74, {0xa5, 0x14, 0x0d, 0xf3, 0x19, 0xb4, 0x1c, 0x9f}};
constexpr wchar_t kStandinClassText[] = L"{4614151A-317D-4A74-A514-0DF319B41C9F}";
constexpr wchar_t kProgrammaticName[] = L"Excel.Application";
constexpr wchar_t kDescription[] = L"lorvane stand-in spreadsheet application (tests)";
constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 5 * 60 * 1000;

class ClassFactory final : public lorvane::windows::ComObjectBase<IClassFactory> {
 public:
  explicit ClassFactory(DispatchObject* application) : application_(application) {}

  // Every creation gives the one application of the process.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return application_->QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  bool Accepts(REFIID iid) const override { return IsEqualIID(iid, IID_IClassFactory); }

  DispatchObject* application_;
};

bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LSTATUS set = RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  return set == ERROR_SUCCESS;
}

std::wstring ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// The class and its programmatic identifier under `classes` of `root`.
bool RegisterUnder(HKEY root, const std::wstring& classes) {
  const std::wstring class_key = classes + L"CLSID\\" + kStandinClassText;
  return SetValue(root, classes + kProgrammaticName, nullptr, kDescription) &&
         SetValue(root, classes + kProgrammaticName + L"\\CLSID", nullptr, kStandinClassText) &&
         SetValue(root, class_key, nullptr, kDescription) &&
         SetValue(root, class_key + L"\\LocalServer32", nullptr, L"\"" + ThisProgram() + L"\"") &&
         SetValue(root, class_key + L"\\ProgID", nullptr, kProgrammaticName);
}

// For the machine where that is allowed (as under Wine, which reads classes from there
// only), else for this user.
int Register() {
  const bool done = RegisterUnder(HKEY_CLASSES_ROOT, L"") || RegisterUnder(HKEY_CURRENT_USER, L"Software\\Classes\\");
  std::fprintf(done ? stdout : stderr, done ? "registered the stand-in application\n"
                                            : "the stand-in application could not be registered\n");
  return done ? 0 : 1;
}

int Unregister() {
  for (const auto& [root, classes] : {std::pair{HKEY_CLASSES_ROOT, L""}, std::pair{HKEY_CURRENT_USER, L"Software\\Classes\\"}}) {
    RegDeleteTreeW(root, (std::wstring(classes) + kProgrammaticName).c_str());
    RegDeleteTreeW(root, (std::wstring(classes) + L"CLSID\\" + kStandinClassText).c_str());
  }
  std::printf("unregistered the stand-in application\n");
  return 0;
}

void EndMessageLoop() { PostQuitMessage(0); }

int Run(const std::wstring& log_file, bool for_clients) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  // Started by COM for a client: it ends when the last client lets go.
  DispatchObject* application =
      lorvane::standin::NewApplication(log_file, for_clients ? &EndMessageLoop : nullptr);
  auto* factory = new ClassFactory(application);
  DWORD class_cookie = 0;
  DWORD running_cookie = 0;
  HRESULT offered = CoRegisterClassObject(kStandinClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                          &class_cookie);
  HRESULT running = RegisterActiveObject(application, kStandinClass, ACTIVEOBJECT_WEAK, &running_cookie);
  if (FAILED(offered) || FAILED(running)) {
    std::fprintf(stderr, "the stand-in application could not offer its objects (0x%08lX, 0x%08lX)\n",
                 static_cast<unsigned long>(offered), static_cast<unsigned long>(running));
    return 1;
  }
  const UINT_PTR lifetime_timer = SetTimer(nullptr, kLifetimeTimer, kLifetimeMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == lifetime_timer) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  RevokeActiveObject(running_cookie, nullptr);
  CoRevokeClassObject(class_cookie);
  CoDisconnectObject(application, 0);
  factory->Release();
  application->Release();
  CoUninitialize();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring log_file;
  bool for_clients = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring option = argv[i];
    for (wchar_t& unit : option) unit = static_cast<wchar_t>(std::towlower(unit));  // COM's switches ignore case
    if (!option.empty() && option[0] == L'-') option[0] = L'/';
    if (option == L"/regserver") return Register();
    if (option == L"/unregserver") return Unregister();
    if (option == L"/embedding") {
      for_clients = true;
    } else if (option == L"/log" && i + 1 < argc) {
      log_file = argv[++i];
    } else {
      std::fprintf(stderr,
                   "lorvane-standin: unknown option %ls\n"
                   "usage: lorvane-standin.exe [/RegServer | /UnregServer | /log FILE | -Embedding]\n",
                   argv[i]);
      return 2;
    }
  }
  return Run(log_file, for_clients);
}
