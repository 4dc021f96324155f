#include "server_registration.h"

#include <string>
#include <vector>

#include "component/class_identity.h"
#include "server_module.h"

namespace lorvane::windows {

namespace {

// The automation marshaler (PSOAInterface): an interface described by a type library
// travels between apartments through it.
constexpr std::wstring_view kAutomationMarshaler = L"{00020424-0000-0000-C000-000000000046}";

struct Value {
  std::wstring key;   // below the classes root
  std::wstring name;  // empty for the key's default value
  std::wstring data;
};

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring Version() {
  return std::to_wstring(kTypeLibraryMajorVersion) + L"." + std::to_wstring(kTypeLibraryMinorVersion);
}

// The keys below the classes root that the registration owns, removed whole.
std::vector<std::wstring> OwnedKeys() {
  return {L"CLSID\\" + std::wstring(kClassId), std::wstring(kProgId), L"TypeLib\\" + std::wstring(kTypeLibraryId),
          L"Interface\\" + std::wstring(kInterfaceId)};
}

std::vector<Value> RegistrationValues(const std::wstring& server) {
  const std::wstring clsid = L"CLSID\\" + std::wstring(kClassId);
  const std::wstring typelib = L"TypeLib\\" + std::wstring(kTypeLibraryId) + L"\\" + Version();
  const std::wstring interface_key = L"Interface\\" + std::wstring(kInterfaceId);
  const std::wstring bitness = sizeof(void*) == 8 ? L"win64" : L"win32";
  return {
      {clsid, L"", std::wstring(kClassName)},
      {clsid + L"\\InprocServer32", L"", server},
      {clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {clsid + L"\\ProgID", L"", std::wstring(kProgId)},
      {clsid + L"\\VersionIndependentProgID", L"", std::wstring(kProgId)},
      {clsid + L"\\Programmable", L"", L""},
      {clsid + L"\\TypeLib", L"", std::wstring(kTypeLibraryId)},
      {clsid + L"\\Version", L"", Version()},
      {std::wstring(kProgId), L"", std::wstring(kClassName)},
      {std::wstring(kProgId) + L"\\CLSID", L"", std::wstring(kClassId)},
      {typelib, L"", std::wstring(kTypeLibraryName)},
      {typelib + L"\\0\\" + bitness, L"", server},
      {typelib + L"\\FLAGS", L"", L"0"},
      {typelib + L"\\HELPDIR", L"", FolderOf(server)},
      {interface_key, L"", std::wstring(kInterfaceName)},
      {interface_key + L"\\ProxyStubClsid", L"", std::wstring(kAutomationMarshaler)},
      {interface_key + L"\\ProxyStubClsid32", L"", std::wstring(kAutomationMarshaler)},
      {interface_key + L"\\TypeLib", L"", std::wstring(kTypeLibraryId)},
      {interface_key + L"\\TypeLib", L"Version", Version()},
  };
}

LSTATUS WriteValue(HKEY classes, const Value& value) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(classes, value.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                   nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(key, value.name.empty() ? nullptr : value.name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.data.c_str()),
                          static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status;
}

// The classes root of the machine or the user, opened for writing.
LSTATUS OpenClasses(HKEY root, HKEY& classes) {
  return RegCreateKeyExW(root, L"Software\\Classes", 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_CREATE_SUB_KEY | KEY_SET_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE | KEY_QUERY_VALUE,
                         nullptr, &classes, nullptr);
}

void RemoveOwnedKeys(HKEY classes) {
  for (const std::wstring& key : OwnedKeys()) RegDeleteTreeW(classes, key.c_str());
}

HRESULT WriteRegistration(HKEY root) {
  HKEY classes = nullptr;
  LSTATUS status = OpenClasses(root, classes);
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  const std::wstring server = ServerPath();
  if (server.empty()) {
    RegCloseKey(classes);
    return HRESULT_FROM_WIN32(GetLastError());
  }
  for (const Value& value : RegistrationValues(server)) {
    status = WriteValue(classes, value);
    if (status != ERROR_SUCCESS) break;
  }
  // Half a registration would point a client at a class it cannot create: none at all.
  if (status != ERROR_SUCCESS) RemoveOwnedKeys(classes);
  RegCloseKey(classes);
  return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

}  // namespace

HRESULT RegisterServer(RegistrationScope scope) {
  if (scope == RegistrationScope::kMachineOrUser) {
    const HRESULT machine = WriteRegistration(HKEY_LOCAL_MACHINE);
    if (machine != HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)) return machine;
  }
  return WriteRegistration(HKEY_CURRENT_USER);
}

HRESULT UnregisterServer() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY classes = nullptr;
    if (RegOpenKeyExW(root, L"Software\\Classes", 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | DELETE,
                      &classes) != ERROR_SUCCESS)
      continue;
    RemoveOwnedKeys(classes);
    RegCloseKey(classes);
  }
  return S_OK;
}

}  // namespace lorvane::windows
