// What the tests of prepared calls compare: two outcomes alike, a value or a failure with
// the same code and description.
#pragma once

#include <gtest/gtest.h>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane {

inline void ExpectSameOutcome(const Outcome<WorksheetValue>& a, const Outcome<WorksheetValue>& b) {
  ASSERT_EQ(a.ok(), b.ok());
  if (a.ok()) {
    EXPECT_EQ(a.value(), b.value());
  } else {
    EXPECT_EQ(a.failure().code, b.failure().code);
    EXPECT_EQ(a.failure().description, b.failure().description);
  }
}

}  // namespace lorvane
