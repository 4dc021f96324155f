/*
 * Declares the command line with CLI11: the subcommands, their options and the help texts, without
 * running any of them. MakeCommandLine sets what the subcommands inherit, has the Add functions
 * bind options to members of the caller's CommandLineValues, and returns the App for the caller to
 * parse with. Parsing writes through those bindings, so the values must stay in place as long as
 * the App is used. UnknownSubcommand words the message for a first word that names no subcommand,
 * from the same App.
 */
#include "command_line.h"

#include "component/method_table.h"
#include "component/values/version.h"
#include "help_formatter.h"

namespace lorvane::cli {

namespace {

// Takes no values: `call` has no options of its own, and its input comes from standard input.
void AddCall(CLI::App& app) {
  CLI::App* call = app.add_subcommand(
      "call", "Read calls as JSON lines on standard input, {\"fn\":NAME,\"args\":[VALUE,...]}, and answer each "
              "with one JSON line on standard output");
  // Adjacent literals join into one text, so lines break just where a \n stands. The doubled
  // backslash in '%s\\n' leaves \n in the printed example, for the shell's printf to end the line
  // that `call` reads.
  call->footer(
      "Example:\n"
      "  printf '%s\\n' '{\"fn\":\"lvGETWORD\",\"args\":[\"one two three\",2]}' | lorvane call\n"
      "\n"
      "Each answer is {\"ok\":true,\"result\":VALUE,\"args\":[...]} with every argument as it stands after the "
      "call, {\"ok\":false,\"error\":{\"code\":N,\"message\":TEXT},...} when the call ends with a failure "
      "status, or {\"ok\":false,\"protocol_error\":TEXT} for a line that is not a call. Arguments left off the "
      "end are Missing, as a worksheet passes them. Exit status: 0 at the end of the input.\n");
}

void AddEval(CLI::App& app, CommandLineValues& values) {
  CLI::App* eval = app.add_subcommand(
      "eval", "Evaluate one formula written as in a worksheet cell and print the result as the cell shows it");
  // A positional, as its name has no dashes; required() makes the parse fail when it is left out,
  // so the code that runs `eval` can count on a formula having been given.
  eval->add_option("FORMULA", values.formula,
                   "The formula, with or without a leading '=', for example '=lvGETWORD(\"one two three\", 2)'. "
                   "Put -- before a formula that starts with '-'. Required")
      ->required();
  eval->add_flag("--json", values.json, "Print the result in the JSON encoding of `lorvane call`");
  eval->footer(
      "Examples:\n"
      "  lorvane eval '=lvGETWORD(\"one two three\", 2)'\n"
      "  lorvane eval '=lvSEARCH(\"one two three\", \" \", , 11)'\n"
      "\n"
      "A formula is one value or one function call, with calls inside calls: function names in any letter case, "
      "texts in double quotes (\"\" for a quote), numbers with '.' as the decimal point, TRUE, FALSE, error "
      "values (#N/A), array constants ({1,2;3,4}) and an empty place for an omitted argument. There are no "
      "operators; `lorvane help NAME` explains a function.\n"
      "\n"
      "Exit status: 0 with a result, 1 when a call ends with a failure status (its message on standard error), "
      "2 when the formula cannot be read (the place marked on standard error).\n");
}

// `functions` and `help` both write values.function_name. They cannot clash, since MakeCommandLine
// accepts one subcommand per run. NAME is optional in both, so without it the member keeps what it
// held before the parse.
void AddFunctionsAndHelp(CLI::App& app, CommandLineValues& values) {
  CLI::App* functions = app.add_subcommand(
      "functions", "List the functions, one a line: slot, signature, summary; or show one function's reference");
  functions->add_option("NAME", values.function_name,
                        "A function's name, in any letter case: show its reference instead of the list");
  functions->add_flag("--registered", values.registered,
                      "List the descriptions registered for the Insert Function dialog, under their category");
  functions->footer("Exit status: 0; 2 for a name that is no function (the closest names are suggested).\n");

  CLI::App* help = app.add_subcommand(
      "help", "Show the reference of one function (parameters, defaults, results, examples), or the help of a "
              "subcommand");
  // The name is stored unchecked, since it may be a function or a subcommand; telling them apart,
  // and the status 2 for neither, is left to the code that runs `help`.
  help->add_option("NAME", values.function_name,
                   "A function's name in any letter case (lvGETWORD), or a subcommand (apply); without it, the "
                   "list of subcommands");
  help->footer(
      "Examples:\n"
      "  lorvane help lvGETWORD\n"
      "  lorvane help match\n"
      "\n"
      "The whole reference, as a web page with an index by task and a search box, is "
      "share/doc/lorvane/lorvane-functions.html under the installation folder (/usr/local).\n"
      "\n"
      "Exit status: 0; 2 for a name that is neither a function nor a subcommand.\n");

  // Binds no value, so the App itself has to be asked whether `about` was chosen.
  app.add_subcommand("about", "Show the About text: version and web address");
}

// The options that `apply` and `match` share, with the same words.
void AddFileOptions(CLI::App& command, std::string& output, bool& tsv, bool& header, unsigned& jobs, bool& progress,
                    const char* rows) {
  // The references must be to members that outlive the parse, not to locals of the calling Add
  // function, because CLI11 writes to them later. `rows` goes into the --jobs text and nowhere
  // else.
  command
      .add_option("-o,--output", output,
                  "Write to this file instead of standard output. A file (or a symbolic link to one, which stays a "
                  "link) is replaced only when the run succeeds, through a temporary file beside it, so a failed run "
                  "leaves it as it was; a device or FIFO (/dev/null, a named pipe) is written in place. '-' for "
                  "standard output")
      ->option_text("FILE");
  command.add_flag("--tsv", tsv, "Fields separated by tabs instead of commas, input and output");
  // The leading '!' makes the flag store false: `--no-header` sets `header` to false, and without
  // it the member keeps its initial value. --no-progress works the same way on `progress`.
  command.add_flag("!--no-header", header,
                   "The first row is data, not column names: refer to columns by letter; the output has no header row");
  // The range is checked on a given value, so 0 and 257 fail in the parse, while a value left off
  // is not checked and `jobs` keeps its default. option_text replaces the type and range that
  // CLI11 would print after the name, which is why the description spells out the limits.
  command
      .add_option("-j,--jobs", jobs,
                  std::string("Worker threads over ") + rows +
                      ", 1 to 256 (default: one for each core that the process may use)")
      ->check(CLI::Range(1u, 256u))
      ->option_text("N");
  command.add_flag("!--no-progress", progress,
                   "No progress line (it is shown on standard error only when that is a terminal)");
}

// Stores what was typed and reads no formula or column name: [name] or a --keep list can be
// resolved only against the input's header, which is not open yet at parse time.
void AddApply(CLI::App& app, ApplyOptions& options) {
  CLI::App* apply = app.add_subcommand(
      "apply", "Evaluate formulas on every row of a CSV or TSV file and write the rows with the results as new columns");
  apply->add_option("FILE", options.input, "The CSV file (RFC 4180); '-' or none for standard input");
  apply
      ->add_option("-f,--formula", options.formulas,
                   "A result column NAME computed by FORMULA, written as in `lorvane eval`, with the row's cells as "
                   "[header name] or as a column letter (A, B, ..., AA). Give it again for more columns; a NAME equal "
                   "to a written input column's header replaces that column's values. Required, at least once")
      ->required()
      ->option_text("NAME=FORMULA");
  AddFileOptions(*apply, options.output, options.tsv, options.header, options.jobs, options.progress, "the rows");
  // Matters for cells that look like numbers but are not: 01234 becomes the Number 1234 without
  // the flag and stays the text 01234 with it.
  apply->add_flag("--text", options.keep_text,
                  "Pass every cell as Text; without it a cell that reads as a number in the user's locale is a "
                  "Number, and an empty cell is Empty");
  // An empty value is not the same as no option: `--keep ''` writes no input column, leaving just
  // the results, while no --keep writes them all. Code that reads the member must keep the two
  // apart.
  apply
      ->add_option("--keep", options.keep,
                   "Write only these input columns, in this order (comma-separated names or letters; '' for none). "
                   "Default: every input column")
      ->option_text("COLUMNS");
  apply->add_option("--drop", options.drop, "Do not write these input columns (comma-separated names or letters)")
      ->option_text("COLUMNS");
  apply
      ->add_option("--join", options.join,
                   "Write an Array result as its cells joined by SEP (a list in the cross layout as its list); "
                   "without it an Array shows as {a,b;c,d}")
      ->option_text("SEP");
  // The exit statuses listed here are a promise to scripts and are plain text, so a change to what
  // `apply` returns has to be made here too.
  apply->footer(
      "Examples:\n"
      "  lorvane apply people.csv --formula 'surname=lvGETWORD([name], 1, , , TRUE)'\n"
      "  lorvane apply people.csv --keep name -o out.csv \\\n"
      "      -f 'digits=lvREPLACE([phone], \"[0-9]{1,}\", \"#\", , -1)'\n"
      "  lorvane apply --tsv --no-header -f 'words=lvCOUNTINCELL(A, \" \")' < list.tsv\n"
      "\n"
      "Reading: fields separated by ',' (tab with --tsv); a field in double quotes may hold separators, line "
      "breaks and doubled quotes; lines end in LF or CR LF, the last one may have none; empty lines are skipped; "
      "every row must have as many fields as the header. Writing: the same form, a field quoted only when it must "
      "be, the input's line end, the rows in input order; a result shows as a cell shows it (numbers in the "
      "user's locale, TRUE/FALSE, errors by name). A cell reference passes a one-cell Range, as a worksheet "
      "does.\n"
      "\n"
      "Exit status: 0 when every row was written; 1 when some cells' calls ended with a failure status (they "
      "show #VALUE!; the output is complete; the first failure is named on standard error); 2 when a formula or "
      "option cannot be read or a column is unknown; 3 when the component cannot be created or a worker cannot "
      "go on (out of memory); 4 when the input is malformed or cannot be read, or the output cannot be written "
      "(the message names the line and column, or the output and the reason; a replaced file is then left as it "
      "was).\n");
}

void AddMatch(CLI::App& app, MatchOptions& options) {
  CLI::App* match = app.add_subcommand(
      "match", "Join two CSV or TSV files by fuzzy comparison: each LEFT row with the RIGHT rows whose key most "
               "closely resembles its own");
  // Positionals are filled in the order they are added: the first bare word is LEFT, the second
  // RIGHT. Swapping these two statements would swap the files.
  match->add_option("LEFT", options.left, "The LEFT file, streamed; '-' for standard input. Required")->required();
  match->add_option("RIGHT", options.right, "The RIGHT file, read once and indexed. Required")->required();
  match
      ->add_option("--on", options.on,
                   "The key columns: LEFT's NAME against RIGHT's RIGHT_NAME (the same name when only NAME is given); "
                   "names or letters. Required")
      ->required()
      ->option_text("NAME[=RIGHT_NAME]");
  // Further blocks narrow the comparison: with `--block country --block postcode` a RIGHT row has
  // to agree in both columns to be compared.
  match
      ->add_option("--block", options.blocks,
                   "Compare only rows whose COL equals RIGHT's RIGHT_COL exactly (a country, a postcode). Give it "
                   "again for more columns")
      ->option_text("COL[=RIGHT_COL]");
  match
      ->add_option("--right-columns", options.right_columns,
                   "RIGHT columns written after its key, comma-separated names or letters (default: none)")
      ->option_text("COLUMNS");
  // The default named in the text is not set here; it is whatever min_score holds before the
  // parse, so the two must be changed together. The validator runs on a given value, not on that
  // default.
  match
      ->add_option("--min-score", options.min_score,
                   "The lowest score that counts as a match, a number from 0 to 1 (default 0.666666666666666, as "
                   "lvFUZZYVLOOKUP)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // A number from 0 to 1; NaN would let every score through.
            double score = 0;
            // The range test is negated on purpose: both comparisons are false for NaN, so it is
            // refused, where `score < 0 || score > 1` would let it pass. 0, 0.5 and 1 are
            // accepted, 1.5 and abc are not. `score` serves this test alone; CLI11 converts the
            // text again for the option.
            if (!CLI::detail::lexical_cast(text, score) || !(score >= 0 && score <= 1))
              return "a score is a number from 0 to 1, not " + text;
            // An empty text tells CLI11 that the value is accepted; any other text is the error
            // message.
            return "";
          },
          "SCORE"))
      ->option_text("SCORE");
  // `--top 1` differs from the default: both give the best row, but --top adds the match_rank
  // column. The member therefore has to show whether the option was given.
  match
      ->add_option("--top", options.top,
                   "Write up to K rows per LEFT row, best first, with a match_rank column; K from 1 to 1,000,000 "
                   "(default: the best row only, without match_rank)")
      ->check(CLI::Range(1u, 1000000u))
      ->option_text("K");
  match->add_flag("--inner", options.inner, "Leave out the LEFT rows that match nothing");
  AddFileOptions(*match, options.output, options.tsv, options.header, options.jobs, options.progress,
                 "LEFT's rows");
  match->add_flag("--score-every-row", options.score_every_row,
                  "Compare every RIGHT row instead of only those that may rank (the same result, far slower: for "
                  "checks and benchmarks)");
  // The score rules, step counts and memory sizes are written out by hand and tied to no constant
  // here; change them along with the code that enforces them.
  match->footer(
      "Example:\n"
      "  lorvane match customers.csv registry.csv --on name=company \\\n"
      "      --block country --right-columns id --top 3\n"
      "\n"
      "The score is lvFUZZYCOMPARE(left key, right key, 3, FALSE), as lvFUZZYVLOOKUP ranks rows: relative to the "
      "longer text, letter case ignored, out-of-order matches counted at 0.75. A match needs a score above 0 and "
      "at least --min-score; equal scores go to the earlier RIGHT row; empty RIGHT keys take no part.\n"
      "\n"
      "Output: LEFT's columns, then match_rank (with --top), match_row (RIGHT's data row, from 1), match_score, "
      "RIGHT's key and the --right-columns (a name that LEFT has too gets the prefix right_; two output columns "
      "of one name, such as a LEFT column named match_row, are an error). A LEFT row without a match gets one "
      "row with empty match cells, unless --inner. Rows come out in LEFT's order, each row's matches as they are "
      "ranked; memory grows with RIGHT, not with LEFT or with the output. Equal RIGHT keys are compared once. "
      "Reading and writing as `lorvane apply` does (bytes that are not UTF-8 count as U+FFFD, with a warning "
      "naming the first such field).\n"
      "\n"
      "Limits: the search of one LEFT row may take 200,000,000 counted steps (one to three seconds), and each "
      "comparison's tables 256 MB; a row that reaches either shows #VALUE! in its match cells and the run goes "
      "on. Beyond their first 1 MB, the tables of comparisons running at once come from pools of 762 MB for all "
      "workers together (six comparisons up to 64 MB, two larger ones; a comparison of long keys waits for its "
      "share), so memory stays bounded whatever --jobs is.\n"
      "\n"
      "Exit status: 0; 1 when some rows' searches failed (the first is named); 2 for an unknown column or an "
      "option that cannot be read; 3 when the component cannot be created; 4 for input that is malformed or "
      "cannot be read (file, line and column named) or output that cannot be written.\n");
}

}  // namespace

