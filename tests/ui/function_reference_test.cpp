#include "ui/function_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>

#include "ui/function_topics.h"
#include "ui/help_path.h"

namespace lorvane {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The build writes the help file beside the library; it must hold every function of the
// table and match the table as it is now.
TEST(FunctionReference, GeneratedHelpFileHoldsEveryFunction) {
  Outcome<std::string> path = ui::HelpFilePath();
  ASSERT_TRUE(path.ok());
  const std::string page = ReadFile(*path);
  ASSERT_FALSE(page.empty()) << "no help file at " << *path;
  EXPECT_EQ(page, ui::FunctionReferenceHtml());
  for (const MethodSpec* method : MethodTable()) {
    SCOPED_TRACE(std::string(method->name));
    EXPECT_NE(page.find("<section id=\"" + std::string(method->name) + "\">"), std::string::npos);
    EXPECT_NE(page.find(ui::EscapeHtml(ui::MethodSignature(*method))), std::string::npos);
    for (const ParamSpec& param : method->params)
      EXPECT_NE(page.find("<code>" + std::string(param.name)), std::string::npos);
    if (!method->registered_description.empty()) {
      EXPECT_NE(page.find(ui::EscapeHtml(method->registered_description)), std::string::npos);
    }
  }
}

TEST(FunctionReference, SignaturesMarkOptionalAndListParameters) {
  EXPECT_EQ(ui::MethodSignature(*FindMethod("lvVERSION")), "lvVERSION()");
  EXPECT_EQ(ui::MethodSignature(*FindMethod("lvFINDR")), "lvFINDR(find_text, within_text, [start_num])");
  EXPECT_EQ(ui::MethodSignature(*FindMethod("lvEXTRACT")), "lvEXTRACT(extract_list, ...)");
  EXPECT_EQ(ui::EscapeHtml("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}


// The index by task: every function in exactly one group, and every name of a group a
// function of the table.
TEST(FunctionReference, EveryFunctionIsInOneTopic) {
  std::map<std::string_view, int> seen;
  for (const ui::FunctionTopic& topic : ui::FunctionTopics())
    for (std::string_view name : topic.names) {
      EXPECT_NE(FindMethod(name), nullptr) << name << " in " << topic.title;
      ++seen[name];
    }
  for (const MethodSpec* method : MethodTable()) {
    EXPECT_EQ(seen[method->name], 1) << method->name;
    EXPECT_NE(ui::TopicOf(method->name), nullptr) << method->name;
  }
  EXPECT_EQ(seen.size(), MethodTable().size());
}

std::string SectionOf(const std::string& page, std::string_view name) {
  const std::size_t start = page.find("<section id=\"" + std::string(name) + "\">");
  return start == std::string::npos ? "" : page.substr(start, page.find("</section>", start) - start);
}

TEST(FunctionReference, ReturnTypesAreATableAndExamplesAList) {
  const std::string page = ui::FunctionReferenceHtml();
  const std::string search = SectionOf(page, "lvSEARCH");
  for (int code = 1; code <= 21; ++code)
    EXPECT_NE(search.find("<tr><td>" + std::to_string(code) + "</td>"), std::string::npos) << code;
  EXPECT_NE(search.find("<tr><td>99</td>"), std::string::npos);
  const std::string get_word = SectionOf(page, "lvGETWORD");
  EXPECT_NE(get_word.find("<ul class=\"examples\">\n<li><code>=lvGETWORD(&quot;one two three&quot;, 2)</code> gives two</li>"),
            std::string::npos);
}

TEST(FunctionReference, IndexesByTaskAndAlphabetically) {
  const std::string page = ui::FunctionReferenceHtml();
  const std::size_t by_task = page.find("<nav id=\"by-task\">"), a_to_z = page.find("<nav id=\"a-to-z\"");
  ASSERT_NE(by_task, std::string::npos);
  ASSERT_NE(a_to_z, std::string::npos);
  // The groups in their order, each before the next.
  std::size_t at = by_task;
  for (const ui::FunctionTopic& topic : ui::FunctionTopics()) {
    at = page.find(">" + std::string(topic.title) + "</a></h3>", at);
    EXPECT_LT(at, a_to_z) << topic.title;
  }
  // A to Z: letter case does not count, and the twins follow their functions.
  const std::string alphabetical = page.substr(a_to_z, page.find("</nav>", a_to_z) - a_to_z);
  std::vector<std::string> order;
  for (std::size_t p = alphabetical.find("data-for=\""); p != std::string::npos; p = alphabetical.find("data-for=\"", p + 1))
    order.push_back(alphabetical.substr(p + 10, alphabetical.find('"', p + 10) - p - 10));
  ASSERT_EQ(order.size(), MethodTable().size());
  EXPECT_EQ(order.front(), "lvABOUT");
  EXPECT_EQ(order.back(), "lvVERSION");
  const auto before = [&](std::string_view a, std::string_view b) {
    return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
  };
  EXPECT_TRUE(before("lvGETWORD", "lvHelpfilePath"));
  EXPECT_TRUE(before("lvHelpfilePath", "lvISFUZZYMATCH"));
  EXPECT_TRUE(before("lvFUZZYCOMPARE", "lvFUZZYCOMPARE_Function"));
}

TEST(FunctionReference, TextFormNamesParametersDefaultsAndExamples) {
  const std::string text = ui::FunctionReferenceText(*FindMethod("lvGETWORD"));
  EXPECT_TRUE(text.starts_with(ui::MethodSignature(*FindMethod("lvGETWORD")) + "\nReturns the nth word of a text.\n"));
  EXPECT_NE(text.find("  string_to_search (required)\n"), std::string::npos);
  EXPECT_NE(text.find("  search_from_right (optional; when omitted: FALSE)\n"), std::string::npos);
  EXPECT_NE(text.find("  =lvGETWORD(\"one two three\", 2) gives two\n"), std::string::npos);
  EXPECT_NE(ui::FunctionReferenceText(*FindMethod("lvVERSION")).find("Parameters:\n  none\n"), std::string::npos);
}

}  // namespace
}  // namespace lorvane
