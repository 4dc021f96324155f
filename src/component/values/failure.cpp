#include "component/values/failure.h"

#include <stdexcept>

namespace lorvane {

Failure MakeFailure(FailureCode code, std::u16string_view description, int32_t host_error) {
  return Failure{code, std::u16string(description), host_error};
}

Failure TypeMismatch(std::u16string_view what) { return MakeFailure(FailureCode::kTypeMismatch, what); }

Failure InvalidArgument(std::u16string_view what) {
  return MakeFailure(FailureCode::kInvalidArgument, what);
}

Failure OverflowFailure(std::u16string_view what) { return MakeFailure(FailureCode::kOverflow, what); }

void OutcomeWrongSide() { throw std::logic_error("Outcome: accessor of the side it does not hold"); }

}  // namespace lorvane
