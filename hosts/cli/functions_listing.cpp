#include "functions_listing.h"

#include <sstream>

#include "component/values/utf.h"
#include "hosting/function_name_suggestions.h"
#include "text_wrapping.h"
#include "ui/function_reference.h"

namespace lorvane::cli {

std::string FunctionsListing() {
  std::ostringstream out;
  for (const MethodSpec* method : MethodTable())
    out << method->slot() << '\t' << ui::MethodSignature(*method) << '\t' << method->summary << '\n';
  return out.str();
}

std::string FunctionHelp(const MethodSpec& method) {
  return WrapText(ui::FunctionReferenceText(method));
}

int ShowHelpFor(const std::string& name, const CLI::App* app, const char* command, std::FILE* out, std::FILE* err) {
  if (const MethodSpec* method = FindMethod(name)) {
    const std::string text = FunctionHelp(*method);
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
  }
  if (app != nullptr) {
    for (const CLI::App* sub : app->get_subcommands({})) {
      if (sub->get_name() != name) continue;
      const std::string text = sub->help(app->get_name());
      std::fwrite(text.data(), 1, text.size(), out);
      return 0;
    }
  }
  const std::vector<std::string_view> closest = ClosestFunctionNames(Utf8ToUtf16(name));
  std::string message = std::string("no function ") + (app ? "or subcommand " : "") + "named " + name;
  if (!closest.empty()) message += "; did you mean " + NamesInWords(closest) + "?";
  std::fprintf(err, "lorvane %s: %s (`lorvane functions` lists them all)\n", command, message.c_str());
  return 2;
}

}  // namespace lorvane::cli
