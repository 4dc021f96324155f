// Writes the manual page and the bash completion of `lorvane` into the folder given as
// the first argument, from the program's own option definitions. Run by the build.
//
//   lorvane_cli_docs OUTPUT_FOLDER REFERENCE_PATH
#include <fstream>
#include <iostream>
#include <string>

#include "command_line.h"
#include "command_line_documents.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "lorvane_cli_docs: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lorvane_cli_docs OUTPUT_FOLDER REFERENCE_PATH\n";
    return 2;
  }
  lorvane::cli::CommandLineValues values;
  const auto app = lorvane::cli::MakeCommandLine(values);
  const std::string folder = argv[1];
  const bool written = Write(folder + "/lorvane.1", lorvane::cli::ManualPage(*app, argv[2])) &&
                       Write(folder + "/lorvane.bash-completion", lorvane::cli::BashCompletion(*app));
  return written ? 0 : 1;
}
