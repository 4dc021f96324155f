/*
 * Turns column names written in formulas and lists into zero-based column indexes. FindColumn
 * decides for a single name whether it is read as letters or as a header; FindColumns applies that
 * to a comma-separated list and ResolveReferences to a formula tree, both stopping at the first
 * name that fails. ResultColumn stands apart and compares headers only. Failures travel as message
 * text inside the variants.
 */
#include "hosting/column_references.h"

#include "component/values/utf.h"

namespace lorvane {

namespace {

// Keeps the running number in ColumnFromLetters from overflowing on a long word: it is tested
// after each letter, so the next step reaches at most 26,000,026.
constexpr std::size_t kMaxLetterColumn = 1'000'000;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds only a to z, so the bytes of a non-ASCII letter in a UTF-8 header must match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// The header called `name`: an exact match first, then the one match in any letter case;
// a message when several match, an empty one when none does.
std::variant<std::size_t, std::string> FindHeader(std::string_view name, const ColumnNames& columns) {
  // This pass covers all headers before letter case is ignored, so with the headers name and Name,
  // [Name] finds the second instead of being ambiguous. Among identical headers the first one
  // wins.
  for (std::size_t c = 0; c < columns.headers.size(); ++c)
    if (columns.headers[c] == name) return c;
  std::optional<std::size_t> found;
  for (std::size_t c = 0; c < columns.headers.size(); ++c) {
    if (!SameIgnoringAsciiCase(columns.headers[c], name)) continue;
    if (found) return "the column name [" + std::string(name) + "] matches more than one header; use its letter";
    found = c;
  }
  if (found) return *found;
  return std::string();
}

}  // namespace

std::optional<std::size_t> ColumnFromLetters(std::u16string_view letters) {
  if (letters.empty()) return std::nullopt;
  std::size_t number = 0;
  for (const char16_t c : letters) {
    int digit;
    if (c >= u'A' && c <= u'Z') digit = c - u'A' + 1;
    else if (c >= u'a' && c <= u'z') digit = c - u'a' + 1;
    else return std::nullopt;
    // Base 26 with digits 1 to 26 and no zero: AB gives 1, then 1 * 26 + 2 = 28, which is index
    // 27.
    number = number * 26 + static_cast<std::size_t>(digit);
    if (number > kMaxLetterColumn) return std::nullopt;
  }
  return number - 1;
}

std::string ColumnLetters(std::size_t column) {
  std::string letters;
  // The inverse of ColumnFromLetters, built from the last letter. Column 27 starts at n = 28: 27 %
  // 26 = 1 gives B, then n = 27 / 26 = 1 gives A. Taking one off first is what makes column 25 a
  // single Z.
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

std::string ColumnNames::Describe(std::size_t column) const {
  std::string text = ColumnLetters(column);
  if (column < headers.size()) text += " (" + headers[column] + ")";
  return text;
}

std::string ColumnNames::Listing() const {
  std::string text;
  for (std::size_t c = 0; c < count; ++c) {
    if (c > 0) text += ", ";
    text += ColumnLetters(c);
    // A column past the headers is listed by its letter alone, an empty header as a pair of
    // quotes.
    if (c < headers.size()) text += headers[c].empty() ? " \"\"" : " " + headers[c];
  }
  return text;
}

std::variant<std::size_t, std::string> FindColumn(std::u16string_view name, bool bracketed, const ColumnNames& columns) {
  const std::string utf8 = Utf16ToUtf8(name);
  const std::optional<std::size_t> letter = ColumnFromLetters(name);
  const bool letter_fits = letter && *letter < columns.count;
  // A bare B is the second column even when some header is called B. Letters beyond the last
  // column don't count, so in a three-column input a bare tax is still looked up as a header.
  if (!bracketed && letter_fits) return *letter;
  auto header = FindHeader(utf8, columns);
  // A nonempty message means an ambiguous name and is final; an empty one lets the search go on
  // below.
  if (std::holds_alternative<std::size_t>(header) || !std::get<std::string>(header).empty()) return header;
  // Without headers, brackets can only mean letters, so [B] is the second column here.
  if (bracketed && columns.headers.empty() && letter_fits) return *letter;
  std::string message = "unknown column ";
  message += bracketed ? "[" + utf8 + "]" : utf8;
  message += columns.count == 0 ? " (the input has no columns)" : " (the columns: " + columns.Listing() + ")";
  return message;
}

std::variant<std::optional<std::size_t>, std::string> ResultColumn(std::string_view name, const ColumnNames& columns) {
  std::vector<std::size_t> named;
  for (std::size_t c = 0; c < columns.headers.size(); ++c)
    if (columns.headers[c] == name) named.push_back(c);
  if (named.empty()) return std::nullopt;
  // Two or more equal headers are an error here, unlike in FindHeader, and the message lists their
  // letters.
  if (named.size() == 1) return named.front();
  std::string which;
  for (const std::size_t c : named) which += (which.empty() ? "" : ", ") + ColumnLetters(c);
  return "the result \"" + std::string(name) + "\" has the name of " + std::to_string(named.size()) +
         " input columns (" + which + "), so it could stand for either: name the result otherwise, or rename the columns";
}

std::variant<std::vector<std::size_t>, std::string> FindColumns(std::string_view list, const ColumnNames& columns) {
  std::vector<std::size_t> found;
  std::size_t start = 0;
  // The end of the text counts as a comma, so start finishes at size + 1 and ends the loop. Empty
  // items are skipped: "A,,B" gives two columns and an empty list none. Order and repeats are
  // kept.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view item = list.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    start = comma + 1;
    if (item.empty()) continue;
    const bool bracketed = item.size() >= 2 && item.front() == '[' && item.back() == ']';
    if (bracketed) item = item.substr(1, item.size() - 2);
    auto column = FindColumn(Utf8ToUtf16(item), bracketed, columns);
    if (auto* message = std::get_if<std::string>(&column)) return *message;
    found.push_back(std::get<std::size_t>(column));
  }
  return found;
}

namespace {

void CollectReferences(const FormulaNode& node, std::vector<ResolvedReference>& found) {
  // Stores the node's address, so the tree must outlive the result. The column 0 is a placeholder
  // until ResolveReferences fills it in. Visiting arguments in order makes the first problem
  // reported the first in the tree.
  if (node.kind == FormulaNode::Kind::kReference) found.push_back({&node, 0});
  for (const FormulaNode& argument : node.arguments) CollectReferences(argument, found);
}

}  // namespace

std::variant<std::vector<ResolvedReference>, ReferenceProblem> ResolveReferences(const FormulaNode& tree,
                                                                                 const ColumnNames& columns) {
  std::vector<ResolvedReference> references;
  CollectReferences(tree, references);
  for (ResolvedReference& reference : references) {
    auto column = FindColumn(reference.node->reference, reference.node->bracketed, columns);
    if (const auto* message = std::get_if<std::string>(&column))
      return ReferenceProblem{reference.node->position, *message};
    reference.column = std::get<std::size_t>(column);
  }
  return references;
}

}  // namespace lorvane
