/*
 * Answers automation calls on a small tree of COM objects: the application hands out its worksheet
 * functions and its add-in collection, and the collection hands out add-ins or an enumerator over
 * them. Calls arrive through DispatchObject::Invoke and are told apart by member number in each
 * class's Call. The application keeps the state that the tests steer: planned failures, which are
 * consulted before an operation takes effect, and a log of operations and raised failures.
 * Reference counts hold the tree together, so an add-in that a client still holds outlives its
 * removal from the collection.
 */
#include "standin_application.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "component/values/utf.h"
#include "platform/builtin_host.h"
#include "platform/windows/automation_call.h"

namespace lorvane::standin {

namespace {

using platform::windows::OwnedVariant;

// The member numbers of every object here.
enum : DISPID {
  // Numbers run on from each explicit start, so kItem is 4 and kSubstitute is 13. All are positive
  // and cannot collide with DISPID_VALUE (0) or the negative standard identifiers such as
  // DISPID_NEWENUM.
  kName = 1, kInstalled, kCount, kItem,
  kFind = 10, kSearch, kReplace, kSubstitute,
  kWorksheetFunction = 20, kDisplayAlerts, kScreenUpdating, kAddIns, kMacroOptions, kQuit,
  kStandinFail = 100, kStandinSetAddIns, kStandinLog, kStandinClearLog, kStandinDelay,
};

constexpr int32_t kApplicationDefined = 1004;

Raised WrongArguments() { return Raised{450, L"Wrong number of arguments or invalid property assignment"}; }

// One add-in of the collection.
class AddIn final : public DispatchObject {
 public:
  AddIn(std::wstring name, bool installed) : DispatchObject(kMembers), name_(std::move(name)), installed_(installed) {}

 private:
  static constexpr Member kMembers[] = {{L"Name", kName}, {L"Installed", kInstalled}};

  // The flags are tested as bits because a client may combine a method call with a property read.
  // Name can only be read; a write to it falls through to not_found.
  Raised Call(DISPID id, WORD flags, CallArguments arguments, VARIANT& result, bool& not_found) override {
    if (id == kName && (flags & DISPATCH_PROPERTYGET)) {
      SetText(result, name_);
    } else if (id == kInstalled && (flags & DISPATCH_PROPERTYGET) && arguments.empty()) {
      result.vt = VT_BOOL;
      result.boolVal = installed_ ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (id == kInstalled && (flags & DISPATCH_PROPERTYPUT) && arguments.size() == 1) {
      // The conversion writes straight into the field, which stays as it was when the value is not
      // a Boolean.
      if (!ReadBoolean(*arguments[0], installed_)) return Raised{13, L"Type mismatch"};
    } else {
      not_found = true;
    }
    return {};
  }

  std::wstring name_;
  bool installed_;
};

// The enumerator of For Each over the add-ins.
class AddInEnumerator final : public windows::ComObjectBase<IEnumVARIANT> {
 public:
  // Takes a reference of its own on each item, so replacing the add-ins during a For Each leaves
  // this enumerator with the list it started from.
  AddInEnumerator(std::vector<IDispatch*> items, ULONG position) : items_(std::move(items)), position_(position) {
    for (IDispatch* item : items_) item->AddRef();
  }
  ~AddInEnumerator() override {
    for (IDispatch* item : items_) item->Release();
  }

  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
    if (items == nullptr) return E_POINTER;
    ULONG given = 0;
    for (; given < wanted && position_ < items_.size(); ++given, ++position_) {
      // The caller's slots may hold garbage, and SetObject clears its target first, so each one
      // has to be initialised before that.
      VariantInit(&items[given]);
      SetObject(items[given], items_[position_]);
    }
    if (fetched != nullptr) *fetched = given;
    // A short batch is still delivered: asked for 5 with 2 left, it fills 2, reports 2 and answers
    // S_FALSE, which tells the client that the end was reached.
    return given == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    position_ = std::min<ULONG>(static_cast<ULONG>(items_.size()), position_ + count);
    return position_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new AddInEnumerator(items_, position_);
    return S_OK;
  }

