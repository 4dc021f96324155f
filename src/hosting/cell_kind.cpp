/*
 * Decides by a value's kind alone; a Range is refused too, through the default case.
 */
#include "hosting/cell_kind.h"

namespace lorvane {

bool IsCellKind(const WorksheetValue& value) {
  switch (value.kind()) {
    case ValueKind::kEmpty:
    case ValueKind::kText:
    case ValueKind::kNumber:
    case ValueKind::kBoolean:
    case ValueKind::kError: return true;
    default: return false;
  }
}

}  // namespace lorvane
