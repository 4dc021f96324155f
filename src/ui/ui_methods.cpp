// lvHelpfilePath and lvABOUT.
#include "component/method_table.h"
#include "component/values/utf.h"
#include "ui/about_box.h"
#include "ui/help_path.h"

namespace lorvane {

namespace {

Outcome<WorksheetValue> lvHelpfilePath(FunctionContext&, Arguments) {
  LV_ASSIGN(std::string path, ui::HelpFilePath());
  return WorksheetValue::Text(Utf8ToUtf16(path));
}

Outcome<WorksheetValue> lvABOUT(FunctionContext&, Arguments) {
  LV_TRY(ui::AboutBox::ForThisThread().Show());
  return WorksheetValue::Empty();
}

}  // namespace

extern const MethodSpec kHelpfilePathMethod = {
    .name = "lvHelpfilePath", .params = {}, .result = ResultKind::kText, .failure = FailureResult::kCallFails,
    .summary = "Returns the full path of the help file beside the component.",
    .registration_row = 0, .registered_description = "",
    .help = "Returns a Text: the full path of this function reference, which lies in the same folder as the "
            "library that holds the functions (liblorvane.so, or the add-in's own library in LibreOffice "
            "Calc). The folder is the one the library was actually loaded "
            "from, found when the function is called, so the path stays right wherever the library is "
            "installed or copied, whatever the library's file name, and with spaces or other characters in "
            "the folder names. The file name is a setting of the build (lorvane-functions.html by "
            "default).\n\n"
            "The call fails when the library's own file cannot be found.\n\n"
            "Example: with the library installed as /opt/lorvane/lib/liblorvane.so.2, =lvHelpfilePath() "
            "gives /opt/lorvane/lib/lorvane-functions.html.",
    .body = lvHelpfilePath};

extern const MethodSpec kAboutMethod = {
    .name = "lvABOUT", .params = {}, .result = ResultKind::kNone, .failure = FailureResult::kCallFails,
    .summary = "Shows the About box.",
    .registration_row = 0, .registered_description = "",
    .help = "Shows the About box \"About lorvane " LORVANE_VERSION_TEXT
            "\" and returns nothing. The box does not wait: the "
            "spreadsheet stays usable while it is open. Calling lvABOUT while it is open brings the same "
            "box forward; OK closes it. Its link shows the product's web address and opens it in your web "
            "browser.\n\n"
            "A host without a window toolkit (the lorvane command line) cannot show the box, and the call "
            "fails saying so; there, `lorvane about` prints the same text.\n\n"
            "Example: =lvABOUT() shows the box.",
    .body = lvABOUT,
    .repeatable = false};  // it shows a window each time

}  // namespace lorvane
