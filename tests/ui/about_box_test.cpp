#include "ui/about_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

struct FakeView final : ui::AboutFormView {
  int* shows;
  int* closes;
  Status show_result = Ok();
  FakeView(int* s, int* c) : shows(s), closes(c) {}
  Status Show() override {
    ++*shows;
    return show_result;
  }
  void Close() override { ++*closes; }
};

// A toolkit that records the forms it makes and lets the test click on the last one.
struct FakeToolkit final : ui::WindowToolkit {
  std::vector<ui::AboutFormContent> made;
  ui::AboutFormEvents* events = nullptr;
  int shows = 0;
  int closes = 0;
  bool refuse_to_show = false;
  Outcome<std::unique_ptr<ui::AboutFormView>> CreateAboutForm(const ui::AboutFormContent& content,
                                                              ui::AboutFormEvents& form_events) override {
    made.push_back(content);
    events = &form_events;
    auto view = std::make_unique<FakeView>(&shows, &closes);
    if (refuse_to_show) view->show_result = MakeFailure(FailureCode::kNoWindowToolkit, u"no display");
    return std::unique_ptr<ui::AboutFormView>(std::move(view));
  }
};

struct RecordingOpener final : ui::WebAddressOpener {
  std::vector<std::string>* opened;
  explicit RecordingOpener(std::vector<std::string>* o) : opened(o) {}
  Status Open(std::string_view address) override {
    opened->emplace_back(address);
    return Ok();
  }
};

// Each test gets a fresh thread, so a fresh About box, and its own toolkit.
class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::InstallWindowToolkit(toolkit_); }
  void TearDown() override { ui::InstallWindowToolkit(nullptr); }

  template <class Body>
  void OnFreshThread(Body body) {
    std::thread thread([&] {
      ui::AboutBox::ForThisThread().set_opener(std::make_unique<RecordingOpener>(&opened_));
      body(*CreateInstance().value());
    });
    thread.join();
  }

  std::shared_ptr<FakeToolkit> toolkit_ = std::make_shared<FakeToolkit>();
  std::vector<std::string> opened_;
};

TEST(AboutBox, HostWithoutWindowToolkitFailsSayingSo) {
  ui::InstallWindowToolkit(nullptr);
  auto lorvane = std::move(CreateInstance().value());
  Outcome<WorksheetValue> result = lorvane->Call("lvABOUT", {});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failure().code, FailureCode::kNoWindowToolkit);
  EXPECT_NE(result.failure().description.find(u"window toolkit"), std::u16string::npos);
}

TEST_F(AboutBoxTest, ShowsTheFormWithItsCaptionsAndShowsTheSameFormAgain) {
  OnFreshThread([&](clsLorvane& lorvane) {
    ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok());
    ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok());
    ASSERT_EQ(toolkit_->made.size(), 1u);
    EXPECT_EQ(toolkit_->shows, 2);
    EXPECT_EQ(toolkit_->made[0].caption, u"About lorvane " + std::u16string(kVersionText));
    EXPECT_EQ(toolkit_->made[0].ok_caption, u"OK");
    EXPECT_EQ(toolkit_->made[0].link_caption, Utf8ToUtf16(kWebAddress));
    EXPECT_EQ(toolkit_->made[0].link_colour_rgb, 0x0000FFu);
  });
}

TEST_F(AboutBoxTest, OkUnloadsTheFormAndTheNextCallLoadsItAfresh) {
  OnFreshThread([&](clsLorvane& lorvane) {
    ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok());
    toolkit_->events->OnOkClicked();
    EXPECT_EQ(toolkit_->closes, 1);
    EXPECT_FALSE(ui::AboutBox::ForThisThread().loaded());
    ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok());
    EXPECT_EQ(toolkit_->made.size(), 2u);
  });
}

TEST_F(AboutBoxTest, LinkOpensTheWebAddress) {
  OnFreshThread([&](clsLorvane& lorvane) {
    ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok());
    toolkit_->events->OnLinkClicked();
  });
  EXPECT_EQ(opened_, std::vector<std::string>{std::string(kWebAddress)});
}

TEST_F(AboutBoxTest, OneFormPerThread) {
  OnFreshThread([&](clsLorvane& lorvane) { ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok()); });
  OnFreshThread([&](clsLorvane& lorvane) { ASSERT_TRUE(lorvane.Call("lvABOUT", {}).ok()); });
  EXPECT_EQ(toolkit_->made.size(), 2u);
}

TEST_F(AboutBoxTest, FormThatCannotBeShownFailsTheCallAndIsNotKept) {
  toolkit_->refuse_to_show = true;
  OnFreshThread([&](clsLorvane& lorvane) {
    EXPECT_FALSE(lorvane.Call("lvABOUT", {}).ok());
    EXPECT_FALSE(ui::AboutBox::ForThisThread().loaded());
  });
}

TEST(WebAddressOpener, OnlyWebAddressesAreOpened) {
  const struct {
    const char* address;
    bool web;
  } cases[] = {
      {"https://lorvane.example.org/", true}, {"http://x", true},   {"--help", false},
      {"file:///etc/passwd", false},          {"HTTPS://x", false}, {"https://x\ny", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ui::IsWebAddress(c.address), c.web);
  }
  EXPECT_FALSE(ui::MakeSpawningOpener("/nonexistent/opener")->Open("--version").ok());
}

// The opener gets the address as one argument, with no shell between: quotes,
// semicolons and substitutions arrive as they are.
TEST(WebAddressOpener, AddressArrivesAsOneUninterpretedArgument) {
  char scratch_template[] = "/tmp/lorvane opener XXXXXX";
  ASSERT_NE(mkdtemp(scratch_template), nullptr);
  const std::filesystem::path scratch = scratch_template;
  const std::filesystem::path record = scratch / "arguments";
  const std::filesystem::path opener = scratch / "opener";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  const std::string address = "https://example.org/a b;touch \"$HOME/x\" $(id) `id` 'q'";
  Outcome<pid_t> child = ui::SpawnWithOneArgument(opener.string(), address);
  ASSERT_TRUE(child.ok());
  int status = 0;
  ASSERT_EQ(waitpid(*child, &status, 0), *child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(record);
  std::stringstream recorded;
  recorded << in.rdbuf();
  EXPECT_EQ(recorded.str(), "1\n" + address + "\n");

  EXPECT_FALSE(ui::SpawnWithOneArgument((scratch / "missing").string(), address).ok());
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace lorvane