 private:
  bool Accepts(REFIID iid) const override { return IsEqualIID(iid, IID_IEnumVARIANT); }

  std::vector<IDispatch*> items_;
  ULONG position_;
};

class AddInCollection final : public DispatchObject {
 public:
  AddInCollection() : DispatchObject(kMembers) {}
  ~AddInCollection() override { Clear(); }

  // Gives up only the collection's references; add-ins held by clients or enumerators live on.
  void Clear() {
    for (IDispatch* item : items_) item->Release();
    items_.clear();
  }
  // The reference that the new add-in is born with becomes the collection's and is released in
  // Clear.
  void Add(std::wstring name, bool installed) { items_.push_back(new AddIn(std::move(name), installed)); }

 private:
  static constexpr Member kMembers[] = {{L"Count", kCount}, {L"Item", kItem}, {L"_NewEnum", DISPID_NEWENUM}};

  // The flags are ignored, so Count and Item answer a method call as well as a property read.
  // DISPID_VALUE is the default member, which lets a script write AddIns(1) for AddIns.Item(1).
  Raised Call(DISPID id, WORD /*flags*/, CallArguments arguments, VARIANT& result, bool& not_found) override {
    if (id == kCount && arguments.empty()) {
      result.vt = VT_I4;
      result.lVal = static_cast<LONG>(items_.size());
    } else if ((id == kItem || id == DISPID_VALUE) && arguments.size() == 1) {
      OwnedVariant index;
      // Indexes count from 1 and may be anything that converts to an integer. With one add-in, 1
      // gives items_[0], while 0 and 2 raise error 9. The test for less than 1 must come before
      // the cast, which would turn a negative index into a huge one.
      if (FAILED(VariantChangeType(&index.get(), const_cast<VARIANT*>(arguments[0]), 0, VT_I4)) ||
          index.get().lVal < 1 || static_cast<std::size_t>(index.get().lVal) > items_.size())
        return Raised{9, L"Subscript out of range"};
      SetObject(result, items_[static_cast<std::size_t>(index.get().lVal) - 1]);
    } else if (id == DISPID_NEWENUM) {
      result.vt = VT_UNKNOWN;
      // The new enumerator's first reference passes to the result, so no AddRef follows.
      result.punkVal = new AddInEnumerator(items_, 0);
    } else {
      not_found = true;
    }
    return {};
  }

  std::vector<IDispatch*> items_;
};

// What the tests told the application to raise.
struct PlannedFailure {
  std::wstring operation;  // empty: any
  int32_t number;
  int count;
};

class Application;

class WorksheetFunction final : public DispatchObject {
 public:
  WorksheetFunction() : DispatchObject(kMembers) {}

 private:
  static constexpr Member kMembers[] = {
      {L"Find", kFind}, {L"Search", kSearch}, {L"Replace", kReplace}, {L"Substitute", kSubstitute}};

  // The function's arguments as worksheet values: an omitted one as Missing.
  static bool ReadArguments(CallArguments arguments, std::size_t least, std::size_t most,
                            std::vector<WorksheetValue>& values) {
    // The count is checked first, so the resize below can only add values, never drop one. Find
    // with two arguments gets Missing as its third, and the caller can index up to `most` without
    // further checks.
    if (arguments.size() < least || arguments.size() > most) return false;
    for (const VARIANT* argument : arguments) {
      if (IsOmitted(*argument)) {
        values.push_back(WorksheetValue::Missing());
        continue;
      }
      Outcome<WorksheetValue> value = platform::windows::FromResult(*argument);
      // An argument that cannot be converted does not stop the call; the function receives it as a
      // #VALUE! error and decides what to answer.
      values.push_back(value ? *std::move(value) : WorksheetValue::Error(host_errors::kValue));
    }
    values.resize(most, WorksheetValue::Missing());
    return true;
  }

