' The component from a script, late-bound: each line printed is checked by
' tests/windows/vbscript_calls.sh. ASCII only (Wine's VBScript reads files as ANSI).
Option Explicit

' A cell reference as a spreadsheet passes one: an object with a Value.
Class Cell
  Public Text
  Public Default Property Get Value
    Value = Text
  End Property
End Class

Dim lorvane, result, reference
Set lorvane = CreateObject("Lorvane.clsLorvane")

WScript.Echo "test: " & lorvane.lvTEST()
WScript.Echo "version: " & lorvane.lvVERSION()
WScript.Echo "search: " & lorvane.lvSEARCH("one two three", " ")
WScript.Echo "search from the right: " & lorvane.lvSEARCH("one two three", " ", , , , , , , True)

' An omitted argument in the middle, and a several-cell result.
result = lorvane.lvSEARCH("one two three", " ", , 11)
WScript.Echo "list: " & LBound(result, 1) & "-" & UBound(result, 1) & " by " & LBound(result, 2) & "-" & _
  UBound(result, 2) & ": " & result(1, 1) & " " & result(1, 2) & " " & result(2, 1) & " [" & TypeName(result(2, 2)) & "]"

' A list argument as a script's array (counted from 0).
WScript.Echo "exclude: " & lorvane.lvEXCLUDE(Array("Hello, World", "o", "l"))

' A Range read through its Value, and the text the function writes back into the variable.
Set reference = New Cell
reference.Text = "a b c"
WScript.Echo "count in a cell: " & lorvane.lvCOUNTINCELL(reference, " ") & ", the variable now " & TypeName(reference) & _
  " '" & reference & "'"

' A trapped function's failure result is text, not an error.
WScript.Echo "trapped: " & lorvane.lvST("abc") & " " & TypeName(lorvane.lvST("abc"))

' A function without a trap fails the call: a script error with its number.
On Error Resume Next
result = lorvane.lvREVERSE(Array(1, 2))
WScript.Echo "failure: " & Err.Number & " " & Err.Description
Err.Clear
result = lorvane.lvEXCLUDE(Null)
WScript.Echo "null: " & Err.Number
Err.Clear
On Error GoTo 0
WScript.Echo "still answers: " & lorvane.lvREVERSE("abc")
