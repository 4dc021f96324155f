// lvFINDR, lvSEARCHR, lvREPLACER, lvMIDR and lvSUBSTITUTER through clsLorvane::Call, on
// the built-in host and on a second host implementation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/column_body.h"
#include "component/method_table.h"
#include "component/values/utf.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

// Texts and numbers have a shorthand of their own because the kind of an argument matters in the
// cases: a start_num is given both as N(2) and as T(u"2"), and a text to search both as T(u"abc")
// and as N(1231).
WorksheetValue T(std::u16string_view text) { return TextValue(text); }
WorksheetValue N(double number) { return WorksheetValue::Number(number); }
// Stands for an argument left out. It pads short argument lists, and it is also what the second
// host is expected to get for an omitted start_num or instance_num.
const WorksheetValue M = WorksheetValue::Missing();
// What these functions give when they cannot answer. It is the value of a call that succeeded, so
// the cases expect it as an ordinary result and not as a failed Outcome.
const WorksheetValue kValueText = ValueErrorText();

// Used for failure messages alone. The three kinds spelled out are those that the expected values
// here have; another kind shows up as the number of its enumerator.
std::string Show(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kText: return "'" + Utf16ToUtf8(value.text()) + "'";
    case ValueKind::kNumber: return std::to_string(value.number());
    case ValueKind::kMissing: return "Missing";
    default: return "kind " + std::to_string(static_cast<int>(value.kind()));
  }
}

// One call and the value it must give. Arguments left off the end of args count as Missing, so a
// case lists just those that matter to it.
struct Case {
  const char* what;
  const char* function;
  std::vector<WorksheetValue> args;
  WorksheetValue expected;
};

// Calls the function with the case's arguments padded with Missing; the call must
// succeed (every one of these functions has a trap) and give the expected value.
std::vector<WorksheetValue> CallCase(clsLorvane& lorvane, const Case& c) {
  SCOPED_TRACE(std::string(c.function) + ": " + c.what);
  std::vector<WorksheetValue> args = c.args;
  // FindMethod's result is used unchecked, so c.function must name an existing method. The resize
  // also cuts: a list longer than the method's parameters loses its tail, which the host failure
  // test relies on.
  args.resize(FindMethod(c.function)->params.size(), M);
  // Call gets the local copy, which it may write to. That copy is returned, so a test can look at
  // what the call left in the arguments.
  Outcome<WorksheetValue> result = lorvane.Call(c.function, args);
  if (!result.ok()) {
    ADD_FAILURE() << "the call failed: " << Utf16ToUtf8(result.failure().description);
    // Even after a failed call the list has one entry for each parameter, so a caller that indexes
    // the returned arguments stays within bounds.
    return args;
  }
  EXPECT_EQ(*result, c.expected) << "gave " << Show(*result) << ", expected " << Show(c.expected);
  return args;
}

// GoogleTest builds the fixture anew for each test, so each test has its own instance, while the
// cases within one RunAll share it and run in the order listed.
class RightToLeftFunctions : public ::testing::Test {
 protected:
  void RunAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) CallCase(*lorvane_, c);
  }
  std::unique_ptr<clsLorvane> lorvane_ = std::move(CreateInstance().value());
};

