#include "ui/function_topics.h"

namespace lorvane::ui {

namespace {

constexpr std::string_view kFindAndReplace[] = {"lvSEARCH", "lvREPLACE", "lvCOUNTINCELL"};
constexpr std::string_view kWords[] = {"lvGETWORD"};
constexpr std::string_view kRightToLeft[] = {"lvFINDR",       "lvSEARCHR", "lvREPLACER",
                                             "lvSUBSTITUTER", "lvMIDR",    "lvREVERSE"};
constexpr std::string_view kRegularExpressions[] = {"lvREGEX"};
// The untrapped working twins come last, after the functions people call.
constexpr std::string_view kFuzzy[] = {"lvFUZZYCOMPARE",          "lvISFUZZYMATCH", "lvFUZZYLOOKUP", "lvFUZZYVLOOKUP",
                                       "lvFUZZYCOMPARE_Function", "lvISFUZZYMATCH_Function"};
constexpr std::string_view kFilters[] = {"lvEXCLUDE", "lvEXCLUDENOTNUM", "lvEXTRACT", "lvEXTRACTNUM"};
constexpr std::string_view kNumbersAndFormulas[] = {"lvST", "lvCONCATULA"};
constexpr std::string_view kInformation[] = {"lvVERSION", "lvTEST", "lvHelpfilePath", "lvABOUT"};

constexpr FunctionTopic kTopics[] = {
    {"find-and-replace", "Find and replace", kFindAndReplace},
    {"split-into-words", "Split into words", kWords},
    {"right-to-left", "Right to left", kRightToLeft},
    {"regular-expressions", "Regular expressions", kRegularExpressions},
    {"fuzzy", "Fuzzy compare and lookup", kFuzzy},
    {"character-filters", "Character filters", kFilters},
    {"numbers-and-formulas", "Numbers and formulas", kNumbersAndFormulas},
    {"information", "Information", kInformation},
};

}  // namespace

std::span<const FunctionTopic> FunctionTopics() { return kTopics; }

const FunctionTopic* TopicOf(std::string_view name) {
  for (const FunctionTopic& topic : kTopics)
    for (std::string_view member : topic.names)
      if (member == name) return &topic;
  return nullptr;
}

}  // namespace lorvane::ui
