// Writes the add-in's interface (UNO IDL) and the C++ methods that implement it, both
// from the method table, so that Calc's functions cannot drift from the component's.
//
//   calc_codegen IDL_FILE METHODS_FILE
#include <fstream>
#include <iostream>
#include <string>

#include "calc_names.h"
#include "component/method_table.h"

using lorvane::MethodSpec;
using lorvane::ParamSpec;
using lorvane::calc::IdlMethodName;
using lorvane::calc::IdlParameterName;

namespace {

// Every parameter but a variable list is `any`, tables too. Calc copies a range into a
// fresh sequence of rows for every call of an `any` parameter, which costs far more than
// a lookup; a parameter declared as com::sun::star::table::XCellRange would receive the
// range object instead, but Calc then refuses an array constant or a single value in
// that place (Err:504, before the add-in is called), and no parameter type takes both.
// Tables written as constants keep working; hosts/calc/remembered_blocks.h spares the
// conversion of a range that comes again.
void WriteIdl(std::ostream& out) {
  out << "// Generated from the method table by calc_codegen; do not edit.\n"
         "module org { module lorvane { module calc {\n"
         "interface XLorvane : com::sun::star::uno::XInterface {\n";
  for (const MethodSpec* method : lorvane::MethodTable()) {
    out << "    any " << IdlMethodName(method->name) << "(";
    bool first = true;
    for (const ParamSpec& param : method->params) {
      if (!first) out << ", ";
      first = false;
      out << "[in] " << (param.is_list() ? "sequence<any> " : "any ") << IdlParameterName(param.name);
    }
    out << ");\n";
  }
  out << "};\n}; }; };\n";
}

void WriteMethods(std::ostream& out) {
  out << "// Generated from the method table by calc_codegen; do not edit.\n"
         "// Included inside the definition of class LorvaneAddIn.\n";
  for (const MethodSpec* method : lorvane::MethodTable()) {
    out << "css::uno::Any SAL_CALL " << IdlMethodName(method->name) << "(";
    bool first = true;
    int index = 0;
    for (const ParamSpec& param : method->params) {
      if (!first) out << ", ";
      first = false;
      if (param.is_list())
        out << "const css::uno::Sequence<css::uno::Any>& a" << index++;
      else
        out << "const css::uno::Any& a" << index++;
    }
    out << ") override {\n    return Dispatch(" << method->slot() << ", {";
    for (int i = 0; i < index; ++i) {
      if (i) out << ", ";
      if (method->params[static_cast<std::size_t>(i)].is_list())
        out << "css::uno::Any(a" << i << ")";
      else
        out << "a" << i;
    }
    out << "});\n}\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: calc_codegen IDL_FILE METHODS_FILE\n";
    return 2;
  }
  std::ofstream idl(argv[1]), methods(argv[2]);
  if (!idl || !methods) {
    std::cerr << "calc_codegen: cannot write the output files\n";
    return 1;
  }
  WriteIdl(idl);
  WriteMethods(methods);
  return idl && methods ? 0 : 1;
}