// Positions count from the right and name the last character of an occurrence. For "bc" in
// "abcabc", "cb" is looked for in "cbacba": it stands at 1 and 4, so start_num 2 gives 4,
// start_num 4 still gives 4, and 5 finds nothing.
TEST_F(RightToLeftFunctions, FindR) {
  const WorksheetValue two_cells = WorksheetValue::Range(RangeValue::Make(2, 1, {T(u"a"), T(u"b")}));
  RunAll({
      {"the last 'b' is second from the right", "lvFINDR", {T(u"b"), T(u"abcabc")}, N(2)},
      {"'bc' ends at the last character", "lvFINDR", {T(u"bc"), T(u"abcabc")}, N(1)},
      {"start_num 2 skips the last 'bc'", "lvFINDR", {T(u"bc"), T(u"abcabc"), N(2)}, N(4)},
      {"start_num on the last character of an occurrence", "lvFINDR", {T(u"bc"), T(u"abcabc"), N(4)}, N(4)},
      {"start_num past every occurrence", "lvFINDR", {T(u"bc"), T(u"abcabc"), N(5)}, kValueText},
      {"case counts", "lvFINDR", {T(u"B"), T(u"abc")}, kValueText},
      {"no wildcards", "lvFINDR", {T(u"?"), T(u"a?b")}, N(2)},
      {"not found is the text #VALUE!", "lvFINDR", {T(u"x"), T(u"abc")}, kValueText},
      {"start_num beyond the text", "lvFINDR", {T(u"a"), T(u"abc"), N(4)}, kValueText},
      {"start_num 0", "lvFINDR", {T(u"a"), T(u"abc"), N(0)}, kValueText},
      {"start_num as text, as the host reads it", "lvFINDR", {T(u"bc"), T(u"abcabc"), T(u"2")}, N(4)},
      {"start_num 2.9 as the host truncates it", "lvFINDR", {T(u"bc"), T(u"abcabc"), N(2.9)}, N(4)},
      {"start_num not a number", "lvFINDR", {T(u"a"), T(u"abc"), T(u"two")}, kValueText},
      {"a number is searched in its number text", "lvFINDR", {T(u"2"), N(1231)}, N(3)},
      {"a number as find text", "lvFINDR", {N(12), N(1212)}, N(1)},
      {"an error value", "lvFINDR", {WorksheetValue::Error(host_errors::kNA), T(u"abc")}, kValueText},
      {"several cells", "lvFINDR", {T(u"a"), two_cells}, kValueText},
      {"a missing within_text", "lvFINDR", {T(u"a")}, kValueText},
  });
}

// Wildcards are matched on the reversed texts, which decides where "*" begins. "a*c" in "acxx"
// becomes "c*a" in "xxca" and matches at 3; in "xacyyac" it becomes "c*a" in "cayycax" and matches
// at 1.
TEST_F(RightToLeftFunctions, SearchR) {
  RunAll({
      {"case ignored", "lvSEARCHR", {T(u"B"), T(u"abc")}, N(2)},
      {"case ignored in a longer text", "lvSEARCHR", {T(u"ABC"), T(u"xabcabc")}, N(1)},
      {"? matches at the right end", "lvSEARCHR", {T(u"a?c"), T(u"abcaxc")}, N(1)},
      {"? with start_num", "lvSEARCHR", {T(u"a?c"), T(u"abcaxc"), N(2)}, N(4)},
      {"* reads right to left", "lvSEARCHR", {T(u"a*c"), T(u"acxx")}, N(3)},
      {"* with the rightmost match", "lvSEARCHR", {T(u"a*c"), T(u"xacyyac")}, N(1)},
      {"a number as text", "lvSEARCHR", {T(u"3?"), N(12345)}, N(2)},
      {"start_num beyond the text", "lvSEARCHR", {T(u"a"), T(u"abc"), N(9)}, kValueText},
      {"not found", "lvSEARCHR", {T(u"x?"), T(u"abc")}, kValueText},
  });
}

