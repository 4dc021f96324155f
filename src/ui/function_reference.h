// The function reference: every function of the method table (signature, parameters with
// their defaults, result, what a failure gives, the registered description and the
// reference text with its examples), as one web page and as text for a terminal.
//
// The page is generated from the method table when the component is built (see
// help_generator/), so it cannot drift from the code, and it is installed beside the
// component as the help file that lvHelpfilePath names. It opens with an index by task
// (function_topics.h) and an alphabetical one, and a search box that hides, as one
// types, the functions whose name and descriptions do not hold the words typed.
#pragma once

#include <string>
#include <string_view>

#include "component/method_table.h"

namespace lorvane::ui {

// "lvSEARCH(string_to_search, find_text, [case_sensitive], ...)".
std::string MethodSignature(const MethodSpec& method);

// The text with &, <, > and " written as HTML character references.
std::string EscapeHtml(std::string_view text);

// The whole page, UTF-8.
std::string FunctionReferenceHtml();

// One function's reference as plain text, for a terminal: paragraphs and indented
// blocks as the reference text has them, lines not wrapped.
std::string FunctionReferenceText(const MethodSpec& method);

}  // namespace lorvane::ui
