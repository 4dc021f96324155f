' VBScript's own InStr against lvSEARCH through the component, the same search in the
' same loop; prints the seconds of each (Timer), one line each, for
' bench/windows_boundary_bench.sh. ASCII only.
Option Explicit
Dim lorvane, i, found, started, calls, text
calls = CLng(WScript.Arguments(0))
text = "one two three four five six"
Set lorvane = CreateObject("Lorvane.clsLorvane")
started = Timer
For i = 1 To calls
  found = InStr(1, text, " ", vbBinaryCompare)
Next
WScript.Echo "InStr " & (Timer - started) & " " & found
started = Timer
For i = 1 To calls
  found = lorvane.lvSEARCH(text, " ")
Next
WScript.Echo "lvSEARCH " & (Timer - started) & " " & found