// The escapes, and what find_text holds after the call.
TEST_F(RightToLeftFunctions, SearchREscapesAreReadRightToLeft) {
  struct EscapeCase {
    const char* what;
    std::u16string find, within;
    WorksheetValue expected;
    // The find_text argument as the call leaves it: each escape turned around so that the reversal
    // puts "~" back in front of its character. "~?" becomes "?~", which reversed reads "~?" again;
    // left as it was, it would reverse to "?~" and the "?" would turn into a wildcard.
    std::u16string written_back;
  };
  // A "~" with nothing after it is doubled, so it stays literal once reversed. "?~" becomes "?~~"
  // and reverses to "~~?", a literal "~" and then one character of any kind; in "ba~x", the
  // reversal of "x~ab", that matches at 3.
  const EscapeCase cases[] = {
      {"~? finds the last literal ?", u"~?", u"a?b?c", N(2), u"?~"},
      {"~? is no wildcard", u"~?", u"abc", kValueText, u"?~"},
      {"~* finds the last literal *", u"~*", u"a*b*c", N(2), u"*~"},
      {"~* is no wildcard", u"~*", u"abc", kValueText, u"*~"},
      {"a literal * after a letter", u"a~*", u"a*xa*", N(1), u"a*~"},
      {"~~ is a literal ~", u"~~", u"a~b~c", N(2), u"~~"},
      {"~~ then a wildcard", u"~~?", u"x~ab", N(2), u"~~?"},
      {"~ before a letter", u"~a", u"bab", N(2), u"a~"},
      {"a ~ at the end stays a literal ~", u"?~", u"x~ab", N(3), u"?~~"},
      {"escapes among wildcards", u"a~?*c", u"a?bc a?c x", N(3), u"a?~*c"},
      {"no escape, nothing rewritten", u"a?c", u"abc", N(1), u"a?c"},
  };
  for (const EscapeCase& c : cases) {
    const std::vector<WorksheetValue> args = CallCase(*lorvane_, {c.what, "lvSEARCHR", {T(c.find), T(c.within)}, c.expected});
    SCOPED_TRACE(c.what);
    // The argument holds the rewritten text before its reversal, not the reversed text that is
    // searched for: "a~*" comes back as "a*~", not as "~*a".
    EXPECT_EQ(args[0], T(c.written_back));
    EXPECT_TRUE(args[2].is_missing()) << "start_num gets no default";
  }
  // A number as find_text comes back as its text.
  EXPECT_EQ(CallCase(*lorvane_, {"a number as find text", "lvSEARCHR", {N(12), N(1212)}, N(1)})[0], T(u"12"));
}

// The stretch starts at start_num from the right and runs leftwards. For "abcdef", 2 and 3, the
// reversed "fedcba" loses "edc" and takes "YX", giving "fYXba", which reads "abXYf" when turned
// back. Reversing new_text as well is what keeps it in reading order.
TEST_F(RightToLeftFunctions, ReplaceR) {
  RunAll({
      {"three characters by two", "lvREPLACER", {T(u"abcdef"), N(2), N(3), T(u"XY")}, T(u"abXYf")},
      {"start beyond the text puts new_text in front", "lvREPLACER", {T(u"abc"), N(5), N(1), T(u"X")}, T(u"Xabc")},
      {"num_chars 0 inserts right of start_num", "lvREPLACER", {T(u"abc"), N(2), N(0), T(u"XY")}, T(u"abXYc")},
      {"num_chars 0 at the last character", "lvREPLACER", {T(u"abc"), N(1), N(0), T(u"X")}, T(u"abcX")},
      {"the stretch stops at the first character", "lvREPLACER", {T(u"abc"), N(2), N(5), T(u"X")}, T(u"Xc")},
      {"a multi-character replacement in reading order", "lvREPLACER", {T(u"abcdef"), N(1), N(1), T(u"XYZ")},
       T(u"abcdeXYZ")},
      {"numbers as text", "lvREPLACER", {T(u"abcdef"), T(u"2"), T(u"3"), T(u"XY")}, T(u"abXYf")},
      {"a number as old_text", "lvREPLACER", {N(12345), N(2), N(2), T(u"-")}, T(u"12-5")},
      {"start_num 0", "lvREPLACER", {T(u"abc"), N(0), N(1), T(u"X")}, kValueText},
      {"negative num_chars", "lvREPLACER", {T(u"abc"), N(1), N(-1), T(u"X")}, kValueText},
      {"num_chars not a number", "lvREPLACER", {T(u"abc"), N(1), T(u"one"), T(u"X")}, kValueText},
  });
}

