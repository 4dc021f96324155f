// lvHelpfilePath from the class's registration: the folder of the registered server
// followed by "\lorvane.chm", for a table of registered paths, and the folder of the
// component's own module when the class is not registered. The test writes where the
// component's registration is read (HKEY_CLASSES_ROOT) and puts back what was there.
#include <optional>
#include <string>
#include <vector>

#include "check_support.h"
#include "hosting/instance.h"
#include "component/class_identity.h"
#include "ui/windows/registered_server.h"

namespace lorvane::checks {

namespace {

const std::wstring kKey = L"CLSID\\" + std::wstring(kClassId) + L"\\InprocServer32";

struct HelpPathCase {
  const char* name;
  const wchar_t* registered;  // nullptr: no registration
  DWORD type;
  std::wstring expected;
};

struct Registered {
  std::wstring value;
  DWORD type;
};

// The value as stored, unexpanded, to be put back.
std::optional<Registered> ReadRegistered() {
  // Room for 32767 characters and a null; a value that is absent, of another type or longer makes
  // the read fail and counts as not registered.
  std::wstring value(32768, L'\0');
  DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  DWORD type = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, kKey.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                   &type, value.data(), &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // The byte count includes the closing null: C:\a comes back as 10 bytes, giving 5 characters,
  // and the loop below trims it to 4.
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return Registered{value, type};
}

void Register(const wchar_t* path, DWORD type) {
  // The old key goes first, so that a null path leaves the class unregistered and no value of an
  // earlier case remains.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kKey.c_str());
  if (path == nullptr) return;
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CLASSES_ROOT, kKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  // The size is in bytes and counts the closing null, as string values in the registry require.
  RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(path),
                 static_cast<DWORD>((std::wcslen(path) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// With a null module handle Windows names the running executable. CreateInstance makes the
// component inside this program, so this is the folder expected when no registration is found.
std::wstring ThisProgramsFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return std::wstring(ui::windows::FolderOf(path));
}

std::wstring Expanded(const wchar_t* text) {
  std::wstring expanded(32768, L'\0');
  // The returned length counts the closing null, which the subtraction drops.
  expanded.resize(ExpandEnvironmentStringsW(text, expanded.data(), 32768) - 1);
  return expanded;
}

}  // namespace

void HelpPathChecks() {
  // Read before the first Register call, which deletes the key.
  const std::optional<Registered> before = ReadRegistered();

  const std::vector<HelpPathCase> cases = {
      {"a plain folder", L"C:\\lorvane\\lorvane.dll", REG_SZ, L"C:\\lorvane\\lorvane.chm"},
      {"deep, with spaces", L"C:\\Program Files\\my  tools\\a b\\c\\LORVANE_2.0.2.DLL", REG_SZ,
       L"C:\\Program Files\\my  tools\\a b\\c\\lorvane.chm"},
      {"another file name keeps the right folder", L"D:\\x\\some-other-name.dll", REG_SZ, L"D:\\x\\lorvane.chm"},
      {"characters outside the code page", L"C:\\Users\\Zo\u00eb\\\u65e5\u672c\\lorvane.dll", REG_SZ,
       L"C:\\Users\\Zo\u00eb\\\u65e5\u672c\\lorvane.chm"},
      {"environment variables expanded", L"%SystemRoot%\\lorvane\\lorvane.dll", REG_EXPAND_SZ,
       Expanded(L"%SystemRoot%\\lorvane\\lorvane.chm")},
      {"not registered: the component's own folder", nullptr, REG_SZ, ThisProgramsFolder() + L"\\lorvane.chm"},
  };
  // One instance serves all the cases, so they pass only if lvHelpfilePath looks up the
  // registration at each call and not once at creation.
  Outcome<std::unique_ptr<clsLorvane>> instance = CreateInstance();
  if (!Check(instance.ok(), "an instance is created")) return;
  for (const HelpPathCase& test : cases) {
    Register(test.registered, test.type);
    std::vector<WorksheetValue> none;
    Outcome<WorksheetValue> path = (*instance)->Call("lvHelpfilePath", none);
    const std::u16string want(test.expected.begin(), test.expected.end());
    const bool same = path.ok() && path->is_text() && path->text() == want;
    std::string got = path.ok() && path->is_text() ? Narrow(std::wstring(path->text().begin(), path->text().end()))
                                                   : "(no text)";
    Check(same, std::string(test.name) + ": got " + got + ", expected " + Narrow(test.expected));
  }
  // Writes the value back with its own type, unexpanded as it was read, or leaves the key absent
  // when there was no value to read.
  Register(before ? before->value.c_str() : nullptr, before ? before->type : REG_SZ);
}

}  // namespace lorvane::checks
