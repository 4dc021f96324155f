/*
 * Makes the class factory, whose CreateInstance passes on to ComponentObject::Create and which
 * holds the module's server lock from its constructor to its destructor.
 */
#include "class_factory.h"

#include "com_object_base.h"
#include "component_object.h"
#include "server_module.h"

namespace lorvane::windows {

namespace {

class ClassFactory final : public ComObjectBase<IClassFactory> {
 public:
  // A factory holds the server as a lock does, while it lives.
  ClassFactory() { windows::LockServer(true); }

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
  ~ClassFactory() override { windows::LockServer(false); }
  bool Accepts(REFIID interface_id) const override { return IsEqualIID(interface_id, IID_IClassFactory); }
};

}  // namespace

HRESULT GetClassFactory(REFIID interface_id, void** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = nullptr;
  auto* made = new (std::nothrow) ClassFactory;
  if (made == nullptr) return E_OUTOFMEMORY;
  const HRESULT asked = made->QueryInterface(interface_id, factory);
  // The new factory starts with one reference, and a successful QueryInterface adds the caller's.
  // Releasing the first leaves the caller's alone, or deletes the factory when the interface was
  // refused, which also gives up its server lock.
  made->Release();
  return asked;
}

}  // namespace lorvane::windows
