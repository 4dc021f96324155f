// The component's boundary under every kind of argument a caller can pass, called
// through the registered component as a client does (IDispatch::Invoke, and the
// interface's table): texts of every size and of any UTF-16 units, arrays of other
// element types and bounds, references to references, objects with and without a
// working Value, and what may not cross (Null, three dimensions, objects in arrays).
// A bad argument gives a failure status; after every call the component still answers.
//
//   lorvane_boundary_checks      prints ok/FAIL per check; exit status 1 if any failed
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "automation_caller.h"
#include "com_values.h"
#include "component/class_identity.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "lorvane_idl.h"
#include "range_object.h"

using lorvane::WorksheetValue;
using namespace lorvane::windows;

namespace {

// Raised only by Expect. main prints the count and turns it into the exit status, so one failed
// check doesn't stop the checks after it.
int g_failures = 0;

// The detail is printed for passed checks too, which lets the log show the value a check saw.
// Nothing is thrown or returned, so code after a failed check still runs and must cope with the
// failed state.
void Expect(const std::string& name, bool passed, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", passed ? "ok  " : "FAIL", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  if (!passed) ++g_failures;
}

// A variant owned by the check, freed at its end.
struct Owned {
  VARIANT v;
  // Initialised at once so that the destructor may clear it even when the call failed and wrote no
  // result.
  Owned() { VariantInit(&v); }
  ~Owned() { VariantClear(&v); }
  // A copy would hold the same BSTR, array or object pointer, and both destructors would free it.
  // Answer contains an Owned and can't be copied either, which is why Call fills one by reference.
  Owned(const Owned&) = delete;
};

// The length is passed explicitly, so units after a NUL are kept. The caller owns the BSTR.
BSTR Bstr(std::u16string_view text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
}
// Takes the length from the BSTR itself, not from the first NUL, and reads a null BSTR as the
// empty text.
std::u16string Units(BSTR text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)) : std::u16string();
}
// The expected strings in the checks rely on this form: a text is in single quotes and a number
// has the six decimals of std::to_string, so 4 shows as 4.000000 and the text 4 as '4'.
std::string Shown(const VARIANT& value) {
  auto read = FromVariant(value);
  if (!read.ok()) return "(unreadable)";
  if (read->is_text()) return "'" + lorvane::Utf16ToUtf8(read->text()) + "'";
  if (read->is_number()) return std::to_string(read->number());
  return "(kind " + std::to_string(static_cast<int>(read->kind())) + ")";
}

// One Invoke by name with the arguments in their natural order (given by value unless
// they are VT_BYREF themselves); the status, the result and the exception's code.
struct Answer {
  HRESULT status = S_OK;
  SCODE code = 0;
  std::u16string description;
  Owned result;
};

// Borrows the pointer without AddRef or Release, so the AutomationCaller that main takes it from
// must outlive this object.
class Component {
 public:
  explicit Component(IDispatch* object) : object_(object) {}

  // The status is dropped: a name that isn't found leaves DISPID_UNKNOWN, and Call then hands that
  // to Invoke. The name is copied first because GetIDsOfNames takes pointers to writable text.
  DISPID Id(const wchar_t* name) {
    std::wstring text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
  }

