#include "ui/function_registration.h"

#include <gtest/gtest.h>

#include <array>

#include "component/cls_lorvane.h"
#include "component/registration_table.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "hosting/instance.h"
#include "platform/builtin_running_host.h"
#include "scripted_running_host.h"

namespace lorvane {
namespace {

using testing::FailureNumbered;
using testing::OnFreshThread;
using testing::RegistrationBench;

struct ExpectedRow {
  const char16_t* macro_reference;
  std::u16string description;
};

const std::array<ExpectedRow, 23>& ExpectedRows() {
  static const std::array<ExpectedRow, 23> rows = {{
      {u"'lorvane.xla'!lvSEARCH", u"Extremely versatile and flexible text search."},
      {u"'lorvane.xla'!lvREPLACE", u"Extremely versatile and flexible text replacement."},
      {u"'lorvane.xla'!lvCOUNTINCELL",
       u"Counts the occurrences of a given string in a worksheet cell, or within in any text string, allowing "
       u"versatile and flexible criteria."},
      {u"'lorvane.xla'!lvGETWORD",
       u"Returns the nth word in a string, with allowing versatile and flexible criteria for word separators."},
      {u"'lorvane.xla'!lvEXCLUDE", u"Excludes undesired characters from text."},
      {u"'lorvane.xla'!lvEXCLUDENOTNUM", u"Excludes non-numeric and other undesired characters and/or digits from text."},
      {u"'lorvane.xla'!lvEXTRACT", u"Retrieves desired characters from text."},
      {u"'lorvane.xla'!lvEXTRACTNUM", u"Retrieves numeric and other desired characters from text."},
      {u"'lorvane.xla'!lvREVERSE", u"Reverses the characters in text right to left."},
      {u"'lorvane.xla'!lvFINDR", u"Same as Excel's built-in FIND function, but searches from right to left."},
      {u"'lorvane.xla'!lvMIDR", u"Same as Excel's built-in MID function, but searches from right to left."},
      {u"'lorvane.xla'!lvREPLACER", u"Same as Excel's built-in REPLACE function, but searches from right to left."},
      {u"'lorvane.xla'!lvSEARCHR", u"Same as Excel's built-in SEARCH function, but searches from right to left."},
      {u"'lorvane.xla'!lvSUBSTITUTER",
       u"Same as Excel's built-in SUBSTITUTE function, but searches from right to left."},
      {u"'lorvane.xla'!lvFUZZYCOMPARE",
       u"Compares two text strings. Returns the string they have in common, or a fuzzy comparison score."},
      {u"'lorvane.xla'!lvISFUZZYMATCH",
       u"Compares two text strings and determines whether they are alike enough to meet a minimum fuzzy match "
       u"score."},
      {u"'lorvane.xla'!lvFUZZYLOOKUP", u"Finds which items in a list most closely resemble a target item."},
      {u"'lorvane.xla'!lvFORMULA", u"Returns the formula of a cell, as text."},
      {u"'lorvane.xla'!lvST", u"Returns the English ordinal indicator of a cardinal number."},
      {u"'lorvane.xla'!lvCONCATULA",
       u"Evaluates a concatenated formula, or any other all-text formula in which the operator is text."},
      {u"'lorvane.xla'!lvTEST", u"Determines whether lorvane is working properly."},
      {u"'lorvane.xla'!lvVERSION", u"Returns the version number of lorvane."},
      {u"'lorvane.xla'!More_Information",
       u"For more information on lorvane worksheet functions, go to the Tools menu and choose 'lorvane' | "
       u"'lorvane Help and Function Reference'. Or, browse to " +
           Utf8ToUtf16(kWebAddress) + u" and click on 'Function Reference'."},
  }};
  return rows;
}

// The tick times of a host that stays unreachable, from a fresh retry count: every
// 0.5 s up to the 20th retry, then every 5 s up to the 42nd, about 120 s in all.
std::vector<int64_t> UnreachableTickTimes() {
  std::vector<int64_t> times;
  for (int tick = 1; tick <= 20; ++tick) times.push_back(500 * tick);
  for (int tick = 21; tick <= 42; ++tick) times.push_back(10000 + 5000 * (tick - 20));
  return times;
}

void ExpectAllRowsRegistered(const std::vector<std::vector<WorksheetValue>>& calls) {
  ASSERT_EQ(calls.size(), ExpectedRows().size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const std::vector<WorksheetValue>& arguments = calls[i];
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[0], TextValue(ExpectedRows()[i].macro_reference));
    EXPECT_EQ(arguments[1], TextValue(ExpectedRows()[i].description));
    for (std::size_t omitted = 2; omitted <= 5; ++omitted) EXPECT_TRUE(arguments[omitted].is_missing());
    EXPECT_EQ(arguments[6], TextValue(u"lorvane"));
  }
}

TEST(RegistrationTable, HoldsTheTwentyThreeRowsInOrder) {
  std::vector<RegistrationRow> rows = RegistrationTable();
  ASSERT_EQ(rows.size(), ExpectedRows().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].row, static_cast<int>(i) + 1);
    EXPECT_EQ(MacroReference(rows[i]), ExpectedRows()[i].macro_reference);
  }
}

