// test_helper.cpp: where the build put the helper program.
#include "support/test_helper.h"

#include "support/paths.h"

namespace pshelp {
namespace test_support {

String TestHelperPath() { return WidePath(Utf8ToPath(PSHELP_TEST_HELPER)); }

}  // namespace test_support
}  // namespace pshelp