  // `args` positional in their order; `named` after them, each with its parameter's place.
  void Call(Answer& answer, const wchar_t* name, std::vector<VARIANT> args,
            std::vector<std::pair<DISPID, VARIANT>> named = {}) {
    // DISPPARAMS: the named arguments first, then the positional ones last to first.
    std::vector<VARIANT> all;
    std::vector<DISPID> ids;
    // Both vectors grow together because Invoke pairs ids[i] with all[i]. These entries must
    // therefore come before any positional one.
    for (auto& [id, value] : named) {
      ids.push_back(id);
      all.push_back(value);
    }
    // For example, positional a, b, c with one named x for place 3 become x, c, b, a, with four
    // arguments in all and one of them named.
    all.insert(all.end(), args.rbegin(), args.rend());
    DISPPARAMS params = {all.empty() ? nullptr : all.data(), ids.empty() ? nullptr : ids.data(),
                         static_cast<UINT>(all.size()), static_cast<UINT>(ids.size())};
    EXCEPINFO exception{};
    UINT argument_error = 0;
    // Invoke writes over the result without clearing it, so each call needs a fresh Answer. The
    // arguments were copied as plain structs: nothing here frees their texts, arrays or objects,
    // which stay with the caller.
    answer.status = object_->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &answer.result.v,
                                    &exception, &argument_error);
    // Zero when the call raised no exception, since the structure was zeroed above.
    answer.code = exception.scode;
    answer.description = Units(exception.bstrDescription);
    // Invoke leaves these strings to its caller. They are null when no exception was raised, which
    // SysFreeString accepts, and the description has already been copied.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }

  // lvTEST answers: the component is still usable.
  bool StillAnswers() {
    // Compares the whole greeting, version included. CheckTable holds the same text, so the two
    // have to change together.
    Answer answer;
    Call(answer, L"lvTEST", {});
    return answer.status == S_OK && answer.result.v.vt == VT_BSTR &&
           Units(answer.result.v.bstrVal) == u"Welcome to lorvane 2.0.2!";
  }

  IDispatch* object() const { return object_; }

 private:
  IDispatch* object_;
};

// The variant owns a new BSTR; whoever calls this has to clear it, or hand it to an array that
// will.
VARIANT Text(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = Bstr(text);
  return v;
}
VARIANT Number(double number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = number;
  return v;
}
// Sets only the tag. A type whose payload is a pointer has no defined pointer until the caller
// assigns one.
VARIANT OfType(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  return v;
}
// Holds only the address, so the target must live until the call is over. The target may itself be
// a reference, which is how the chains in the checks are built.
VARIANT Reference(VARIANT* to) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | VT_VARIANT;
  v.pvarVal = to;
  return v;
}
// Automation marks an omitted optional argument by this one error code. A VT_ERROR with another
// code is an error value, as in the lvFUZZYCOMPARE check.
VARIANT Missing() {
  VARIANT v = OfType(VT_ERROR);
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

// A SAFEARRAY of `type` with the given bounds (lower bound, count per dimension),
// filled by `fill` with each element's address and its index from 0.
VARIANT ArrayOf(VARTYPE type, std::vector<std::pair<LONG, ULONG>> bounds,
                const std::function<void(void*, std::size_t)>& fill) {
  std::vector<SAFEARRAYBOUND> made;
  std::size_t cells = 1;
  for (auto [lower, count] : bounds) {
    // SAFEARRAYBOUND has the count first and the lower bound second, the reverse of the pairs
    // given here.
    made.push_back({count, lower});
    cells *= count;
  }
  // The new elements are zeroed, so a fill that does nothing leaves empty VARIANTs or null
  // pointers.
  SAFEARRAY* array = SafeArrayCreate(type, static_cast<UINT>(made.size()), made.data());
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  // Steps through the elements in memory order, where the first dimension varies fastest. What
  // fill stores belongs to the array from then on, and clearing the returned variant frees both.
  for (std::size_t i = 0; i < cells; ++i) fill(static_cast<char*>(data) + i * SafeArrayGetElemsize(array), i);
  SafeArrayUnaccessData(array);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | type;
  v.parray = array;
  return v;
}

void FreeAll(std::vector<VARIANT>& values) {
  for (VARIANT& value : values) VariantClear(&value);
}

void CheckTexts(Component& component) {
  struct Case {
    const char* name;
    std::u16string text, reversed;
  };
  // Two UTF-16 units, D83D then DE00, so index 0 is the high surrogate and index 1 the low one.
  const std::u16string smiley = u"\U0001F600";
  // Reversal works on units, not characters: a D83D DE00 becomes DE00 D83D a, and the next case
  // sends that back to regain the valid pair. The texts with a NUL give their length of 3, because
  // a plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {"non-ASCII text reversed unit for unit", u"h\u00e9llo \u0416", u"\u0416 oll\u00e9h"},
      {"a surrogate pair reversed gives two lone surrogates", u"a" + smiley, std::u16string{smiley[1], smiley[0], u'a'}},
      {"lone surrogates come back as they went", std::u16string{u'\xDE00', u'\xD83D', u'a'}, u"a" + smiley},
      {"an empty text", u"", u""},
      {"a text with NUL units", std::u16string(u"a\0b", 3), std::u16string(u"b\0a", 3)},
  };
  for (const Case& test : cases) {
    Answer answer;
    component.Call(answer, L"lvREVERSE", {Text(test.text)});
    Expect(test.name, answer.status == S_OK && answer.result.v.vt == VT_BSTR && Units(answer.result.v.bstrVal) == test.reversed);
  }
  // A null BSTR is the empty text.
  {
    Answer answer;
    VARIANT null_text = OfType(VT_BSTR);
    null_text.bstrVal = nullptr;
    component.Call(answer, L"lvREVERSE", {null_text});
    // SysStringLen gives 0 for a null BSTR as well as for an empty one, so either form of empty
    // result passes.
    Expect("a null BSTR is the empty text", answer.status == S_OK && SysStringLen(answer.result.v.bstrVal) == 0);
  }
  // A text of eight million units, reversed and counted back.
  {
    // 8 << 20 is 8,388,608. The single a at the front must come back at index 8,388,607, which
    // together with the length shows that the text wasn't cut short.
    std::u16string huge(8u << 20, u'x');
    huge.front() = u'a';
    Answer answer;
    std::vector<VARIANT> args = {Text(huge)};
    component.Call(answer, L"lvREVERSE", args);
    const bool same = answer.status == S_OK && answer.result.v.vt == VT_BSTR &&
                      SysStringLen(answer.result.v.bstrVal) == huge.size() &&
                      answer.result.v.bstrVal[huge.size() - 1] == L'a';
    Expect("a text of 8,388,608 units", same);
    Answer search;
    // Positions count from 1, so the a at the front is found at 1.
    std::vector<VARIANT> search_args = {Text(huge), Text(u"a")};
    component.Call(search, L"lvSEARCH", search_args);
    Expect("a search in it", search.status == S_OK && Shown(search.result.v) == "1.000000", Shown(search.result.v));
    FreeAll(args);
    FreeAll(search_args);
  }
}