TEST(Registration, FirstTickRegistersEveryRowOnceAndStops) {
  OnFreshThread([] {
    RegistrationBench bench;
    bench.host->add_ins = {{u"other.xla", true}, {u"lorvane.xla", true}, {u"late.xla", false}};
    ASSERT_TRUE(CreateInstance(bench.Hosts()).ok());
    bench.Advance(400);
    EXPECT_TRUE(bench.attach_times_ms.empty());
    bench.Advance(100);
    EXPECT_EQ(bench.attach_times_ms, std::vector<int64_t>{500});

    ExpectAllRowsRegistered(bench.host->macro_options);
    std::vector<std::string> expected = {"DisplayAlerts=0", "ScreenUpdating=0", "AddIns"};
    expected.insert(expected.end(), 23, "MacroOptions");
    expected.insert(expected.end(), {"DisplayAlerts=1", "ScreenUpdating=1"});
    EXPECT_EQ(bench.host->calls, expected);

    EXPECT_FALSE(ui::GraphicsForm::ForThisThread().timer1().enabled());
    bench.Advance(60000);
    EXPECT_EQ(bench.attach_times_ms.size(), 1u);
  });
}

TEST(Registration, AddInNotInstalledUnderItsExactNameRegistersNothing) {
  const struct {
    const char* what;
    std::vector<platform::AddInInfo> add_ins;
  } cases[] = {
      {"loaded, not installed", {{u"lorvane.xla", false}}},
      {"upper case", {{u"LORVANE.XLA", true}}},
      {"capitalised", {{u"Lorvane.xla", true}, {u"other.xla", true}}},
      {"no add-ins", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnFreshThread([&] {
      RegistrationBench bench;
      bench.host->add_ins = c.add_ins;
      ui::ArmRegistrationTimer(bench.Hosts());
      bench.Advance(10000);
      EXPECT_EQ(bench.attach_times_ms.size(), 1u);
      EXPECT_TRUE(bench.host->macro_options.empty());
      EXPECT_EQ(bench.host->calls, (std::vector<std::string>{"DisplayAlerts=0", "ScreenUpdating=0", "AddIns",
                                                             "DisplayAlerts=1", "ScreenUpdating=1"}));
      EXPECT_FALSE(ui::GraphicsForm::ForThisThread().timer1().enabled());
    });
  }
}

TEST(Registration, UnreachableHostRetriesFastThenSlowlyAndGivesUpAtTheFortySecond) {
  for (int32_t number : {429, 50290, 40040}) {
    SCOPED_TRACE(number);
    OnFreshThread([&] {
      RegistrationBench bench;
      bench.attach = [number] { return Outcome<std::shared_ptr<platform::RunningHost>>(FailureNumbered(number)); };
      ui::ArmRegistrationTimer(bench.Hosts());
      bench.Advance(200000);
      EXPECT_EQ(bench.attach_times_ms, UnreachableTickTimes());
      EXPECT_EQ(ui::GraphicsForm::ForThisThread().retry_count(), 42);
      EXPECT_FALSE(ui::GraphicsForm::ForThisThread().timer1().enabled());
      EXPECT_TRUE(bench.host->calls.empty());  // nothing switched off, nothing switched on
    });
  }
}

TEST(Registration, NoRunningHostRegisteredAtAllIsRetried) {
  OnFreshThread([] {
    platform::HostRegistry hosts;  // no running host under any name
    ui::ArmRegistrationTimer(hosts);
    EXPECT_EQ(ui::RunTicksUntilStopped(ui::GraphicsForm::ForThisThread().timer1(), 1000), 42);
    EXPECT_EQ(ui::GraphicsForm::ForThisThread().retry_count(), 42);
  });
}

TEST(Registration, BusyHostKeepsItsSettingsOffWhileRetryingAndGetsThemBackAtTheEnd) {
  OnFreshThread([] {
    RegistrationBench bench;
    bench.host->fail_add_ins = [] { return std::optional<Failure>(FailureNumbered(50290)); };
    ui::ArmRegistrationTimer(bench.Hosts());
    bench.Advance(5000);
    EXPECT_EQ(bench.attach_times_ms.size(), 10u);
    EXPECT_FALSE(bench.host->display_alerts);
    EXPECT_FALSE(bench.host->screen_updating);
    bench.Advance(200000);
    EXPECT_EQ(bench.attach_times_ms, UnreachableTickTimes());
    EXPECT_TRUE(bench.host->display_alerts);
    EXPECT_TRUE(bench.host->screen_updating);
    EXPECT_TRUE(bench.host->macro_options.empty());
  });
}

TEST(Registration, OtherFailureStopsAtOnceWithTheSettingsBackOn) {
  OnFreshThread([] {
    RegistrationBench bench;
    bench.host->fail_add_ins = [] { return std::optional<Failure>(TypeMismatch()); };
    ui::ArmRegistrationTimer(bench.Hosts());
    bench.Advance(30000);
    EXPECT_EQ(bench.attach_times_ms.size(), 1u);
    EXPECT_EQ(ui::GraphicsForm::ForThisThread().retry_count(), 0);
    EXPECT_FALSE(ui::GraphicsForm::ForThisThread().timer1().enabled());
    EXPECT_TRUE(bench.host->display_alerts);
    EXPECT_TRUE(bench.host->screen_updating);
  });
}

TEST(Registration, RetryCountIsNeverResetSoLaterInstancesGetFewerRetries) {
  OnFreshThread([] {
    RegistrationBench bench;
    bench.attach = [] { return Outcome<std::shared_ptr<platform::RunningHost>>(FailureNumbered(429)); };
    platform::HostRegistry hosts = bench.Hosts();
    ASSERT_TRUE(CreateInstance(hosts).ok());
    bench.Advance(5000);
    ASSERT_EQ(bench.attach_times_ms.size(), 10u);

    // A second instance: ten more fast retries up to the 20th, then slow ones to the 42nd.
    bench.attach_times_ms.clear();
    const int64_t armed_at = bench.now_ms;
    ASSERT_TRUE(CreateInstance(hosts).ok());
    bench.Advance(200000);
    ASSERT_EQ(bench.attach_times_ms.size(), 32u);
    EXPECT_EQ(bench.attach_times_ms[9] - armed_at, 5000);
    EXPECT_EQ(bench.attach_times_ms[10] - bench.attach_times_ms[9], 5000);
    EXPECT_EQ(ui::GraphicsForm::ForThisThread().retry_count(), 42);

    // Once the count has reached 42, one retryable failure ends the work.
    bench.attach_times_ms.clear();
    ASSERT_TRUE(CreateInstance(hosts).ok());
    bench.Advance(200000);
    EXPECT_EQ(bench.attach_times_ms.size(), 1u);
  });
}

TEST(Registration, SecondInstanceRegistersAgain) {
  OnFreshThread([] {
    RegistrationBench bench;
    platform::HostRegistry hosts = bench.Hosts();
    ASSERT_TRUE(CreateInstance(hosts).ok());
    bench.Advance(1000);
    ASSERT_EQ(bench.host->macro_options.size(), 23u);
    auto second = CreateInstance(hosts);
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(ui::GraphicsForm::ForThisThread().timer1().enabled());
    bench.Advance(500);
    EXPECT_EQ(bench.attach_times_ms, (std::vector<int64_t>{500, 1500}));
    EXPECT_EQ(bench.host->macro_options.size(), 46u);
  });
}

TEST(Registration, FailingRowsAreSkippedAndTheRestRegistered) {
  OnFreshThread([] {
    RegistrationBench bench;
    bench.host->fail_macro_options = [](int call) -> std::optional<Failure> {
      if (call == 0) return FailureNumbered(50290);  // retryable or not, a row is only skipped
      if (call == 4) return TypeMismatch();
      return std::nullopt;
    };
    ui::ArmRegistrationTimer(bench.Hosts());
    bench.Advance(10000);
    EXPECT_EQ(bench.attach_times_ms.size(), 1u);
    ExpectAllRowsRegistered(bench.host->macro_options);
    EXPECT_TRUE(bench.host->display_alerts);
    EXPECT_TRUE(bench.host->screen_updating);
    EXPECT_EQ(ui::GraphicsForm::ForThisThread().retry_count(), 0);
    EXPECT_FALSE(ui::GraphicsForm::ForThisThread().timer1().enabled());
  });
}

TEST(Registration, BuiltinHostRecordsTheDescriptionsUnderTheCategory) {
  OnFreshThread([] {
    ASSERT_TRUE(CreateInstance().ok());
    EXPECT_EQ(ui::RunTicksUntilStopped(ui::GraphicsForm::ForThisThread().timer1(), 100), 1);
    std::vector<platform::RegisteredFunction> registered = platform::BuiltinRunningHost::Instance()->Registrations();
    ASSERT_EQ(registered.size(), 23u);
    for (std::size_t i = 0; i < registered.size(); ++i) {
      EXPECT_EQ(registered[i].macro_reference, ExpectedRows()[i].macro_reference);
      EXPECT_EQ(registered[i].description, ExpectedRows()[i].description);
      EXPECT_EQ(registered[i].category, u"lorvane");
    }
    EXPECT_TRUE(platform::BuiltinRunningHost::Instance()->display_alerts());
    EXPECT_TRUE(platform::BuiltinRunningHost::Instance()->screen_updating());
  });
}

}  // namespace
}  // namespace lorvane
