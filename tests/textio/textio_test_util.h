// textio_test_util.h: line splitting and joining, to hold the texts the readers give against
// their lines, with the shared temporary folders and byte helpers the textio tests use.
#pragma once

#include <string>
#include <vector>

#include "pshelp/types.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace pshelp {
namespace test_support {

// The lines of a text split at CR LF, CR and LF.
inline std::vector<String> SplitLines(const String& text) {
    std::vector<String> lines;
    String current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(current);
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            current += c;
        }
    }
    lines.push_back(current);
    return lines;
}

inline String Join(const std::vector<String>& lines, const String& separator) {
    String joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? separator : u"") + lines[i];
    return joined;
}

}  // namespace test_support
}  // namespace pshelp
