// The `lorvane` program: the component's command-line host.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "about_text.h"
#include "apply_command.h"
#include "call_session.h"
#include "component/cls_lorvane.h"
#include "component/values/utf.h"
#include "component/values/version.h"
#include "eval_command.h"
#include "functions_listing.h"
#include "hosting/instance.h"
#include "match_command.h"
#include "registered_functions.h"

namespace {

// The one instance of the process; the component reads the locale from the environment
// itself, so nothing here touches the process's locale.
std::unique_ptr<lorvane::clsLorvane> CreateInstance() {
  auto created = lorvane::CreateInstance();
  if (!created) {
    std::cerr << "lorvane: " << lorvane::Utf16ToUtf8(created.failure().description) << '\n';
    return nullptr;
  }
  return std::move(created).value();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"lorvane " + std::string(lorvane::kVersionTextUtf8) +
               ": text worksheet functions (criteria search, right-to-left text functions, regular "
               "expressions, fuzzy comparison, character filters)",
               "lorvane"};
  app.set_version_flag("--version", std::string(lorvane::kVersionTextUtf8));
  app.require_subcommand(1);

  CLI::App* call = app.add_subcommand(
      "call", "Read calls as JSON lines on standard input, {\"fn\":NAME,\"args\":[VALUE,...]}, and answer each "
              "with one JSON line on standard output");
  CLI::App* eval = app.add_subcommand(
      "eval", "Evaluate one formula written as in a worksheet cell and print the result as the cell shows it");
  std::string formula;
  bool json = false;
  eval->add_option("formula", formula,
                   "The formula, with or without a leading '=', for example '=lvGETWORD(\"one two three\", 2)'. "
                   "Put -- before a formula that starts with '-'")
      ->required();
  eval->add_flag("--json", json, "Print the result in the JSON encoding of `lorvane call`");
  eval->footer(
      "Exit status: 0 with a result, 1 when a call ends with a failure status (its message on standard error), "
      "2 when the formula cannot be read (the place marked on standard error).\n");
  CLI::App* functions = app.add_subcommand("functions", "List the functions: slot, signature, summary");
  bool registered = false;
  functions->add_flag("--registered", registered,
                      "List the descriptions registered for the Insert Function dialog, under their category");
  CLI::App* about = app.add_subcommand("about", "Show the About text: version and web address");

  lorvane::cli::ApplyOptions apply_options;
  CLI::App* apply = app.add_subcommand(
      "apply", "Evaluate formulas on every row of a CSV or TSV file and write the rows with the results as new columns");
  apply->add_option("input", apply_options.input, "The CSV file (RFC 4180); '-' or none for standard input");
  apply->add_option("-f,--formula", apply_options.formulas,
                    "NAME=FORMULA: a result column NAME computed by FORMULA, written as in `lorvane eval`, with the "
                    "row's cells as [header name] or as a column letter (A, B, ..., AA). Give it again for more "
                    "columns; a NAME equal to a written input column's header replaces that column's values")
      ->required();
  apply->add_option("-o,--output", apply_options.output,
                    "Write to this file instead of standard output. It is written as a temporary file beside it and "
                    "renamed at the end, so a failed run leaves the file as it was");
  apply->add_flag("--tsv", apply_options.tsv, "Fields separated by tabs instead of commas, input and output");
  apply->add_flag("--text", apply_options.keep_text,
                  "Pass every cell as Text; without it a cell that reads as a number in the user's locale is a "
                  "Number, and an empty cell is Empty");
  apply->add_flag("!--no-header", apply_options.header,
                  "The first row is data, not column names: refer to columns by letter; the output has no header row");
  apply->add_option("--keep", apply_options.keep,
                    "Write only these input columns, in this order (comma-separated names or letters; '' for none)");
  apply->add_option("--drop", apply_options.drop, "Do not write these input columns (comma-separated names or letters)");
  apply->add_option("--join", apply_options.join,
                    "Write an Array result as its cells joined by this separator (a list in the cross layout as its "
                    "list); without it an Array shows as {a,b;c,d}");
  apply->add_option("-j,--jobs", apply_options.jobs,
                    "Worker threads, each with its own component instance (default: the number of cores it may use)")
      ->check(CLI::Range(1u, 256u));
  apply->add_flag("!--no-progress", apply_options.progress,
                  "No progress line (it is shown on standard error only when that is a terminal)");
  apply->footer(
      "Examples:\n"
      "  lorvane apply people.csv --formula 'surname=lvGETWORD([name], 1, , , TRUE)'\n"
      "  lorvane apply people.csv -f 'digits=lvREPLACE([phone], \"[0-9]{1,}\", \"#\", , -1)' --keep name -o out.csv\n"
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
      "go on (out of memory); 4 when the input is "
      "malformed or cannot be read, or the output cannot be written (the message names the line and column; "
      "--output is then left as it was).\n");