// Arguments that no worksheet value stands for: a failure status with a type mismatch
// (13), and the component still answers.
void CheckRefusals(Component& component) {
  struct Case {
    const char* name;
    std::function<VARIANT()> make;
    SCODE code;
  };
  VARIANT deep[40];
  VariantInit(&deep[39]);
  deep[39].vt = VT_BSTR;
  deep[39].bstrVal = Bstr(u"deep");
  // Each entry points to the next, down to the text in deep[39]. That makes 39 references, and the
  // case below adds one more in front for 40.
  for (int i = 38; i >= 0; --i) deep[i] = Reference(&deep[i + 1]);
  // 0x800A0000 plus 13, which is 0x0D.
  const SCODE mismatch = static_cast<SCODE>(0x800A000D);
  // Each argument is made by a function so that it comes into being just before its own call and
  // can be cleared right after it.
  const std::vector<Case> cases = {
      {"VT_NULL", [] { return OfType(VT_NULL); }, mismatch},
      {"an object without a Value property",
       [] {
         VARIANT v = OfType(VT_DISPATCH);
         v.pdispVal = NewRangeObject(WorksheetValue::Range(lorvane::RangeValue::SingleCell(lorvane::TextValue(u"x"))),
                                     RangeBehaviour::kWithoutValue);
         return v;
       },
       mismatch},
      {"a range whose Value fails gives its own number",
       [] {
         // The object raises 1004, which is 0x3EC. Expecting 0x800A03EC and not the mismatch code
         // shows that the object's own error reaches the caller.
         VARIANT v = OfType(VT_DISPATCH);
         v.pdispVal = NewRangeObject(WorksheetValue::Range(lorvane::RangeValue::SingleCell(lorvane::TextValue(u"x"))),
                                     RangeBehaviour::kValueFails);
         return v;
       },
       static_cast<SCODE>(0x800A03EC)},
      {"a null object", [] { VARIANT v = OfType(VT_DISPATCH); v.pdispVal = nullptr; return v; }, mismatch},
      {"an array of three dimensions",
       [] { return ArrayOf(VT_VARIANT, {{1, 2}, {1, 2}, {1, 2}}, [](void*, std::size_t) {}); }, mismatch},
      {"an array of objects",
       [] { return ArrayOf(VT_UNKNOWN, {{1, 2}}, [](void*, std::size_t) {}); }, mismatch},
      {"an array variant without an array", [] { VARIANT v = OfType(VT_ARRAY | VT_VARIANT); v.parray = nullptr; return v; },
       mismatch},
      {"a reference to nothing", [] { VARIANT v = OfType(VT_BYREF | VT_VARIANT); v.pvarVal = nullptr; return v; }, mismatch},
      {"references 40 deep", [&deep] { return Reference(&deep[0]); }, mismatch},
      {"an unknown variant type", [] { return OfType(VT_RECORD); }, mismatch},
  };
  for (const Case& test : cases) {
    Answer answer;
    VARIANT argument = test.make();
    component.Call(answer, L"lvREVERSE", {argument});
    // A reference owns nothing. The text at the end of the deep chain is cleared once, after the
    // loop.
    if (!(argument.vt & VT_BYREF)) VariantClear(&argument);
    // Invoke reports the failure as DISP_E_EXCEPTION; the number itself is in the exception's
    // code.
    Expect(std::string(test.name) + ": a failure status with its number",
           answer.status == DISP_E_EXCEPTION && answer.code == test.code && !answer.description.empty(),
           lorvane::Utf16ToUtf8(answer.description));
    // Asked after every case, so that damage shows up beside the argument that caused it.
    Expect(std::string(test.name) + ": the component still answers", component.StillAnswers());
  }
  // A trapped function given the same fails the same way: the argument cannot reach it.
  Answer trapped;
  // Unlike the error value given to lvFUZZYCOMPARE in CheckWrittenBack, which comes back as an
  // ordinary result of -1, VT_NULL makes the call itself fail.
  component.Call(trapped, L"lvSEARCH", {OfType(VT_NULL), Text(u"a")});
  Expect("a trapped function given VT_NULL: a failure status", trapped.status == DISP_E_EXCEPTION && trapped.code == mismatch);
  // The only entry that owns memory. It has to last through the loop, where the 40-deep case
  // points to it.
  VariantClear(&deep[39]);
}