  Raised Call(DISPID id, WORD flags, CallArguments arguments, VARIANT& result, bool& not_found) override {
    // These are methods only: a pure property read is answered as member not found, while a call
    // that combines both flags passes.
    if (!(flags & DISPATCH_METHOD)) {
      not_found = true;
      return {};
    }
    std::vector<WorksheetValue> values;
    Outcome<WorksheetValue> answer = WorksheetValue::Empty();
    const wchar_t* name = L"";
    switch (id) {
      case kFind:
      case kSearch:
        if (!ReadArguments(arguments, 2, 3, values)) return WrongArguments();
        answer = id == kFind ? host_.Find(values[0], values[1], values[2]) : host_.Search(values[0], values[1], values[2]);
        name = id == kFind ? L"Find" : L"Search";
        break;
      case kReplace:
        if (!ReadArguments(arguments, 4, 4, values)) return WrongArguments();
        answer = host_.Replace(values[0], values[1], values[2], values[3]);
        name = L"Replace";
        break;
      case kSubstitute:
        if (!ReadArguments(arguments, 3, 4, values)) return WrongArguments();
        answer = host_.Substitute(values[0], values[1], values[2], values[3]);
        name = L"Substitute";
        break;
      default:
        not_found = true;
        return {};
    }
    // A function that gives an error value raises, as the application's functions do.
    if (!answer) return Raised{kApplicationDefined, std::wstring(L"Unable to get the ") + name +
                                                        L" property of the WorksheetFunction class"};
    Outcome<OwnedVariant> variant = platform::windows::ToArgument(*answer);
    if (!variant) return Raised{kApplicationDefined, L"The result cannot be given"};
    // The variant is copied bit by bit, so two variants own the same text until the next line
    // empties the source; without that it would be freed twice.
    result = variant->get();
    VariantInit(&variant->get());  // handed over to `result`
    return {};
  }

