// The name pairs of the shared data (person and company names, half of them with
// typos), read from the shared folder beside the repository (or the workspace's own
// shared folder, for work trees that lie elsewhere). Empty when neither is there.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "component/values/utf.h"

namespace lorvane::testdata {

inline std::vector<std::pair<std::u16string, std::u16string>> ReadNamePairs() {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  std::ifstream file(LORVANE_SOURCE_DIR "/../shared/data/name-pairs.tsv");
  if (!file) file.open("/work/shared/data/name-pairs.tsv");
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    pairs.emplace_back(Utf8ToUtf16(line.substr(0, tab)), Utf8ToUtf16(line.substr(tab + 1)));
  }
  return pairs;
}

}  // namespace lorvane::testdata