// Arrays of other element types and bounds, and references that lead to values.
void CheckAccepted(Component& component) {
  // In each list the first element is the text and the others are what gets removed: Hello, World
  // without o and l is He, Wrd.
  const std::u16string hello = u"Hello, World";
  struct Case {
    const char* name;
    std::function<VARIANT()> list;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {"a list of VARIANTs counted from 1", [&] {
         return ArrayOf(VT_VARIANT, {{1, 3}}, [&](void* cell, std::size_t i) {
           *static_cast<VARIANT*>(cell) = Text(i == 0 ? hello : i == 1 ? u"o" : u"l");
         });
       }, u"He, Wrd"},
      {"a list of BSTRs counted from 0", [&] {
         return ArrayOf(VT_BSTR, {{0, 3}}, [&](void* cell, std::size_t i) {
           *static_cast<BSTR*>(cell) = Bstr(i == 0 ? hello : i == 1 ? u"o" : u"l");
         });
       }, u"He, Wrd"},
      {"a list of BSTRs counted from -3", [&] {
         // The indexes are -3 and -2. The text is still the first element, so a1b2c3 without 2
         // gives a1bc3.
         return ArrayOf(VT_BSTR, {{-3, 2}}, [&](void* cell, std::size_t i) {
           *static_cast<BSTR*>(cell) = Bstr(i == 0 ? u"a1b2c3" : u"2");
         });
       }, u"a1bc3"},
      {"a list holding doubles", [&] {
         // The double 0 has to turn into the text 0 without decimals for 10203 to become 123.
         return ArrayOf(VT_VARIANT, {{1, 2}}, [&](void* cell, std::size_t i) {
           *static_cast<VARIANT*>(cell) = i == 0 ? Text(u"10203") : Number(0);
         });
       }, u"123"},
      {"a list of 32-bit integers as texts", [&] {
         // Both elements are read as texts: 1213 without 1 is 23.
         return ArrayOf(VT_I4, {{1, 2}}, [&](void* cell, std::size_t i) { *static_cast<LONG*>(cell) = i == 0 ? 1213 : 1; });
       }, u"23"},
      {"a list of two dimensions", [&] {
         // One row of two columns. With a single row, memory order and reading order are the same,
         // so index 0 is the text.
         return ArrayOf(VT_VARIANT, {{1, 1}, {1, 2}}, [&](void* cell, std::size_t i) {
           *static_cast<VARIANT*>(cell) = Text(i == 0 ? u"banana" : u"a");
         });
       }, u"bnn"},
  };
  for (const Case& test : cases) {
    Answer answer;
    VARIANT list = test.list();
    component.Call(answer, L"lvEXCLUDE", {list});
    // The result is a separate BSTR owned by the answer, so the list can go before the result is
    // compared.
    VariantClear(&list);
    const std::string shown = answer.status == S_OK ? Shown(answer.result.v) : lorvane::Utf16ToUtf8(answer.description);
    Expect(test.name, answer.status == S_OK && answer.result.v.vt == VT_BSTR && Units(answer.result.v.bstrVal) == test.expected,
           shown);
  }
  // Numbers of every automation type read as numbers: lvST(n) gives n's ordinal.
  struct NumberCase {
    const char* name;
    VARIANT value;
  };
  std::vector<NumberCase> numbers;
  // v can be reused from case to case because these types hold their value inline and own no
  // memory.
  VARIANT v = OfType(VT_I8); v.llVal = 3; numbers.push_back({"VT_I8", v});
  v = OfType(VT_UI1); v.bVal = 3; numbers.push_back({"VT_UI1", v});
  v = OfType(VT_R4); v.fltVal = 3; numbers.push_back({"VT_R4", v});
  // VT_CY counts ten-thousandths, so 30000 is 3.
  v = OfType(VT_CY); v.cyVal.int64 = 30000; numbers.push_back({"VT_CY", v});
  // A DECIMAL covers the whole VARIANT, tag included, so the tag must be set after the conversion
  // has written the value.
  VARIANT decimal; VariantInit(&decimal); VarDecFromI4(3, &decimal.decVal); decimal.vt = VT_DECIMAL;
  numbers.push_back({"VT_DECIMAL", decimal});
  for (NumberCase& test : numbers) {
    Answer answer;
    component.Call(answer, L"lvST", {test.value});
    Expect(std::string(test.name) + " reads as a number", answer.status == S_OK && Shown(answer.result.v) == "'3rd'",
           Shown(answer.result.v));
  }
  // A reference to a reference to a text.
  VARIANT inner = Text(u"abc");
  VARIANT middle = Reference(&inner);
  Answer answer;
  component.Call(answer, L"lvREVERSE", {Reference(&middle)});
  Expect("a reference to a reference to a text", answer.status == S_OK && Shown(answer.result.v) == "'cba'");
  VariantClear(&inner);
}

