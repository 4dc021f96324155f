// The COM object of the class clsLorvane: one component instance behind the dual
// interface _clsLorvane. Calls by name (IDispatch) and by the interface's table take the
// same way in (CallAtBoundary); dispatch identifiers are the methods' slots, 1 to 27,
// and the parameters' identifiers for named arguments their places, from 0.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <span>

#include "com_call.h"
#include "com_object_base.h"
#include "component/cls_lorvane.h"
#include "lorvane_idl.h"

namespace lorvane::windows {

class ComponentObject final : public ComObjectBase<_clsLorvane> {
 public:
  // A new instance (the component's creation: its hidden form, its timer, its host
  // object), asked for `interface_id`. A failure of the creation is a failure status
  // with its error information set.
  static HRESULT Create(REFIID interface_id, void** object);

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interface_id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID interface_id, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // _clsLorvane: the methods of the table, generated from the method table.
#include "component_methods.inc"

 private:
  explicit ComponentObject(std::unique_ptr<clsLorvane> lorvane);
  ~ComponentObject() override;
  bool Accepts(REFIID interface_id) const override;

  // A call by the interface's table: a failure is its status, with error information set.
  HRESULT CallSlot(int slot, std::span<ArgumentPlace> places, ResultPlace result);

  std::unique_ptr<clsLorvane> lorvane_;
};

}  // namespace lorvane::windows
