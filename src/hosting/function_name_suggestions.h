// The functions whose names most closely resemble a name that is none, for the message
// about an unknown function ("did you mean lvGETWORD?"). The resemblance is lorvane's own
// fuzzy score: the common text of the two upper-cased names over the longer name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// Up to `most` names of the method table, the closest first (the earlier slot among
// equals); only names that share at least half of the longer name, and none when nothing
// comes near.
std::vector<std::string_view> ClosestFunctionNames(std::u16string_view written, std::size_t most = 3);

// "lvGETWORD", "lvSEARCH or lvSEARCHR", "lvA, lvB or lvC"; empty for no names.
std::string NamesInWords(const std::vector<std::string_view>& names);

}  // namespace lorvane