// Defaults written back into the caller's variables; named arguments; results.
void CheckWrittenBack(Component& component) {
  VARIANT not_found = Missing();
  VARIANT case_sensitive = Missing();
  Answer answer;
  // Ten arguments fill every place of lvSEARCH. The two passed by reference are at places 2 and 9,
  // counted from 0; x doesn't occur in the text, so the call has to return the not-found default.
  component.Call(answer, L"lvSEARCH",
                 {Text(u"one two"), Text(u"x"), Reference(&case_sensitive), Missing(), Missing(), Missing(), Missing(),
                  Missing(), Missing(), Reference(&not_found)});
  const std::string default_text = Shown(not_found);
  Expect("an omitted not_found_return variable takes its default", default_text == "'#VALUE!'", default_text);
  Expect("an omitted case_sensitive variable takes TRUE", case_sensitive.vt == VT_BOOL && case_sensitive.boolVal == VARIANT_TRUE);
  // The quotes matter: the default is a text that reads #VALUE!, not an error value.
  Expect("the result is the default", Shown(answer.result.v) == "'#VALUE!'");
  // The component wrote a BSTR into this variable, which now belongs to the check. The VT_BOOL in
  // case_sensitive needs no freeing.
  VariantClear(&not_found);

  VARIANT missing_text = Missing();
  VARIANT reference = Reference(&missing_text);
  Answer word;
  component.Call(word, L"lvGETWORD", {Text(u"one two"), Number(2), reference});
  Expect("lvGETWORD's separator default written back", Shown(missing_text) == "'( {1,}|\t{1,})'", Shown(missing_text));
  VariantClear(&missing_text);

  // Named arguments: return_type and find_text by name (places 3 and 1), in any order.
  VARIANT named_text = Text(u" ");
  VARIANT named_type = Number(2);
  Answer named;
  // The one positional argument takes place 0, and the named ones arrive in descending order.
  // Without a return type the same texts give 4 in CheckTable; the first space is 4th from the
  // left and 10th from the right, so 10 shows that both named values reached their places.
  component.Call(named, L"lvSEARCH", {Text(u"one two three")}, {{3, named_type}, {1, named_text}});
  const std::string named_result = Shown(named.result.v);
  Expect("named arguments", named.status == S_OK && named_result == "10.000000", named_result);
  VariantClear(&named_text);
  Answer twice;
  component.Call(twice, L"lvSEARCH", {Text(u"one two three"), Text(u" ")}, {{1, Text(u"x")}});
  Expect("a named argument in a place given already: DISP_E_PARAMNOTFOUND", twice.status == DISP_E_PARAMNOTFOUND);

  // A several-cell result: a SAFEARRAY of VARIANT counted from 1 in both dimensions.
  Answer list;
  // The text has two spaces, and the first dimension is expected to run from 1 to 2.
  component.Call(list, L"lvSEARCH", {Text(u"one two three"), Text(u" "), Missing(), Number(11)});
  LONG lower1 = 0, lower2 = 0, upper1 = 0;
  // The tag is tested first because parray means something only for an array. If this is false the
  // bounds keep their zeros and the check fails.
  const bool array = list.result.v.vt == (VT_ARRAY | VT_VARIANT) && SafeArrayGetDim(list.result.v.parray) == 2;
  if (array) {
    SafeArrayGetLBound(list.result.v.parray, 1, &lower1);
    SafeArrayGetLBound(list.result.v.parray, 2, &lower2);
    SafeArrayGetUBound(list.result.v.parray, 1, &upper1);
  }
  Expect("a list result is a 2-D array counted from 1", array && lower1 == 1 && lower2 == 1 && upper1 == 2);

  // A trapped 16-bit result: lvFUZZYCOMPARE's -1 after a failure is a VT_I2.
  VARIANT error = OfType(VT_ERROR);
  // Any code but DISP_E_PARAMNOTFOUND makes this an error value and not an omitted argument.
  error.scode = static_cast<SCODE>(0x800A07DF);
  Answer compare;
  component.Call(compare, L"lvFUZZYCOMPARE", {error, Text(u"a")});
  Expect("lvFUZZYCOMPARE's trap gives -1 as VT_I2", compare.status == S_OK && compare.result.v.vt == VT_I2 &&
                                                         compare.result.v.iVal == -1);

  // A Range object read through Value: one cell, and a block.
  VARIANT cell = OfType(VT_DISPATCH);
  // The new object's single reference passes to the variant, and VariantClear below releases it.
  // The text a b c has two spaces, hence 2.
  cell.pdispVal = NewRangeObject(WorksheetValue::Range(lorvane::RangeValue::SingleCell(lorvane::TextValue(u"a b c"))));
  Answer count;
  component.Call(count, L"lvCOUNTINCELL", {cell, Text(u" ")});
  Expect("a one-cell Range reads as its cell", count.status == S_OK && Shown(count.result.v) == "2.000000");
  VariantClear(&cell);
}

