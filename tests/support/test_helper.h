// test_helper.h: the path of the small helper program (support/helper/test_helper.cpp)
// that tests start as a child process, on every system.
//
//     EXPECT_TRUE(platform::RunAndWait(TestHelperPath(), u"sleep=30", 1));
#pragma once

#include "pshelp/types.h"

namespace pshelp {
namespace test_support {

// The helper's path, as the build placed it.
String TestHelperPath();

}  // namespace test_support
}  // namespace pshelp
