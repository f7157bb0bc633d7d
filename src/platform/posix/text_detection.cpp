// text_detection.cpp: the statistical test for unmarked UTF-16 text.
#include "platform/platform.h"

namespace pshelp {
namespace platform {

bool LooksLikeUtf16(const void* bytes, std::size_t size) {
    if (!bytes || size < 2 || size % 2 != 0) return false;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    const std::size_t units = size / 2;
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i < units; ++i) {
        zeroEven += p[2 * i] == 0;
        zeroOdd += p[2 * i + 1] == 0;
    }
    // Text in the Latin range has a zero high byte in most units and few zero low bytes:
    // at least half the units zero on one side, and at most a tenth on the other.
    const auto oneSided = [units](std::size_t many, std::size_t few) {
        return many * 2 >= units && few * 10 <= units;
    };
    return oneSided(zeroOdd, zeroEven) || oneSided(zeroEven, zeroOdd);
}

}  // namespace platform
}  // namespace pshelp
