#include "server_module.h"

#include <atomic>
#include <mutex>

#include "component/class_identity.h"

namespace lorvane::windows {

namespace {

HMODULE g_module = nullptr;
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
std::atomic<bool> g_instance_made{false};

GUID Parse(std::wstring_view registry_form) {
  GUID guid{};
  std::wstring text(registry_form);
  CLSIDFromString(text.c_str(), &guid);
  return guid;
}

}  // namespace

void SetServerModule(HMODULE module) { g_module = module; }
HMODULE ServerModule() { return g_module; }

std::wstring ServerPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
}

void ObjectCreated() {
  g_objects.fetch_add(1);
  g_instance_made.store(true);
}
void ObjectDestroyed() { g_objects.fetch_sub(1); }
void LockServer(bool lock) { g_locks.fetch_add(lock ? 1 : -1); }
bool CanUnload() { return g_objects.load() == 0 && g_locks.load() == 0 && !g_instance_made.load(); }

const CLSID& ClassId() {
  static const CLSID id = Parse(kClassId);
  return id;
}
const IID& InterfaceId() {
  static const IID id = Parse(kInterfaceId);
  return id;
}
const GUID& TypeLibraryId() {
  static const GUID id = Parse(kTypeLibraryId);
  return id;
}

ITypeInfo* InterfaceTypeInfo() {
  // Kept to the end of the process: a type information object is released only where
  // COM still runs, which the process's end does not promise.
  static std::mutex mutex;
  static ITypeInfo* info = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  if (info == nullptr) {
    ITypeLib* library = nullptr;
    if (SUCCEEDED(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, &library))) {
      library->GetTypeInfoOfGuid(InterfaceId(), &info);
      library->Release();
    }
  }
  return info;
}

}  // namespace lorvane::windows
