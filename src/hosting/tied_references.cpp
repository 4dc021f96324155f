/*
 * Words the invalid-argument failure that ResolveTied gives for an unlisted node.
 */
#include "hosting/tied_references.h"

namespace lorvane {

Failure UntiedReference() { return MakeFailure(FailureCode::kInvalidArgument, u"The reference is not tied to a column"); }

}  // namespace lorvane
