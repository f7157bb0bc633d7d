// html_entities.cpp: the named character references of HTML 4 (and a few common later
// ones) and the decoding of named and numeric references.
#include "htmlpage/html_entities.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pshelp {

namespace {

// Turns HTML character references into UTF-16 text. DecodeCharacterReference looks at the text
// from its '&' on and sends "&#" to DecodeNumeric and names to LookUpEntity, which searches one
// sorted table merged from the two name lists at first use. Both ways end in AppendCodePoint,
// which writes one or two units to the output. On success `used` holds the number of input units
// to skip; on false neither `used` nor the output has changed, so the caller can keep the '&' as
// plain text.
struct Entity {
    const char* name;
    // Must not be 0, which LookUpEntity returns for an unknown name.
    char32_t code;
};

// Latin-1 supplement, U+00A0 to U+00FF, in code order.
const char* const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The order is free, as SortedEntities sorts the names. Case counts: "dagger" is 8224 and "Dagger"
// 8225. A name needs ASCII letters and digits only, or LookUpEntity rejects it before searching.
const Entity kOtherEntities[] = {
    // markup-significant and special
    {"quot", 34},
    {"amp", 38},
    {"apos", 39},
    {"lt", 60},
    {"gt", 62},
    {"OElig", 338},
    {"oelig", 339},
    {"Scaron", 352},
    {"scaron", 353},
    {"Yuml", 376},
    {"circ", 710},
    {"tilde", 732},
    {"ensp", 8194},
    {"emsp", 8195},
    {"thinsp", 8201},
    {"zwnj", 8204},
    {"zwj", 8205},
    {"lrm", 8206},
    {"rlm", 8207},
    {"ndash", 8211},
    {"mdash", 8212},
    {"lsquo", 8216},
    {"rsquo", 8217},
    {"sbquo", 8218},
    {"ldquo", 8220},
    {"rdquo", 8221},
    {"bdquo", 8222},
    {"dagger", 8224},
    {"Dagger", 8225},
    {"permil", 8240},
    {"lsaquo", 8249},
    {"rsaquo", 8250},
    {"euro", 8364},
    // symbols and Greek letters
    {"fnof", 402},
    {"Alpha", 913},
    {"Beta", 914},
    {"Gamma", 915},
    {"Delta", 916},
    {"Epsilon", 917},
    {"Zeta", 918},
    {"Eta", 919},
    {"Theta", 920},
    {"Iota", 921},
    {"Kappa", 922},
    {"Lambda", 923},
    {"Mu", 924},
    {"Nu", 925},
    {"Xi", 926},
    {"Omicron", 927},
    {"Pi", 928},
    {"Rho", 929},
    {"Sigma", 931},
    {"Tau", 932},
    {"Upsilon", 933},
    {"Phi", 934},
    {"Chi", 935},
    {"Psi", 936},
    {"Omega", 937},
    {"alpha", 945},
    {"beta", 946},
    {"gamma", 947},
    {"delta", 948},
    {"epsilon", 949},
    {"zeta", 950},
    {"eta", 951},
    {"theta", 952},
    {"iota", 953},
    {"kappa", 954},
    {"lambda", 955},
    {"mu", 956},
    {"nu", 957},
    {"xi", 958},
    {"omicron", 959},
    {"pi", 960},
    {"rho", 961},
    {"sigmaf", 962},
    {"sigma", 963},
    {"tau", 964},
    {"upsilon", 965},
    {"phi", 966},
    {"chi", 967},
    {"psi", 968},
    {"omega", 969},
    {"thetasym", 977},
    {"upsih", 978},
    {"piv", 982},
    {"bull", 8226},
    {"hellip", 8230},
    {"prime", 8242},
    {"Prime", 8243},
    {"oline", 8254},
    {"frasl", 8260},
    {"weierp", 8472},
    {"image", 8465},
    {"real", 8476},
    {"trade", 8482},
    {"alefsym", 8501},
    {"larr", 8592},
    {"uarr", 8593},
    {"rarr", 8594},
    {"darr", 8595},
    {"harr", 8596},
    {"crarr", 8629},
    {"lArr", 8656},
    {"uArr", 8657},
    {"rArr", 8658},
    {"dArr", 8659},
    {"hArr", 8660},
    {"forall", 8704},
    {"part", 8706},
    {"exist", 8707},
    {"empty", 8709},
    {"nabla", 8711},
    {"isin", 8712},
    {"notin", 8713},
    {"ni", 8715},
    {"prod", 8719},
    {"sum", 8721},
    {"minus", 8722},
    {"lowast", 8727},
    {"radic", 8730},
    {"prop", 8733},
    {"infin", 8734},
    {"ang", 8736},
    {"and", 8743},
    {"or", 8744},
    {"cap", 8745},
    {"cup", 8746},
    {"int", 8747},
    {"there4", 8756},
    {"sim", 8764},
    {"cong", 8773},
    {"asymp", 8776},
    {"ne", 8800},
    {"equiv", 8801},
    {"le", 8804},
    {"ge", 8805},
    {"sub", 8834},
    {"sup", 8835},
    {"nsub", 8836},
    {"sube", 8838},
    {"supe", 8839},
    {"oplus", 8853},
    {"otimes", 8855},
    {"perp", 8869},
    {"sdot", 8901},
    {"lceil", 8968},
    {"rceil", 8969},
    {"lfloor", 8970},
    {"rfloor", 8971},
    {"lang", 9001},
    {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824},
    {"clubs", 9827},
    {"hearts", 9829},
    {"diams", 9830},
    // common later additions
    {"Tab", 9},
    {"NewLine", 10},
    {"hyphen", 8208},
    {"dash", 8208},
    {"nbhy", 8209},
    {"hairsp", 8202},
    {"check", 10003},
    {"cross", 10007},
    {"star", 9734},
    {"starf", 9733},
    {"laquo", 171},
    {"half", 189},
    {"commat", 64},
    {"num", 35},
    {"dollar", 36},
    {"percnt", 37},
    {"lpar", 40},
    {"rpar", 41},
    {"ast", 42},
    {"plus", 43},
    {"comma", 44},
    {"period", 46},
    {"sol", 47},
    {"colon", 58},
    {"semi", 59},
    {"equals", 61},
    {"quest", 63},
    {"lsqb", 91},
    {"bsol", 92},
    {"rsqb", 93},
    {"lowbar", 95},
    {"grave", 96},
    {"lcub", 123},
    {"verbar", 124},
    {"rcub", 125},
    {"excl", 33},
    {"apos", 39},
};

// Names that browsers accept without a closing ';'.
const char* const kLegacyNames[] = {"amp", "lt", "gt", "quot", "nbsp", "copy", "reg"};

// Characters of Windows-1252 for the numeric references 128 to 159.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Builds the merged table at the first call. The language makes the initialisation of a local
// static safe between threads, and afterwards the vector is only read.
const std::vector<Entity>& SortedEntities() {
    static const std::vector<Entity> entities = [] {
        std::vector<Entity> all;
        // The position gives the code: index 0 is U+00A0 "nbsp", index 9 is U+00A9 "copy", index
        // 95 is U+00FF "yuml". A name added or dropped in the middle would shift all that follow.
        for (int i = 0; i < 96; ++i)
            all.push_back({kLatin1Names[i], static_cast<char32_t>(0xA0 + i)});
        for (const Entity& e : kOtherEntities) all.push_back(e);
        // The order by strcmp must match the one LookUpEntity searches by. A stable sort keeps
        // equal names in the order they were added, so the Latin-1 entry stands before a later
        // duplicate.
        std::stable_sort(all.begin(), all.end(), [](const Entity& a, const Entity& b) {
            return std::strcmp(a.name, b.name) < 0;
        });
        // std::unique drops only neighbours, hence the sort before it. The first of equal names
        // stays: "laquo" is in both lists and ends up here once.
        all.erase(std::unique(all.begin(), all.end(),
                              [](const Entity& a, const Entity& b) {
                                  return std::strcmp(a.name, b.name) == 0;
                              }),
                  all.end());
        return all;
    }();
    return entities;
}

// Limits the names looked up and sizes the key buffer. The longest name in the tables, "thetasym",
// has 8 letters; a name above 16 would need a higher limit.
constexpr std::size_t kLongestName = 16;

// Only ASCII passes, so the cast to char in LookUpEntity loses nothing.
bool IsAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

void AppendCodePoint(char32_t cp, String& out) {
    // Zero, a lone surrogate or a value past the Unicode range becomes U+FFFD, the replacement
    // character, which keeps the output well-formed UTF-16.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    // Pages often give Windows-1252 bytes as numbers: 150 is index 22 and becomes U+2013, the en
    // dash. Codes without a character there, such as 0x81, map to themselves.
    if (cp >= 0x80 && cp <= 0x9F) cp = kWindows1252High[cp - 0x80];
    if (cp >= 0x10000) {
        // Splits the code into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits 0x3D give
        // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// The caller has already checked for "&#". Digits are read up to the first character that is none
// in the chosen base, and the closing ';' is optional.
bool DecodeNumeric(const char16_t* text, std::size_t size, std::size_t& used, String& out) {
    std::size_t i = 2;  // after "&#"
    bool hex = false;
    if (i < size && (text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    }
    const std::size_t digitsStart = i;
    char32_t value = 0;
    bool overflow = false;
    for (; i < size; ++i) {
        const char16_t c = text[i];
        int digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (hex && c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            break;
        }
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Holding the value at 0x110000 keeps the next multiplication within 32 bits however many
        // digits follow. The loop goes on, so that the whole digit run is consumed.
        if (value > 0x10FFFF) overflow = true, value = 0x110000;
    }
    // "&#;" and "&#x" have no digits and stay plain text.
    if (i == digitsStart) return false;
    // "&#65" and "&#65;" both give 'A', with `used` 4 and 5.
    if (i < size && text[i] == u';') ++i;
    used = i;
    AppendCodePoint(overflow ? 0xFFFD : value, out);
    return true;
}

}  // namespace

// Takes the bare name, without '&' and ';', and matches case. An empty, overlong or unknown name
// gives 0, as does one with a character other than an ASCII letter or digit.
char32_t LookUpEntity(const char16_t* name, std::size_t size) {
    if (size == 0 || size > kLongestName) return 0;
    char key[kLongestName + 1];
    for (std::size_t i = 0; i < size; ++i) {
        if (!IsAsciiAlnum(name[i])) return 0;
        key[i] = static_cast<char>(name[i]);
    }
    key[size] = '\0';
    const std::vector<Entity>& entities = SortedEntities();
    auto it =
        std::lower_bound(entities.begin(), entities.end(), key,
                         [](const Entity& e, const char* k) { return std::strcmp(e.name, k) < 0; });
    // lower_bound stops at the first name not below the key, which may be another name or the end,
    // so equality is tested here.
    if (it != entities.end() && std::strcmp(it->name, key) == 0) return it->code;
    return 0;
}

bool DecodeCharacterReference(const char16_t* text, std::size_t size, std::size_t& used,
                              String& out) {
    if (size < 2 || text[0] != u'&') return false;
    if (text[1] == u'#') return DecodeNumeric(text, size, used, out);
    // The scan may take 17 characters, one more than the limit, so that LookUpEntity rejects an
    // overlong name instead of matching its first 16.
    std::size_t end = 1;
    while (end < size && end <= kLongestName + 1 && IsAsciiAlnum(text[end])) ++end;
    const std::size_t nameSize = end - 1;
    if (nameSize == 0) return false;
    const char32_t code = LookUpEntity(text + 1, nameSize);
    // For "&copy;" `end` is 5, at the ';', and `used` becomes 6.
    if (code != 0 && end < size && text[end] == u';') {
        used = end + 1;
        AppendCodePoint(code, out);
        return true;
    }
    // Without its ';' only a legacy name counts, also when letters follow it ("&copy2").
    for (const char* name : kLegacyNames) {
        const std::size_t length = std::strlen(name);
        // In "&copy2" the name scanned has 5 characters and "copy" matches its first 4; `used` is
        // 5 and the '2' stays in the text. No legacy name begins another, so their order does not
        // matter.
        if (length > nameSize) continue;
        bool equal = true;
        for (std::size_t i = 0; i < length && equal; ++i) equal = text[1 + i] == name[i];
        if (!equal) continue;
        used = 1 + length;
        // Each legacy name is in the tables, so this lookup does not give 0.
        AppendCodePoint(LookUpEntity(text + 1, length), out);
        return true;
    }
    return false;
}

}  // namespace pshelp
