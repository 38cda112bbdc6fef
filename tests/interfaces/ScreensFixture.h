#pragma once

// The screens' tests run on the shared interface fixture.

#include "tests/support/InterfaceFixture.h"

namespace screens_test {

using platform::Node;
using platform::Vector2;
using platform::Vector3;
using testing_support::TimedAnimation;
using ScreensTest = testing_support::InterfaceTest;

} // namespace screens_test