// Fractions go to the nearest whole number, and halves to the even one: 2.5 counts as 2 and 3.5 as
// 4, unlike lvFINDR, which truncates 2.9 to 2. A start beyond the text gives an empty text,
// whereas 0 or a negative count gives the #VALUE! text.
TEST_F(RightToLeftFunctions, MidR) {
  RunAll({
      {"from 2 for 3", "lvMIDR", {T(u"abcdef"), N(2), N(3)}, T(u"cde")},
      {"from 1 for 2", "lvMIDR", {T(u"abcdef"), N(1), N(2)}, T(u"ef")},
      {"from 5 for 10", "lvMIDR", {T(u"abcdef"), N(5), N(10)}, T(u"ab")},
      {"from 7 for 1", "lvMIDR", {T(u"abcdef"), N(7), N(1)}, T(u"")},
      {"2.5 counts from 2", "lvMIDR", {T(u"abcdef"), N(2.5), N(1)}, T(u"e")},
      {"3.5 counts from 4", "lvMIDR", {T(u"abcdef"), N(3.5), N(1)}, T(u"c")},
      {"start_num 0", "lvMIDR", {T(u"abcdef"), N(0), N(1)}, kValueText},
      {"negative num_chars", "lvMIDR", {T(u"abcdef"), N(1), N(-1)}, kValueText},
      {"start_num as text", "lvMIDR", {T(u"abcdef"), T(u"2"), T(u"3")}, T(u"cde")},
      {"start_num not a number", "lvMIDR", {T(u"abcdef"), T(u"x"), N(1)}, kValueText},
      {"a missing num_chars takes the rest", "lvMIDR", {T(u"abcdef"), N(2)}, T(u"abcde")},
      {"a number is cut from its number text", "lvMIDR", {N(125), N(1), N(2)}, T(u"25")},
  });
}

// Occurrences are taken from the right without overlapping, so "aa" in "aaa" uses up the last two
// characters and leaves the first: "aX". Instances count the same way: instance 2 of "bc" in
// "abcabc" is the left one. An instance beyond the last leaves the text unchanged, but instance 0
// gives the #VALUE! text.
TEST_F(RightToLeftFunctions, SubstituteR) {
  RunAll({
      {"every occurrence", "lvSUBSTITUTER", {T(u"a-b-c"), T(u"-"), T(u"+")}, T(u"a+b+c")},
      {"instance 1 is the rightmost", "lvSUBSTITUTER", {T(u"a-b-c"), T(u"-"), T(u"+"), N(1)}, T(u"a-b+c")},
      {"'aaa' with 'aa': the right one wins", "lvSUBSTITUTER", {T(u"aaa"), T(u"aa"), T(u"X")}, T(u"aX")},
      {"multi-character texts in reading order", "lvSUBSTITUTER", {T(u"abab"), T(u"ab"), T(u"xy"), N(1)},
       T(u"abxy")},
      {"a longer replacement", "lvSUBSTITUTER", {T(u"abcabc"), T(u"bc"), T(u"XYZ"), N(2)}, T(u"aXYZabc")},
      {"case counts", "lvSUBSTITUTER", {T(u"aAa"), T(u"a"), T(u"x")}, T(u"xAx")},
      {"an instance that is not there", "lvSUBSTITUTER", {T(u"a-b"), T(u"-"), T(u"+"), N(5)}, T(u"a-b")},
      {"instance as text", "lvSUBSTITUTER", {T(u"a-b-c"), T(u"-"), T(u"+"), T(u"2")}, T(u"a+b-c")},
      {"instance 0", "lvSUBSTITUTER", {T(u"a-b-c"), T(u"-"), T(u"+"), N(0)}, kValueText},
      {"a number as text", "lvSUBSTITUTER", {N(1231), T(u"1"), T(u"x"), N(1)}, T(u"123x")},
      {"an error value", "lvSUBSTITUTER", {T(u"abc"), WorksheetValue::Error(host_errors::kRef), T(u"x")},
       kValueText},
  });
}

// A second host: it records what it is given and answers what the test tells it.
struct HostLog {
  // One entry for each host call, in order: the name of the host function as a text, then its
  // arguments as received.
  std::vector<std::vector<WorksheetValue>> calls;
  // Given to every call until a test sets another one. As an Outcome it can also hold a failure,
  // which is how a failing host is played.
  Outcome<WorksheetValue> answer = WorksheetValue::Number(42);
};