// The order of the steps matters, because CLI11 copies settings from the parent into a subcommand
// at the moment it is added.
std::unique_ptr<CLI::App> MakeCommandLine(CommandLineValues& values) {
  auto app = std::make_unique<CLI::App>(
      "lorvane " + std::string(kVersionTextUtf8) +
          ": text worksheet functions (criteria search, right-to-left text functions, regular expressions, fuzzy "
          "comparison, character filters) for single formulas, whole CSV files and fuzzy joins",
      "lorvane");
  // Set before the Add calls so that the subcommands inherit it; added earlier, they would print
  // their help with CLI11's own formatter.
  app->formatter(std::make_shared<HelpFormatter>());
  // Options are written --name on every system: on Windows too, "/path/file.csv" is a
  // file (the root of the current drive), not an option. Set before the subcommands,
  // which take it from here.
  app->allow_windows_style_options(false);
  app->set_help_flag("-h,--help", "Show this help and exit");
  // Help and version end the parse by an exception that the caller has to catch, before the check
  // for a subcommand, so `lorvane --version` works alone.
  app->set_version_flag("--version", std::string(kVersionTextUtf8), "Show the version and exit");
  // Exactly one: a run without a subcommand fails in the parse.
  app->require_subcommand(1);
  // The order of these calls is the order in which UnknownSubcommand lists the names.
  AddCall(*app);
  AddEval(*app, values);
  AddFunctionsAndHelp(*app, values);
  AddApply(*app, values.apply);
  AddMatch(*app, values.match);
  // The empty filter {} gives all the subcommands; get_subcommands() without an argument gives
  // those met in a parse, which is none at this point.
  for (CLI::App* sub : app->get_subcommands({})) sub->set_help_flag("-h,--help", "Show this help and exit");
  // Set after the subcommands, which would otherwise inherit it: `about` has no footer of its own
  // and would show these examples.
  app->footer(
      "Examples:\n"
      "  lorvane eval '=lvGETWORD(\"one two three\", 2)'\n"
      "  lorvane apply people.csv -f 'surname=lvGETWORD([name], 1, , , TRUE)'\n"
      "  lorvane match orders.csv companies.csv --on customer=company\n"
      "  lorvane help lvSEARCH\n"
      "\n"
      "`lorvane SUBCOMMAND --help` explains a subcommand and `lorvane help NAME` a function; the manual page "
      "lorvane(1) has them all.\n");
  return app;
}

// Gives an empty text when there is nothing to report: no word, an option, or a real subcommand.
// For "aply" it names the word and lists call, eval, functions, help, about, apply, match.
std::string UnknownSubcommand(const CLI::App& app, const std::string& word) {
  if (word.empty() || word.starts_with('-')) return "";
  std::string names;
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->get_name() == word) return "";
    // The parentheses are needed: + binds tighter than ?:, so without them the first name would be
    // dropped, `names` would stay empty and so would the list.
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  std::string text = "unknown subcommand \"" + word + "\"; the subcommands are " + names;
  // Someone may type a function where a subcommand belongs, as in `lorvane lvSEARCH`; the hint
  // then points to `lorvane help lvSEARCH`, with the name taken from the method table.
  if (const MethodSpec* method = FindMethod(word))
    text += " (`lorvane help " + std::string(method->name) + "` explains the function)";
  return text + "; `lorvane --help` explains them";
}

}  // namespace lorvane::cli