// These failures come back as the status of Invoke or GetIDsOfNames itself, not as
// DISP_E_EXCEPTION with a number.
void CheckDispatchRules(Component& component) {
  Answer too_many;
  component.Call(too_many, L"lvTEST", {Number(1)});
  Expect("too many arguments: DISP_E_BADPARAMCOUNT", too_many.status == DISP_E_BADPARAMCOUNT);
  std::wstring name = L"lvNOSUCH";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  Expect("an unknown name: DISP_E_UNKNOWNNAME",
         component.object()->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id) == DISP_E_UNKNOWNNAME);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  Expect("an unknown dispatch identifier: DISP_E_MEMBERNOTFOUND",
         component.object()->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr) ==
             DISP_E_MEMBERNOTFOUND);
  bool slots = true;
  for (const lorvane::MethodSpec* method : lorvane::MethodTable()) {
    // Widened one char at a time, which works because the method names are plain ASCII.
    std::wstring wide(method->name.begin(), method->name.end());
    slots = slots && component.Id(wide.c_str()) == method->slot();
  }
  Expect("dispatch identifiers are the slots, 1 to 27", slots);
  std::wstring lower = L"lvsearch";
  LPOLESTR lower_names[] = {lower.data()};
  Expect("names without regard to letter case",
         component.object()->GetIDsOfNames(IID_NULL, lower_names, 1, 0, &id) == S_OK && id == 3);

  // The type library: the interface's 27 functions in slot order.
  ITypeInfo* info = nullptr;
  // The result starts as whether type information could be had, and is then replaced by the
  // outcome of the comparison.
  bool typelib = component.object()->GetTypeInfo(0, 0, &info) == S_OK && info != nullptr;
  if (typelib) {
    TYPEATTR* attributes = nullptr;
    info->GetTypeAttr(&attributes);
    int functions = attributes ? attributes->cFuncs : 0;
    if (attributes) info->ReleaseTypeAttr(attributes);
    // The type information may list more functions than the table, such as those inherited from
    // IDispatch, but not fewer. Null attributes count as no functions and fail here.
    bool in_order = functions >= static_cast<int>(lorvane::MethodTable().size());
    for (int i = 0; in_order && i < functions; ++i) {
      FUNCDESC* function = nullptr;
      if (info->GetFuncDesc(static_cast<UINT>(i), &function) != S_OK) { in_order = false; break; }
      BSTR function_name = nullptr;
      info->GetDocumentation(function->memid, &function_name, nullptr, nullptr, nullptr);
      // Functions whose identifier is outside the table are passed over. The others are matched by
      // identifier, so their position i in the type information doesn't count.
      if (function->memid >= 1 && static_cast<std::size_t>(function->memid) <= lorvane::MethodTable().size()) {
        const lorvane::MethodSpec& method = lorvane::MethodBySlot(function->memid);
        in_order = in_order && lorvane::Utf16ToUtf8(Units(function_name)) == method.name;
      }
      SysFreeString(function_name);
      info->ReleaseFuncDesc(function);
    }
    typelib = in_order;
    info->Release();
  }
  Expect("the type library gives the 27 methods by name and slot", typelib);
}

