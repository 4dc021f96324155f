// Writes the component's type library source (IDL) and the C++ methods of its dual
// interface, both from the method table, so that the interface cannot drift from the
// component's functions:
//
//   lorvane_com_codegen IDL_FILE METHODS_FILE
//
// Each method takes every parameter by reference ([in, out] VARIANT*, a plain-text one
// as BSTR*), the optional ones marked optional, and gives its result as [out, retval];
// its dispatch identifier is its slot.
#include <fstream>
#include <iostream>
#include <string>

#include "component/class_identity.h"
#include "component/method_table.h"

using lorvane::MethodSpec;
using lorvane::ParamSpec;
using lorvane::ResultKind;

namespace {

std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }
// "{...}" -> "..." as IDL's uuid() takes it.
std::string Uuid(std::wstring_view registry_form) { return Narrow(registry_form.substr(1, registry_form.size() - 2)); }

std::string ResultType(const MethodSpec& method) { return method.result == ResultKind::kText ? "BSTR*" : "VARIANT*"; }

void WriteIdl(std::ostream& out) {
  out << "// Generated from the method table by lorvane_com_codegen; do not edit.\n"
         "import \"oaidl.idl\";\n\n"
         "[uuid("
      << Uuid(lorvane::kTypeLibraryId) << "), version(" << lorvane::kTypeLibraryMajorVersion << "."
      << lorvane::kTypeLibraryMinorVersion
      << "), helpstring(\"lorvane: text worksheet functions\")]\n"
         "library "
      << Narrow(lorvane::kTypeLibraryName)
      << " {\n"
         "  importlib(\"stdole2.tlb\");\n\n"
         "  [uuid("
      << Uuid(lorvane::kInterfaceId)
      << "), version(1.0), dual, nonextensible, oleautomation, hidden]\n"
         "  interface "
      << Narrow(lorvane::kInterfaceName) << " : IDispatch {\n";
  for (const MethodSpec* method : lorvane::MethodTable()) {
    out << "    [id(" << method->slot() << "), helpstring(\"" << method->summary << "\")]\n    HRESULT "
        << method->name << "(";
    bool first = true;
    for (const ParamSpec& param : method->params) {
      if (!first) out << ", ";
      first = false;
      out << (param.optional ? "[in, out, optional] " : "[in, out] ") << (param.plain_text ? "BSTR* " : "VARIANT* ")
          << param.name;
    }
    if (method->result != ResultKind::kNone) out << (first ? "" : ", ") << "[out, retval] " << ResultType(*method) << " result";
    out << ");\n";
  }
  out << "  };\n\n"
         "  [uuid("
      << Uuid(lorvane::kClassId)
      << "), version(1.0), helpstring(\"The worksheet functions of lorvane\")]\n"
         "  coclass "
      << Narrow(lorvane::kClassName) << " {\n    [default] interface " << Narrow(lorvane::kInterfaceName)
      << ";\n  };\n};\n";
}

// The methods of the interface's table: each gathers its parameters and calls the one
// dispatcher, CallSlot, as a call by name does.
void WriteMethods(std::ostream& out) {
  out << "// Generated from the method table by lorvane_com_codegen; do not edit.\n"
         "// Included inside the definition of the class that implements the interface.\n";
  for (const MethodSpec* method : lorvane::MethodTable()) {
    out << "HRESULT STDMETHODCALLTYPE " << method->name << "(";
    std::size_t index = 0;
    for (const ParamSpec& param : method->params) {
      if (index) out << ", ";
      out << (param.plain_text ? "BSTR* a" : "VARIANT* a") << index++;
    }
    if (method->result != ResultKind::kNone) out << (index ? ", " : "") << ResultType(*method) << " result";
    out << ") override {\n";
    out << "  ArgumentPlace places[] = {";
    for (std::size_t i = 0; i < index; ++i) out << (i ? ", " : "") << "ArgumentPlace::Of(a" << i << ")";
    if (index == 0) out << "ArgumentPlace::None()";
    out << "};\n  return CallSlot(" << method->slot() << ", std::span<ArgumentPlace>(places, " << index << "), "
        << (method->result == ResultKind::kNone ? "ResultPlace::None()" : "ResultPlace::Of(result)") << ");\n}\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lorvane_com_codegen IDL_FILE METHODS_FILE\n";
    return 2;
  }
  std::ofstream idl(argv[1], std::ios::binary), methods(argv[2], std::ios::binary);
  if (!idl || !methods) {
    std::cerr << "lorvane_com_codegen: cannot write the output files\n";
    return 1;
  }
  WriteIdl(idl);
  WriteMethods(methods);
  return idl && methods ? 0 : 1;
}
