// The functions grouped by the task they serve, for the indexes of the function
// reference (the web page and `lorvane functions`): find and replace, split into words,
// right to left, and so on. Every function of the method table is in exactly one group
// (the reference's tests hold the two together), in the order a reader meets them.
#pragma once

#include <span>
#include <string_view>

#include "component/method_table.h"

namespace lorvane::ui {

struct FunctionTopic {
  std::string_view id;     // for a web page's anchors: "find-and-replace"
  std::string_view title;  // "Find and replace"
  std::span<const std::string_view> names;
};

std::span<const FunctionTopic> FunctionTopics();

// The group of a function; nullptr for a name that is in none.
const FunctionTopic* TopicOf(std::string_view name);

}  // namespace lorvane::ui
