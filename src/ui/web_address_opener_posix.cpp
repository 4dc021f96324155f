// The opener on Linux: the desktop's opener program, started without a shell.
#include "ui/web_address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "component/values/utf.h"

extern char** environ;

namespace lorvane::ui {

namespace {

class SpawningOpener final : public WebAddressOpener {
 public:
  explicit SpawningOpener(std::string program) : program_(std::move(program)) {}

  Status Open(std::string_view address) override {
    if (!IsWebAddress(address)) return InvalidArgument(u"Not a web address");
    LV_ASSIGN(pid_t child, SpawnWithOneArgument(program_, std::string(address)));
    // The opener usually ends at once; reap it without keeping the host waiting, so that
    // no finished child lingers in the host's process table.
    std::thread([child] {
      int status = 0;
      while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
      }
    }).detach();
    return Ok();
  }

 private:
  std::string program_;
};

}  // namespace

Outcome<pid_t> SpawnWithOneArgument(const std::string& program, const std::string& argument) {
  std::vector<char> program_text(program.begin(), program.end());
  program_text.push_back('\0');
  std::vector<char> argument_text(argument.begin(), argument.end());
  argument_text.push_back('\0');
  char* argv[] = {program_text.data(), argument_text.data(), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program_text.data(), nullptr, nullptr, argv, environ);
  if (error != 0)
    return MakeFailure(FailureCode::kInvalidArgument, u"The opener could not be started: " + Utf8ToUtf16(program));
  return child;
}

std::unique_ptr<WebAddressOpener> MakeSpawningOpener(std::string program) {
  return std::make_unique<SpawningOpener>(std::move(program));
}

}  // namespace lorvane::ui
