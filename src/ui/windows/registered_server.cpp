#include "ui/windows/registered_server.h"

#include <windows.h>

namespace lorvane::ui::windows {

namespace {
constexpr DWORD kLongestPath = 32768;  // characters, the longest path that Windows accepts
}  // namespace

Outcome<std::wstring> RegisteredServerPath(std::wstring_view class_id) {
  const std::wstring key = L"CLSID\\" + std::wstring(class_id) + L"\\InprocServer32";
  // The value is read in UTF-16, so that a folder name outside the system's code page
  // keeps its characters; RRF_RT_REG_SZ takes REG_EXPAND_SZ too and expands it.
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS read = RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ,
                                      nullptr, value.data(), &bytes);
    if (read == ERROR_MORE_DATA && value.size() < kLongestPath) {
      value.resize(std::min<std::size_t>(bytes / sizeof(wchar_t) + 1, kLongestPath));
      continue;
    }
    if (read != ERROR_SUCCESS)
      return MakeFailure(FailureCode::kInvalidArgument, u"The component's registration cannot be read");
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();  // the stored terminator
    if (value.empty()) return MakeFailure(FailureCode::kInvalidArgument, u"The component's registration is empty");
    return value;
  }
}

std::wstring_view FolderOf(std::wstring_view path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring_view::npos) return {};
  return path.substr(0, separator);
}

}  // namespace lorvane::ui::windows
