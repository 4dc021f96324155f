// lvEXCLUDE, lvEXCLUDENOTNUM, lvEXTRACT and lvEXTRACTNUM: the character filters.
//
// Each takes its variable list of values as one Array argument and hands a copy of it to
// an engine (filter_engines.h). They have no trap: a value that cannot be read ends the
// call with a failure status that names it.
#include "component/method_table.h"
#include "filters/filter_engines.h"
#include "filters/filter_help.h"

namespace lorvane {

namespace {

using Engine = Outcome<std::u16string> (*)(const WorksheetValue& list, bool number_mode);

Outcome<WorksheetValue> RunFilter(Arguments args, Engine engine, bool number_mode) {
  // Arrays are immutable, so this copy shares the caller's elements and nothing that the
  // engine does can reach the caller's list.
  const WorksheetValue list = args[0];
  LV_ASSIGN(std::u16string text, engine(list, number_mode));
  return WorksheetValue::Text(std::move(text));
}

Outcome<WorksheetValue> lvEXCLUDE(FunctionContext&, Arguments args) {
  return RunFilter(args, ExcludeCharacters, false);
}
Outcome<WorksheetValue> lvEXCLUDENOTNUM(FunctionContext&, Arguments args) {
  return RunFilter(args, ExcludeCharacters, true);
}
Outcome<WorksheetValue> lvEXTRACT(FunctionContext&, Arguments args) {
  return RunFilter(args, ExtractCharacters, false);
}
Outcome<WorksheetValue> lvEXTRACTNUM(FunctionContext&, Arguments args) {
  return RunFilter(args, ExtractCharacters, true);
}

constexpr ParamSpec kExcludeParams[] = {
    {.name = "exclude_list",
     .kind = ParamKind::kList,
     .description =
         "The text to filter, then the characters or texts to remove from it: texts, numbers, cells, or arrays "
         "read row by row."},
};
constexpr ParamSpec kExtractParams[] = {
    {.name = "extract_list",
     .kind = ParamKind::kList,
     .description =
         "The text to filter, then the characters or texts to pick out of it: texts, numbers, cells, or arrays "
         "read row by row."},
};

}  // namespace

extern const MethodSpec kExcludeMethod = {
    .name = "lvEXCLUDE", .params = kExcludeParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Removes characters from a text.",
    .registration_row = 5, .registered_description = "Excludes undesired characters from text.",
    .help = filter_help::kExclude,
    .body = lvEXCLUDE};

extern const MethodSpec kExcludeNotNumMethod = {
    .name = "lvEXCLUDENOTNUM", .params = kExcludeParams, .result = ResultKind::kText,
    .failure = FailureResult::kCallFails,
    .summary = "Keeps the number in a text, less the characters listed.",
    .registration_row = 6,
    .registered_description = "Excludes non-numeric and other undesired characters and/or digits from text.",
    .help = filter_help::kExcludeNotNum,
    .body = lvEXCLUDENOTNUM};

extern const MethodSpec kExtractMethod = {
    .name = "lvEXTRACT", .params = kExtractParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Keeps only the characters listed.",
    .registration_row = 7, .registered_description = "Retrieves desired characters from text.",
    .help = filter_help::kExtract,
    .body = lvEXTRACT};

extern const MethodSpec kExtractNumMethod = {
    .name = "lvEXTRACTNUM", .params = kExtractParams, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Keeps the number and the characters listed.",
    .registration_row = 8,
    .registered_description = "Retrieves numeric and other desired characters from text.",
    .help = filter_help::kExtractNum,
    .body = lvEXTRACTNUM};

}  // namespace lorvane