// It computes nothing, so a result that matches the scripted answer can't come from a calculation
// made without the host. The log is shared with the test because the host itself is handed over to
// the instance.
class ScriptedHost final : public platform::SpreadsheetHost {
 public:
  explicit ScriptedHost(std::shared_ptr<HostLog> log) : log_(std::move(log)) {}
  Outcome<WorksheetValue> Find(const WorksheetValue& a, const WorksheetValue& b, const WorksheetValue& c) override {
    return Answer({T(u"Find"), a, b, c});
  }
  Outcome<WorksheetValue> Search(const WorksheetValue& a, const WorksheetValue& b, const WorksheetValue& c) override {
    return Answer({T(u"Search"), a, b, c});
  }
  Outcome<WorksheetValue> Replace(const WorksheetValue& a, const WorksheetValue& b, const WorksheetValue& c,
                                  const WorksheetValue& d) override {
    return Answer({T(u"Replace"), a, b, c, d});
  }
  Outcome<WorksheetValue> Substitute(const WorksheetValue& a, const WorksheetValue& b, const WorksheetValue& c,
                                     const WorksheetValue& d) override {
    return Answer({T(u"Substitute"), a, b, c, d});
  }

 private:
  Outcome<WorksheetValue> Answer(std::vector<WorksheetValue> call) {
    // Recorded before the answer is given, so a call answered with a failure is logged too.
    log_->calls.push_back(std::move(call));
    return log_->answer;
  }
  std::shared_ptr<HostLog> log_;
};

class WithSecondHost : public ::testing::Test {
 protected:
  WithSecondHost() {
    // The factory must be registered before CreateInstance gets the registry. The lambda keeps its
    // own shared pointer to the log, so hosts it makes write to the log the test reads.
    registry_.RegisterFactory("Excel.Application", [log = log_]() -> Outcome<std::unique_ptr<platform::SpreadsheetHost>> {
      return std::unique_ptr<platform::SpreadsheetHost>(std::make_unique<ScriptedHost>(log));
    });
    lorvane_ = std::move(CreateInstance(registry_).value());
  }
  // Declared first, so it exists before the constructor body copies it into the factory. Members
  // are destroyed in reverse order, so the instance goes before the registry it was created with.
  std::shared_ptr<HostLog> log_ = std::make_shared<HostLog>();
  platform::HostRegistry registry_;
  std::unique_ptr<clsLorvane> lorvane_;
};

TEST_F(WithSecondHost, FunctionsCallTheInstancesHostWithReversedTexts) {
  const WorksheetValue odd_start = T(u"2.9");  // handed over as given, not converted
  // The call as a user makes it, the log entry it must leave, and what the host replies.
  // call.expected is the reply after the function has worked on it.
  struct HostCase {
    Case call;
    std::vector<WorksheetValue> host_got;
    WorksheetValue host_answer;
  };
  // Numbers come back as the host gave them, while texts are turned around: the reply "olleh" must
  // reach the caller as "hello". For SEARCHR, "a~*" is first rewritten to "a*~" and then reversed,
  // so the host gets "~*a" with its escape intact.
  const HostCase cases[] = {
      {{"FINDR", "lvFINDR", {T(u"ab"), T(u"xyz"), odd_start}, N(7)}, {T(u"Find"), T(u"ba"), T(u"zyx"), odd_start}, N(7)},
      {{"FINDR without start_num", "lvFINDR", {T(u"ab"), N(12)}, N(7)}, {T(u"Find"), T(u"ba"), T(u"21"), M}, N(7)},
      {{"SEARCHR", "lvSEARCHR", {T(u"a~*"), T(u"xyz")}, N(3)}, {T(u"Search"), T(u"~*a"), T(u"zyx"), M}, N(3)},
      {{"REPLACER", "lvREPLACER", {T(u"abc"), odd_start, N(1), T(u"XY")}, T(u"hello")},
       {T(u"Replace"), T(u"cba"), odd_start, N(1), T(u"YX")}, T(u"olleh")},
      {{"SUBSTITUTER", "lvSUBSTITUTER", {T(u"abc"), T(u"bc"), T(u"XY"), odd_start}, T(u"hello")},
       {T(u"Substitute"), T(u"cba"), T(u"cb"), T(u"YX"), odd_start}, T(u"olleh")},
      {{"SUBSTITUTER without instance_num", "lvSUBSTITUTER", {T(u"abc"), T(u"b"), T(u"X")}, T(u"hello")},
       {T(u"Substitute"), T(u"cba"), T(u"b"), T(u"X"), M}, T(u"olleh")},
  };
  for (const HostCase& c : cases) {
    // The instance and its log serve all the cases, so earlier calls must go before the count of
    // exactly one is checked.
    log_->calls.clear();
    log_->answer = c.host_answer;
    CallCase(*lorvane_, c.call);
    SCOPED_TRACE(c.call.what);
    ASSERT_EQ(log_->calls.size(), 1u);
    EXPECT_EQ(log_->calls[0], c.host_got);
  }
}