  lorvane::cli::MatchOptions match_options;
  CLI::App* match = app.add_subcommand(
      "match", "Join two CSV or TSV files by fuzzy comparison: each LEFT row with the RIGHT rows whose key most "
               "closely resembles its own");
  match->add_option("left", match_options.left, "The LEFT file, streamed; '-' for standard input")->required();
  match->add_option("right", match_options.right, "The RIGHT file, read once and indexed")->required();
  match->add_option("--on", match_options.on,
                    "NAME[=RIGHT_NAME]: the key columns, LEFT's NAME against RIGHT's RIGHT_NAME (default the same "
                    "name); names or letters")
      ->required();
  match->add_option("--block", match_options.blocks,
                    "COL[=RIGHT_COL]: compare only rows whose COL equals RIGHT's RIGHT_COL exactly (a country, a "
                    "postcode). Give it again for more columns");
  match->add_option("--right-columns", match_options.right_columns,
                    "RIGHT columns written after its key, comma-separated names or letters");
  match->add_option("--min-score", match_options.min_score,
                    "The lowest score that counts as a match, from 0 to 1 (default 0.666666666666666, as "
                    "lvFUZZYVLOOKUP)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // A number from 0 to 1; NaN would let every score through.
            double score = 0;
            if (!CLI::detail::lexical_cast(text, score) || !(score >= 0 && score <= 1))
              return "a score is a number from 0 to 1, not " + text;
            return "";
          },
          "SCORE"));
  match->add_option("--top", match_options.top,
                    "Write up to K rows per LEFT row, best first, with a match_rank column (default: the best row only)")
      ->check(CLI::Range(1u, 1000000u));
  match->add_flag("--inner", match_options.inner, "Leave out the LEFT rows that match nothing");
  match->add_option("-o,--output", match_options.output,
                    "Write to this file instead of standard output (through a temporary file renamed at the end)");
  match->add_flag("--tsv", match_options.tsv, "Fields separated by tabs instead of commas, input and output");
  match->add_flag("!--no-header", match_options.header,
                  "The first rows are data: refer to columns by letter; the output has no header row");
  match->add_option("-j,--jobs", match_options.jobs,
                    "Worker threads over LEFT's rows (default: the number of cores it may use)")
      ->check(CLI::Range(1u, 256u));
  match->add_flag("!--no-progress", match_options.progress, "No progress line on a terminal");
  match->add_flag("--score-every-row", match_options.score_every_row,
                  "Compare every RIGHT row instead of only those that may rank (the same result, far slower: for "
                  "checks and benchmarks)");
  match->footer(
      "Example:\n"
      "  lorvane match customers.csv registry.csv --on name=company --block country --right-columns id --top 3\n"
      "\n"
      "The score is lvFUZZYCOMPARE(left key, right key, 3, FALSE), as lvFUZZYVLOOKUP ranks rows: relative to the "
      "longer text, letter case ignored, out-of-order matches counted at 0.75. A match needs a score above 0 and "
      "at least --min-score; equal scores go to the earlier RIGHT row; empty RIGHT keys take no part.\n"
      "\n"
      "Output: LEFT's columns, then match_rank (with --top), match_row (RIGHT's data row, from 1), match_score, "
      "RIGHT's key and the --right-columns (a name that LEFT has too gets the prefix right_). A LEFT row without "
      "a match gets one row with empty match cells, unless --inner. Rows come out in LEFT's order; memory grows "
      "with RIGHT, not with LEFT. Reading and writing as `lorvane apply` does.\n"
      "\n"
      "Limits: the search of one LEFT row may take 200,000,000 counted steps (one to three seconds), and each "
      "comparison's tables 256 MB; a row that reaches either shows #VALUE! in its match cells and the run goes "
      "on. Beyond their first 8 MB, the tables of comparisons running at once come from one pool of 512 MB for "
      "all workers (a comparison of long keys waits for its share), so memory stays bounded whatever --jobs "
      "is.\n"
      "\n"
      "Exit status: 0; 1 when some rows' searches failed (the first is named); 2 for an unknown column or an "
      "option that cannot be read; 3 when the component cannot be created; 4 for input that is malformed or "
      "cannot be read (file, line and column named) or output that cannot be written.\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  if (*functions) {
    std::cout << (registered ? lorvane::cli::RegisteredFunctionsListing() : lorvane::cli::FunctionsListing());
    return 0;
  }
  if (*about) {
    std::cout << lorvane::cli::AboutText();
    return 0;
  }
  if (*eval) return lorvane::cli::RunEval(formula, json, CreateInstance, stdout, stderr);
  if (*apply) return lorvane::cli::RunApply(apply_options, stderr);
  if (*match) return lorvane::cli::RunMatch(match_options, stderr);
  auto instance = CreateInstance();
  if (!instance) return 3;
  if (*call) {
    // A closed output ends the session with a status, not with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return lorvane::cli::RunCallSession(*instance, STDIN_FILENO, stdout);
  }
  return 2;
}
