// temporary_files.cpp: temporary file names carrying their writer's process id, and the
// failure a file call leaves for its thread.
//
// A new version is written to a temporary file beside the old one and renamed over it: the
// rename is atomic, so a reader or a crash sees the old file or the new one. A writer that
// dies before its rename leaves its temporary file behind; its name carries the writer's
// process id, so the next writer can tell that nobody will rename it any more.
#include "platform/temporary_files.h"

#include <atomic>
#include <climits>
#include <string>

#include "platform/platform.h"

namespace pshelp {
namespace platform {

namespace {

thread_local FileFailure t_LastFailure = FileFailure::None;

std::atomic<unsigned> g_TemporaryCounter{0};

String Decimal(unsigned long value) {
    const std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

}  // namespace

namespace detail {

long WriterOfTemporaryName(const String& name) {
    const String suffix = u".tmp";
    if (name.size() < 8 || name[0] != u'.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const String stem = name.substr(0, name.size() - suffix.size());
    const std::size_t counterDot = stem.rfind(u'.');
    if (counterDot == String::npos || counterDot == 0) return 0;
    const std::size_t pidDot = stem.rfind(u'.', counterDot - 1);
    if (pidDot == String::npos || pidDot == 0) return 0;
    const auto allDigits = [&](std::size_t from, std::size_t to) {
        if (from >= to || to - from > 12) return false;
        for (std::size_t i = from; i < to; ++i) {
            if (stem[i] < u'0' || stem[i] > u'9') return false;
        }
        return true;
    };
    if (!allDigits(pidDot + 1, counterDot) || !allDigits(counterDot + 1, stem.size())) return 0;
    // At most 12 digits: no overflow here; a number past a long's range reads as its largest.
    unsigned long long writer = 0;
    for (std::size_t i = pidDot + 1; i < counterDot; ++i)
        writer = writer * 10 + static_cast<unsigned>(stem[i] - u'0');
    const unsigned long long largest = static_cast<unsigned long long>(LONG_MAX);
    return static_cast<long>(writer < largest ? writer : largest);
}

}  // namespace detail

FileFailure LastFileFailure() { return t_LastFailure; }

void SetLastFileFailure(FileFailure failure) { t_LastFailure = failure; }

const char* DescribeFileFailure(FileFailure failure) {
    switch (failure) {
        case FileFailure::None:
            return "no failure";
        case FileFailure::NoSpace:
            return "no space left on the device";
        case FileFailure::Permission:
            return "permission denied";
        case FileFailure::FolderInTheWay:
            return "a folder is in the way";
        case FileFailure::NoFolder:
            return "its folder does not exist";
        case FileFailure::Other:
            break;
    }
    return "the write failed";
}

String TemporaryFileName(const String& name) {
    return u"." + name + u"." + Decimal(detail::CurrentProcessId()) + u"." +
           Decimal(g_TemporaryCounter.fetch_add(1)) + u".tmp";
}

}  // namespace platform
}  // namespace pshelp
