#include "ui/help_path.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

namespace fs = std::filesystem;

TEST(HelpPath, FolderOfTheComponentWhateverItsFileName) {
  const struct {
    const char* component_file;
    const char* help_file;
    const char* expected;
  } cases[] = {
      {"/opt/lorvane/lib/liblorvane.so.2", "lorvane-functions.html", "/opt/lorvane/lib/lorvane-functions.html"},
      {"/home/a user/My Add-ins/v 2/LORVANE_2.0.2.DLL", "lorvane.chm", "/home/a user/My Add-ins/v 2/lorvane.chm"},
      {"/x/l.so", "a much longer name for the function reference.html",
       "/x/a much longer name for the function reference.html"},
      {"/liblorvane.so", "h.html", "/h.html"},
      {"/home/Zo\u00eb/\u65e5\u672c/liblorvane.so", "h.html", "/home/Zo\u00eb/\u65e5\u672c/h.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component_file);
    EXPECT_EQ(ui::PathBeside(c.component_file, c.help_file), c.expected);
  }
}

TEST(HelpPath, LvHelpfilePathNamesTheGeneratedFileBesideTheLinkedLibrary) {
  auto lorvane = std::move(CreateInstance().value());
  Outcome<WorksheetValue> path = lorvane->Call("lvHelpfilePath", {});
  ASSERT_TRUE(path.ok());
  ASSERT_TRUE(path->is_text());
  const fs::path help = Utf16ToUtf8(path->text());
  EXPECT_EQ(help.filename(), std::string(kHelpFileName));
  EXPECT_EQ(fs::canonical(help.parent_path()), fs::canonical(fs::path(LORVANE_BINARY_DIR) / "src"));
  EXPECT_TRUE(fs::is_regular_file(help));
}

// The component copied into folders of several levels with spaces in their names, under
// file names of other lengths, and loaded from there: each copy names its own folder.
TEST(HelpPath, ACopyOfTheComponentLoadedFromElsewhereNamesItsOwnFolder) {
  Outcome<std::string> linked = ui::ComponentFilePath();
  ASSERT_TRUE(linked.ok());
  char scratch_template[] = "/tmp/lorvane help XXXXXX";
  ASSERT_NE(mkdtemp(scratch_template), nullptr);
  const fs::path scratch = scratch_template;

  const struct {
    const char* folder;
    const char* file_name;
  } copies[] = {
      {"Program Files/lorvane 2.0.2/add-in folder/lib", "liblorvane.so.2"},
      {"a/b c/d  e/f", "a component file with a rather long name.so"},
      {"x", "l.so"},
  };
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.file_name);
    const fs::path folder = scratch / copy.folder;
    fs::create_directories(folder);
    fs::copy_file(*linked, folder / copy.file_name);

    void* component = dlopen((folder / copy.file_name).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(component, nullptr) << dlerror();
    using HelpFilePathEntry = std::size_t (*)(char*, std::size_t);
    auto entry = reinterpret_cast<HelpFilePathEntry>(dlsym(component, "lorvane_help_file_path"));
    ASSERT_NE(entry, nullptr);

    const std::string expected = (fs::canonical(folder) / std::string(kHelpFileName)).string();
    EXPECT_EQ(entry(nullptr, 0), expected.size());
    std::string buffer(expected.size() + 1, '*');
    ASSERT_EQ(entry(buffer.data(), buffer.size()), expected.size());
    EXPECT_EQ(buffer.c_str(), expected);
    std::string too_small(expected.size(), '*');  // no room for the NUL: nothing written
    EXPECT_EQ(entry(too_small.data(), too_small.size()), expected.size());
    EXPECT_EQ(too_small, std::string(expected.size(), '*'));
    dlclose(component);
  }
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace lorvane