  platform::BuiltinHost host_;
};

// Both bases derive from IUnknown, so the three IUnknown methods are overridden here and forwarded
// to DispatchObject, which keeps one reference count whichever interface a client holds.
class Application final : public DispatchObject, public IExternalConnection {
 public:
  // Owns the first reference to both child objects until the destructor releases them, and starts
  // with one installed add-in.
  Application(std::wstring log_file, void (*on_last_client)())
      : DispatchObject(kMembers), log_file_(std::move(log_file)), on_last_client_(on_last_client),
        functions_(new WorksheetFunction), add_ins_(new AddInCollection) {
    add_ins_->Add(L"lorvane.xla", true);
  }
  ~Application() override {
    functions_->Release();
    add_ins_->Release();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // Accepts knows nothing of this interface, so it is answered before the base is asked. The
    // cast matters: the IExternalConnection part lies at a different address from the IDispatch
    // part.
    if (object != nullptr && IsEqualIID(iid, IID_IExternalConnection)) {
      *object = static_cast<IExternalConnection*>(this);
      AddRef();
      return S_OK;
    }
    return DispatchObject::QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

  // IExternalConnection: COM counts the strong connections of clients in other
  // processes here.
  DWORD STDMETHODCALLTYPE AddConnection(DWORD kind, DWORD) override {
    // Weak connections are not counted, so they do not keep the application running.
    if (kind & EXTCONN_STRONG) ++connections_;
    return connections_;
  }
  DWORD STDMETHODCALLTYPE ReleaseConnection(DWORD kind, DWORD, BOOL) override {
    // The test for more than 0 keeps the unsigned count from wrapping. The callback runs only on
    // the step from 1 to 0, and not at all when none was given.
    if ((kind & EXTCONN_STRONG) && connections_ > 0 && --connections_ == 0 && on_last_client_ != nullptr)
      on_last_client_();
    return connections_;
  }

 private:
  static constexpr Member kMembers[] = {
      {L"WorksheetFunction", kWorksheetFunction}, {L"DisplayAlerts", kDisplayAlerts},
      {L"ScreenUpdating", kScreenUpdating},       {L"AddIns", kAddIns},
      {L"MacroOptions", kMacroOptions},           {L"Quit", kQuit},
      {L"Name", kName},                           {L"StandinFail", kStandinFail},
      {L"StandinSetAddIns", kStandinSetAddIns},   {L"StandinLog", kStandinLog},
      {L"StandinClearLog", kStandinClearLog},     {L"StandinDelay", kStandinDelay}};

  // The line is kept in memory first, so a log file that cannot be opened loses nothing that
  // StandinLog returns. The file is opened and closed for every line, which lets a test read it
  // while the application runs; binary mode keeps the line end a single \n.
  void Log(const std::wstring& line) {
    log_.push_back(line);
    if (log_file_.empty()) return;
    if (FILE* file = _wfopen(log_file_.c_str(), L"ab")) {
      const std::string text = Utf16ToUtf8(std::u16string(line.begin(), line.end())) + "\n";
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
  }

  // The failure planned for this call of `operation`, if any (and logged).
  Raised PlannedFor(const wchar_t* operation) {
    // The first matching entry with calls left wins, and used-up entries stay in the queue but are
    // passed over. After StandinFail("AddIns", 50290, 2) and StandinFail("", 429, 1), three reads
    // of AddIns raise 50290, 50290 and 429, and the fourth succeeds.
    for (PlannedFailure& planned : planned_) {
      if (planned.count <= 0 || !(planned.operation.empty() || planned.operation == operation)) continue;
      --planned.count;
      Log(L"fail\t" + std::to_wstring(planned.number) + L"\t" + operation);
      return Raised{planned.number, L"The application is busy (stand-in)"};
    }
    return {};
  }

  // Only writes can meet a planned failure or reach the log; reads just return the value. A failed
  // write, planned or by type mismatch, leaves the setting unchanged and logs no new value.
  Raised Setting(const wchar_t* name, bool& setting, WORD flags, CallArguments arguments, VARIANT& result) {
    if ((flags & DISPATCH_PROPERTYPUT) && arguments.size() == 1) {
      if (Raised planned = PlannedFor(name); planned.number != 0) return planned;
      if (!ReadBoolean(*arguments[0], setting)) return Raised{13, L"Type mismatch"};
      Log(std::wstring(name) + L"\t" + (setting ? L"True" : L"False"));
      return {};
    }
    if (!arguments.empty()) return WrongArguments();
    result.vt = VT_BOOL;
    result.boolVal = setting ? VARIANT_TRUE : VARIANT_FALSE;
    return {};
  }

  Raised Call(DISPID id, WORD flags, CallArguments arguments, VARIANT& result, bool& not_found) override {
    switch (id) {
      case kWorksheetFunction:
        if (Raised planned = PlannedFor(L"WorksheetFunction"); planned.number != 0) return planned;
        // The delay is set to zero before the wait, and a read that fails by plan returns earlier
        // and leaves it for the next one. Sleep blocks this thread, so other calls that it serves
        // wait too.
        if (delay_ms_ > 0) Sleep(std::exchange(delay_ms_, 0));  // a slow answer, once
        Log(L"WorksheetFunction");
        SetObject(result, functions_);
        return {};
      case kDisplayAlerts:
        return Setting(L"DisplayAlerts", display_alerts_, flags, arguments, result);
      case kScreenUpdating:
        return Setting(L"ScreenUpdating", screen_updating_, flags, arguments, result);
      case kAddIns:
        if (Raised planned = PlannedFor(L"AddIns"); planned.number != 0) return planned;
        Log(L"AddIns");
        SetObject(result, add_ins_);
        return {};
      case kMacroOptions: {
        if (Raised planned = PlannedFor(L"MacroOptions"); planned.number != 0) return planned;
        std::wstring line = L"MacroOptions";
        // Omitted arguments are written out as well, so each field keeps its position in the line.
        for (const VARIANT* argument : arguments) line += L"\t" + Describe(*argument);
        Log(line);
        return {};
      }
      case kQuit:
        Log(L"Quit");
        // This only posts the request: the call still returns success to the client, and the
        // thread's message loop ends afterwards.
        PostQuitMessage(0);
        return {};
      case kName:
        SetText(result, L"lorvane stand-in application");
        return {};
      case kStandinFail: {
        if (arguments.size() != 3) return WrongArguments();
        OwnedVariant number, count;
        // Both numbers are converted before anything is queued, so a type mismatch adds no entry.
        if (FAILED(VariantChangeType(&number.get(), const_cast<VARIANT*>(arguments[1]), 0, VT_I4)) ||
            FAILED(VariantChangeType(&count.get(), const_cast<VARIANT*>(arguments[2]), 0, VT_I4)))
          return Raised{13, L"Type mismatch"};
        planned_.push_back(PlannedFailure{Describe(*arguments[0]), number.get().lVal, count.get().lVal});
        return {};
      }
      case kStandinSetAddIns:
        if (arguments.size() != 1 || arguments[0]->vt != VT_BSTR) return WrongArguments();
        SetAddIns(std::wstring(arguments[0]->bstrVal, SysStringLen(arguments[0]->bstrVal)));
        return {};
      case kStandinLog: {
        std::wstring text;
        // Built from the lines in memory, so it covers only what was logged since the last
        // StandinClearLog.
        for (const std::wstring& line : log_) text += line + L"\n";
        SetText(result, text);
        return {};
      }
      case kStandinDelay: {
        OwnedVariant ms;
        if (arguments.size() != 1 || FAILED(VariantChangeType(&ms.get(), const_cast<VARIANT*>(arguments[0]), 0, VT_I4)))
          return WrongArguments();
        // A negative delay becomes 0; cast directly, -1 would turn into the largest DWORD, which
        // Sleep takes as waiting forever.
        delay_ms_ = static_cast<DWORD>(std::max<LONG>(0, ms.get().lVal));
        return {};
      }
      case kStandinClearLog:
        // The log file, a pending delay, the settings and the add-ins are left as they are.
        log_.clear();
        planned_.clear();
        return {};
      default:
        not_found = true;
        return {};
    }
  }

  // "name:1;other:0": each add-in and whether it is installed.
  void SetAddIns(const std::wstring& list) {
    add_ins_->Clear();
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(L';', start);
      if (end == std::wstring::npos) end = list.size();
      const std::wstring entry = list.substr(start, end - start);
      // The last colon separates the mark, so a name may contain colons itself as long as a mark
      // follows it.
      const std::size_t colon = entry.rfind(L':');
      if (!entry.empty())
        add_ins_->Add(entry.substr(0, colon), colon != std::wstring::npos && entry.substr(colon + 1) == L"1");
      start = end + 1;
    }
  }

  std::wstring log_file_;
  void (*on_last_client_)();
  DWORD connections_ = 0;
  std::vector<std::wstring> log_;
  // Kept in the order given, which decides the entry that PlannedFor uses first.
  std::deque<PlannedFailure> planned_;
  DWORD delay_ms_ = 0;
  bool display_alerts_ = true;
  bool screen_updating_ = true;
  // Each of these two pointers holds one reference; a client that reads the property gets a
  // further one through SetObject.
  WorksheetFunction* functions_;
  AddInCollection* add_ins_;
};

}  // namespace

DispatchObject* NewApplication(std::wstring log_file, void (*on_last_client)()) {
  return new Application(std::move(log_file), on_last_client);
}

}  // namespace lorvane::standin
