/*
 * Builds the automation objects that the tests pass as ranges. A client looks up Value through
 * GetIDsOfNames, then reads it through Invoke as a property get, which converts the held block
 * with ToVariant. The behaviour fixed at construction steers both methods: the name is unknown,
 * the read raises an error, or the read succeeds.
 */
#include "range_object.h"

#include <cwchar>

#include "com_object_base.h"
#include "com_values.h"

namespace lorvane::windows {

namespace {

constexpr DISPID kValueId = DISPID_VALUE;

class RangeObject final : public ComObjectBase<IDispatch> {
 public:
  RangeObject(WorksheetValue range, RangeBehaviour behaviour) : range_(std::move(range)), behaviour_(behaviour) {}
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    // Filled in first, so a refused request leaves DISPID_UNKNOWN in each place. Asking for
    // argument names along with Value (count above 1) is refused too.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 1 && behaviour_ != RangeBehaviour::kWithoutValue && _wcsicmp(names[0], L"Value") == 0) {
      ids[0] = kValueId;
      return S_OK;
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO* exception, UINT*) override {
    // Only the property-get bit is tested, so a call that also sets DISPATCH_METHOD passes.
    if (id != kValueId || behaviour_ == RangeBehaviour::kWithoutValue || (flags & DISPATCH_PROPERTYGET) == 0)
      return DISP_E_MEMBERNOTFOUND;
    if (behaviour_ == RangeBehaviour::kValueFails) {
      if (exception != nullptr) {
        *exception = EXCEPINFO{};
        // The description belongs to the caller once DISP_E_EXCEPTION is returned.
        exception->bstrDescription = SysAllocString(L"The range cannot be read now");
        exception->scode = static_cast<SCODE>(0x800A03EC);  // 1004, the spreadsheet's own
      }
      return DISP_E_EXCEPTION;
    }
    // A caller may decline the value by passing no result.
    if (result == nullptr) return S_OK;
    const Status made = ToVariant(range_.range().Value(), *result);
    return made.ok() ? S_OK : E_OUTOFMEMORY;
  }

 private:
  bool Accepts(REFIID id) const override { return IsEqualIID(id, IID_IDispatch); }
  WorksheetValue range_;
  RangeBehaviour behaviour_;
};

}  // namespace

IDispatch* NewRangeObject(WorksheetValue range, RangeBehaviour behaviour) {
  return new RangeObject(std::move(range), behaviour);
}

IDispatch* NewRangeObject(const WorksheetValue& range) { return NewRangeObject(range, RangeBehaviour::kValue); }

}  // namespace lorvane::windows
