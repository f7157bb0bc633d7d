// char_class.cpp: the letter/digit test over the Unicode tables.
#include "text/char_class.h"

#include "text/unicode_tables.h"

namespace pshelp {
namespace text {

bool IsAlphaNumeric(char16_t c) {
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return detail::GetUnicodeTables().alnum[c] != 0;
}

}  // namespace text
}  // namespace pshelp
