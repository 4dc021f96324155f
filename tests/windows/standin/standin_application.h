// The stand-in spreadsheet application's object model: exactly the members that the
// component uses of a spreadsheet application, and a few for the tests.
//
//   Application.WorksheetFunction       Find, Search, Replace, Substitute, answered by
//                                       the library's built-in host
//   Application.DisplayAlerts           read and write (recorded)
//   Application.ScreenUpdating          read and write (recorded)
//   Application.AddIns                  Count, Item(i), For Each; each add-in's Name
//                                       and Installed
//   Application.MacroOptions(7 args)    recorded with its seven arguments
//   Application.Quit                    ends the stand-in
//
// For the tests:
//   StandinFail(operation, number, count)  the next `count` calls of `operation`
//       ("DisplayAlerts", "ScreenUpdating", "AddIns", "MacroOptions",
//       "WorksheetFunction", or "" for any of them) raise error `number` (429, 50290,
//       40040 or any other); entries are used in the order given
//   StandinSetAddIns(list)   the add-ins, as "name:1;other.xla:0" (1: installed)
//   StandinLog               what was called, one line per call, tab between fields:
//       "DisplayAlerts\tFalse", "AddIns", "WorksheetFunction", "MacroOptions\t<7 arguments>",
//       "fail\t50290\tDisplayAlerts"
//   StandinDelay(ms)         the next read of WorksheetFunction answers after `ms`
//   StandinClearLog          empties the log and the failures to come
//
// With a log file (set_log_file) every line is also appended to it, in UTF-8.
#pragma once

#include <string>

#include "dispatch_object.h"

namespace lorvane::standin {

// A new application object (one reference, the caller's). `on_last_client` runs when the
// last client that held it through COM lets go of it (the connections that COM counts
// through IExternalConnection).
DispatchObject* NewApplication(std::wstring log_file, void (*on_last_client)());

}  // namespace lorvane::standin
