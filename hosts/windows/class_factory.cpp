#include "class_factory.h"

#include <atomic>

#include "component_object.h"
#include "server_module.h"

namespace lorvane::windows {

namespace {

class ClassFactory final : public IClassFactory {
 public:
  ClassFactory() { ObjectCreatedForFactory(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interface_id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(interface_id, IID_IUnknown) || IsEqualIID(interface_id, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interface_id, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return ComponentObject::Create(interface_id, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    windows::LockServer(lock != FALSE);
    return S_OK;
  }

 private:
  // A factory holds the server as a lock does, while it lives.
  static void ObjectCreatedForFactory() { windows::LockServer(true); }
  ~ClassFactory() { windows::LockServer(false); }

  std::atomic<ULONG> references_{1};
};

}  // namespace

HRESULT GetClassFactory(REFIID interface_id, void** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  auto* made = new (std::nothrow) ClassFactory;
  if (made == nullptr) return E_OUTOFMEMORY;
  const HRESULT asked = made->QueryInterface(interface_id, factory);
  made->Release();
  return asked;
}

}  // namespace lorvane::windows
