#include "functions_listing.h"

#include <sstream>

#include "component/method_table.h"
#include "ui/function_reference.h"

namespace lorvane::cli {

std::string FunctionsListing() {
  std::ostringstream out;
  for (const MethodSpec* method : MethodTable())
    out << method->slot() << '\t' << ui::MethodSignature(*method) << '\t' << method->summary << '\n';
  return out.str();
}

}  // namespace lorvane::cli
