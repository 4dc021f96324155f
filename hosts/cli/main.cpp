// The `lorvane` program: the component's command-line host.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "about_text.h"
#include "call_session.h"
#include "command_line.h"
#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "eval_command.h"
#include "functions_listing.h"
#include "hosting/instance.h"
#include "program_end.h"
#include "registered_functions.h"
#include "system_calls.h"

namespace {

// The one instance of the process; the component reads the locale from the environment
// itself, so nothing here touches the process's locale.
std::unique_ptr<lorvane::clsLorvane> CreateInstance() {
  auto created = lorvane::CreateInstance();
  if (!created) {
    std::cerr << "lorvane: " << lorvane::Utf16ToUtf8(created.failure().description) << '\n';
    return nullptr;
  }
  return std::move(created).value();
}

}  // namespace

int main(int argc, char** argv) {
  lorvane::cli::UseBinaryStandardStreams();
  lorvane::cli::ReturnLargeBlocksToTheSystem();
  lorvane::cli::CommandLineValues values;
  const std::unique_ptr<CLI::App> app = lorvane::cli::MakeCommandLine(values);
  if (argc > 1) {
    if (const std::string problem = lorvane::cli::UnknownSubcommand(*app, argv[1]); !problem.empty()) {
      std::cerr << "lorvane: " << problem << '\n';
      return 2;
    }
  }
  // UTF-8 on every system (Windows gives main() its arguments in the ANSI code page).
  std::vector<std::string> arguments = lorvane::cli::Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  try {
    app->parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp& e) {
    return app->exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app->exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app->exit(e);
  } catch (const CLI::ParseError& e) {
    app->exit(e);
    return 2;
  }
  const auto chosen = [&](const char* name) { return app->got_subcommand(name); };

  if (chosen("help")) {
    if (values.function_name.empty()) {
      // help() of an app with a chosen subcommand is that subcommand's: ask the formatter.
      std::cout << app->get_formatter()->make_help(app.get(), app->get_name(), CLI::AppFormatMode::Normal);
      return 0;
    }
    return lorvane::cli::ShowHelpFor(values.function_name, app.get(), "help", stdout, stderr);
  }
  if (chosen("functions")) {
    if (!values.function_name.empty())
      return lorvane::cli::ShowHelpFor(values.function_name, nullptr, "functions", stdout, stderr);
    std::cout << (values.registered ? lorvane::cli::RegisteredFunctionsListing() : lorvane::cli::FunctionsListing());
    return 0;
  }
  if (chosen("about")) {
    std::cout << lorvane::cli::AboutText();
    return 0;
  }
  if (chosen("eval")) return lorvane::cli::RunEval(values.formula, values.json, CreateInstance, stdout, stderr);
  if (chosen("apply")) {
    values.apply.program_ends = lorvane::cli::kEndsAtOnce;
    const int status = lorvane::cli::RunApply(values.apply, stderr);
    return lorvane::cli::EndAfterRun(status);
  }
  if (chosen("match")) return lorvane::cli::RunMatch(values.match, stderr);
  if (chosen("call")) {
    auto instance = CreateInstance();
    if (!instance) return 3;
    // A closed output ends the session with a status, not with a signal.
    lorvane::cli::IgnoreBrokenPipe();
    return lorvane::cli::RunCallSession(*instance, STDIN_FILENO, stdout);
  }
  return 2;
}
