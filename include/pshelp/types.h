// types.h: the text types of the engine. All text inside is UTF-16.
//
//   String name = u"Get-ChildItem";
//   StringArray names{name};
#pragma once

#include <string>
#include <vector>

namespace pshelp {

// Wide text: UTF-16 code units.
using String = std::u16string;
// An ordered array of wide strings, filled by the list getters.
using StringArray = std::vector<String>;

}  // namespace pshelp

// The character type of the C exports: wchar_t on Windows (UTF-16 there), char16_t elsewhere.
#if defined(_WIN32)
typedef wchar_t HelpChar;
#else
typedef char16_t HelpChar;
#endif
