// about_entities.cpp: the 100-entry entity table and EncodeEntities.
#include "import/about_entities.h"

namespace pshelp {

namespace {

// The named references of HTML 4.01 for U+00A0 to U+00FF, in code point order.
const char16_t* const kLatin1Entities[96] = {
    u"&nbsp;",   u"&iexcl;",  u"&cent;",   u"&pound;",  u"&curren;", u"&yen;",    u"&brvbar;",
    u"&sect;",   u"&uml;",    u"&copy;",   u"&ordf;",   u"&laquo;",  u"&not;",    u"&shy;",
    u"&reg;",    u"&macr;",   u"&deg;",    u"&plusmn;", u"&sup2;",   u"&sup3;",   u"&acute;",
    u"&micro;",  u"&para;",   u"&middot;", u"&cedil;",  u"&sup1;",   u"&ordm;",   u"&raquo;",
    u"&frac14;", u"&frac12;", u"&frac34;", u"&iquest;", u"&Agrave;", u"&Aacute;", u"&Acirc;",
    u"&Atilde;", u"&Auml;",   u"&Aring;",  u"&AElig;",  u"&Ccedil;", u"&Egrave;", u"&Eacute;",
    u"&Ecirc;",  u"&Euml;",   u"&Igrave;", u"&Iacute;", u"&Icirc;",  u"&Iuml;",   u"&ETH;",
    u"&Ntilde;", u"&Ograve;", u"&Oacute;", u"&Ocirc;",  u"&Otilde;", u"&Ouml;",   u"&times;",
    u"&Oslash;", u"&Ugrave;", u"&Uacute;", u"&Ucirc;",  u"&Uuml;",   u"&Yacute;", u"&THORN;",
    u"&szlig;",  u"&agrave;", u"&aacute;", u"&acirc;",  u"&atilde;", u"&auml;",   u"&aring;",
    u"&aelig;",  u"&ccedil;", u"&egrave;", u"&eacute;", u"&ecirc;",  u"&euml;",   u"&igrave;",
    u"&iacute;", u"&icirc;",  u"&iuml;",   u"&eth;",    u"&ntilde;", u"&ograve;", u"&oacute;",
    u"&ocirc;",  u"&otilde;", u"&ouml;",   u"&divide;", u"&oslash;", u"&ugrave;", u"&uacute;",
    u"&ucirc;",  u"&uuml;",   u"&yacute;", u"&thorn;",  u"&yuml;",
};

}  // namespace

// The four markup characters lie outside the Latin-1 range and are matched first. The returned
// pointers refer to string literals, so callers may keep them and must not free them.
const char16_t* AboutEntity(char16_t c) {
    switch (c) {
        case u'"':
            return u"&quot;";
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        default:
            break;
    }
    // The range check keeps the index within the 96 entries, 0 to 95. For example, U+00E9 gives
    // 0xE9 - 0xA0 = 73, the eacute entry.
    if (c >= 0x00A0 && c <= 0x00FF) return kLatin1Entities[c - 0x00A0];
    return nullptr;
}

// Text added to the result is not scanned again, so the ampersand of a new entity stays intact. A
// second call on the same line would encode that ampersand, so each line must pass through here
// once.
void EncodeEntities(String& line) {
    std::size_t first = 0;
    while (first < line.size() && AboutEntity(line[first]) == nullptr) ++first;
    if (first == line.size()) return;  // the common case: nothing to encode
    // The prefix before the first hit is copied unchanged. For "a < b", first is 2, so "a " is
    // copied and the loop starts at the bracket.
    String encoded(line, 0, first);
    // The 16 extra characters are only an allowance for growth; a line with many entities still
    // grows as needed.
    encoded.reserve(line.size() + 16);
    for (std::size_t i = first; i < line.size(); ++i) {
        if (const char16_t* entity = AboutEntity(line[i])) {
            encoded += entity;
        } else {
            encoded += line[i];
        }
    }
    line.swap(encoded);
}

}  // namespace pshelp