TEST_F(WithSecondHost, AFailingHostCallGivesTheTextValueError) {
  // The failure carries the #N/A error, yet the functions must give the #VALUE! text: the host's
  // own error code does not come through.
  log_->answer = MakeFailure(FailureCode::kHostError, u"no", host_errors::kNA);
  // One argument list serves all four functions. lvFINDR and lvSEARCHR take three parameters, so
  // CallCase drops the last text for them.
  for (const char* function : {"lvFINDR", "lvSEARCHR", "lvREPLACER", "lvSUBSTITUTER"})
    CallCase(*lorvane_, {"host error", function, {T(u"a"), N(1), N(1), T(u"b")}, kValueText});
}

// The result alone would not show whether the host was asked, since the scripted answer is simply
// ignored if it was; the empty log does.
TEST_F(WithSecondHost, MidRDoesNotCallTheHost) {
  CallCase(*lorvane_, {"MIDR", "lvMIDR", {T(u"abcdef"), N(2), N(3)}, T(u"cde")});
  EXPECT_TRUE(log_->calls.empty());
}

// The column bodies, a text taken from the row too, ask a host other than the built-in
// one with the texts reversed, as the general way does.
TEST_F(WithSecondHost, ColumnBodiesCallTheHostWithReversedTexts) {
  // Each row fixes all arguments but the cell, then replaces one text through Rebind. The replaced
  // "q" or "s" must not show up in host_got. In the lvSEARCHR row the new text holds an escape, so
  // Rebind has to lead to the same rewriting as a first preparation: "a~*" arrives as "~*a".
  const struct {
    const char* function;
    std::vector<WorksheetValue> fixed;  // the cell's place Missing
    std::size_t cell, rebound;          // the cell's parameter; a text parameter given the row's text
    std::u16string row_text;
    std::vector<WorksheetValue> host_got;  // for the cell "xyz"
  } cases[] = {
      {"lvFINDR", {T(u"q"), M, M}, 1, 0, u"ab", {T(u"Find"), T(u"ba"), T(u"zyx"), M}},
      {"lvSEARCHR", {T(u"q"), M, N(2)}, 1, 0, u"a~*", {T(u"Search"), T(u"~*a"), T(u"zyx"), N(2)}},
      {"lvREPLACER", {M, N(1), N(1), T(u"q")}, 0, 3, u"ab", {T(u"Replace"), T(u"zyx"), N(1), N(1), T(u"ba")}},
      {"lvSUBSTITUTER", {M, T(u"qr"), T(u"s"), M}, 0, 2, u"ab", {T(u"Substitute"), T(u"zyx"), T(u"rq"), T(u"ba"), M}},
  };
  // One text reply does for all four, the two position functions included, because the loop checks
  // what the host was sent and that the call succeeded, not the value returned.
  log_->answer = T(u"hello");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const MethodSpec& method = *FindMethod(c.function);
    // The body is prepared without an instance; the host comes in with CallColumn, which runs on
    // lorvane_. So the same prepared body has to work with whatever host that instance has.
    const std::unique_ptr<ColumnBody> body = method.prepare_column(c.fixed, c.cell);
    ASSERT_TRUE(body);
    // The row's text comes as a one-cell range, while host_got expects a plain reversed text, so
    // the cell has to be unwrapped on the way.
    ASSERT_TRUE(body->Rebind(c.rebound, WorksheetValue::Range(RangeValue::SingleCell(T(c.row_text)))));
    // Cleared after Rebind, so that the single call counted below belongs to CallColumn.
    log_->calls.clear();
    ASSERT_TRUE(lorvane_->CallColumn(method, *body, T(u"xyz")).ok());
    ASSERT_EQ(log_->calls.size(), 1u);
    EXPECT_EQ(log_->calls[0], c.host_got);
  }
}

}  // namespace
}  // namespace lorvane
