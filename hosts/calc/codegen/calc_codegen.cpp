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

// A table parameter is declared as a cell range: Calc then hands the range object
// itself instead of a fresh copy of its values for every call, which costs far more than
// a lookup (hosts/calc/range_tables.h reads it once and keeps it). Calc accepts only a
// reference in that place, no array constant or single value (Err:504 before the add-in
// is called), and no parameter type takes both. A function with a table also takes the
// calling document's model, which Calc fills in and does not show, as the last
// parameter: the kept tables are the document's. Every other parameter but a variable
// list is `any`.
bool HasTable(const MethodSpec& method) {
  for (const ParamSpec& param : method.params)
    if (param.is_table()) return true;
  return false;
}

const char* IdlType(const ParamSpec& param) {
  if (param.is_list()) return "sequence<any> ";
  if (param.is_table()) return "com::sun::star::table::XCellRange ";
  return "any ";
}

const char* CppType(const ParamSpec& param) {
  if (param.is_list()) return "const css::uno::Sequence<css::uno::Any>& ";
  if (param.is_table()) return "const css::uno::Reference<css::table::XCellRange>& ";
  return "const css::uno::Any& ";
}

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
      out << "[in] " << IdlType(param) << IdlParameterName(param.name);
    }
    if (HasTable(*method)) out << ", [in] com::sun::star::beans::XPropertySet callerDocument";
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
      out << CppType(param) << "a" << index++;
    }
    const bool has_table = HasTable(*method);
    if (has_table) out << ", const css::uno::Reference<css::beans::XPropertySet>& document";
    out << ") override {\n    return Dispatch(" << method->slot() << ", {";
    for (int i = 0; i < index; ++i) {
      if (i) out << ", ";
      const ParamSpec& param = method->params[static_cast<std::size_t>(i)];
      if (param.is_list() || param.is_table())
        out << "css::uno::Any(a" << i << ")";  // a sequence or a range object, in an any
      else
        out << "a" << i;
    }
    out << "}" << (has_table ? ", document" : "") << ");\n}\n";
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