// The interface's table, as an early-bound client calls it.
void CheckTable(Component& component) {
  _clsLorvane* table = nullptr;
  // QueryInterface adds a reference of its own, released at the end of this function.
  const bool found = component.object()->QueryInterface(__uuidof(_clsLorvane), reinterpret_cast<void**>(&table)) == S_OK;
  Expect("the dual interface is there", found && table != nullptr);
  if (!found) return;
  BSTR test = nullptr;
  Expect("lvTEST through the table", table->lvTEST(&test) == S_OK && Units(test) == u"Welcome to lorvane 2.0.2!");
  SysFreeString(test);
  VARIANT text = Text(u"one two three"), find = Text(u" "), result;
  VariantInit(&result);
  // Each omitted parameter gets its own variable because defaults are written back. With a shared
  // one, a later parameter could see the default of an earlier one.
  VARIANT omitted[8];
  for (VARIANT& one : omitted) one = Missing();
  // The table takes plain VARIANT pointers, so no VT_BYREF wrapper is needed. The first space in
  // one two three is at position 4.
  const HRESULT searched = table->lvSEARCH(&text, &find, &omitted[0], &omitted[1], &omitted[2], &omitted[3], &omitted[4],
                                           &omitted[5], &omitted[6], &omitted[7], &result);
  const std::string position = Shown(result);
  Expect("lvSEARCH through the table", searched == S_OK && position == "4.000000", position);
  // omitted[0] is place 2, so omitted[7] is the not-found value at place 9 and omitted[1] the
  // return type at place 3.
  Expect("the table's variables take the defaults", Shown(omitted[7]) == "'#VALUE!'" && omitted[1].vt == VT_R8);
  VariantClear(&text);
  VariantClear(&find);
  VariantClear(&result);
  for (VARIANT& one : omitted) VariantClear(&one);
  BSTR lookup = Bstr(u"Smith");
  VARIANT range = OfType(VT_DISPATCH);
  // Two rows and one column. Smyth differs from Smith by one letter and is the expected match over
  // Jones.
  range.pdispVal = NewRangeObject(WorksheetValue::Range(lorvane::RangeValue::Make(
      2, 1, {lorvane::TextValue(u"Jones"), lorvane::TextValue(u"Smyth")})));
  VARIANT type = Missing(), index = Missing(), found_value;
  VariantInit(&found_value);
  const HRESULT looked_up = table->lvFUZZYLOOKUP(&lookup, &range, &type, &index, &found_value);
  const std::string best = Shown(found_value);
  Expect("lvFUZZYLOOKUP takes its find_text as a BSTR*", looked_up == S_OK && best == "'Smyth'", best);
  SysFreeString(lookup);
  VariantClear(&range);
  VariantClear(&found_value);
  // A failure status through the table, with the thread's error information.
  VARIANT null_value = OfType(VT_NULL);
  VARIANT reversed;
  VariantInit(&reversed);
  const HRESULT failed = table->lvREVERSE(&null_value, &reversed);
  IErrorInfo* error = nullptr;
  BSTR description = nullptr;
  // No EXCEPINFO exists on this path: the method returns 0x800A000D directly and its description
  // is left with the thread. GetErrorInfo takes it from there and clears it, so it must be read on
  // this thread before another call replaces it.
  if (GetErrorInfo(0, &error) == S_OK && error) {
    error->GetDescription(&description);
    error->Release();
  }
  Expect("a failure through the table: its status and error information",
         failed == static_cast<HRESULT>(0x800A000D) && SysStringLen(description) > 0);
  SysFreeString(description);
  table->Release();
}

}  // namespace

int main() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
  {
    // The enclosing block makes the caller release the component before CoUninitialize runs.
    auto caller = AutomationCaller::Create(std::wstring(lorvane::kProgId));
    if (!caller.ok()) {
      std::printf("FAIL the component cannot be created: %s\n", lorvane::Utf16ToUtf8(caller.failure().description).c_str());
      return 1;
    }
    Component component(caller->object());
    CheckTexts(component);
    CheckRefusals(component);
    CheckAccepted(component);
    CheckWrittenBack(component);
    CheckDispatchRules(component);
    CheckTable(component);
    Expect("the component still answers at the end", component.StillAnswers());
  }
  CoUninitialize();
  std::printf("%d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
