// IUnknown for a COM object of this project: the reference count (the object deletes
// itself at the last Release) and QueryInterface for IUnknown and the identifiers that
// the object accepts for its interface `Interface`.
//
//   class RangeObject final : public ComObjectBase<IDispatch> {
//     bool Accepts(REFIID id) const override { return IsEqualIID(id, IID_IDispatch); }
//     ...
//   };
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>

namespace lorvane::windows {

template <class Interface>
class ComObjectBase : public Interface {
 public:
  ComObjectBase() = default;
  ComObjectBase(const ComObjectBase&) = delete;
  ComObjectBase& operator=(const ComObjectBase&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || Accepts(id)) {
      *object = static_cast<Interface*>(this);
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

 protected:
  virtual ~ComObjectBase() = default;
  // Whether QueryInterface gives this object for `id` (IUnknown it always does).
  virtual bool Accepts(REFIID id) const = 0;

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace lorvane::windows
