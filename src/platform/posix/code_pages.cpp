// code_pages.cpp: the code pages that are not converted by hand, through iconv on POSIX: a
// single-byte code page once, to fill a 256-entry table that then converts every text; a
// multi-byte one (932, 936, 949, 950 ...) for every text, with one cached descriptor each.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/code_page_converters.h"
#include "platform/platform.h"
#include "platform/process_state.h"
#include "platform/system_code_pages.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {

namespace {

using detail::AppendUtf16AsBytes;
using detail::AppendUtf16Bytes;

constexpr char16_t kReplacement = text::kReplacementCharacter;

// Units converted at a time into a buffer that stays in the cache, then appended.
constexpr std::size_t kChunkUnits = 4096;

// The iconv name of a code page, or "" when there is none.
std::string IconvName(std::uint32_t codePage) {
    switch (codePage) {
        case 20127:
            return "ASCII";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 10000:
            return "MACINTOSH";
        // Windows numbers of encodings iconv knows by name.
        case 12000:
            return "UTF-32LE";
        case 12001:
            return "UTF-32BE";
        case 50220:
            return "ISO-2022-JP";
        case 51932:
            return "EUC-JP";
        case 51949:
            return "EUC-KR";
        case 54936:
            return "GB18030";
        case 65000:
            return "UTF-7";
        default:
            break;
    }
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage < 10 || codePage > 99999) return std::string();
    return "CP" + std::to_string(codePage);
}

constexpr std::uint16_t kNoByte = 0xFFFF;
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The converters of one code page, made on first use and kept in the process state.
// A single-byte code page converts through its tables; a multi-byte one through a pair of
// iconv descriptors (to and from UTF-16LE), which hold shift state, so one conversion at a
// time uses them.
struct Converter {
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (toWideDescriptor != kNoDescriptor) ::iconv_close(toWideDescriptor);
        if (fromWideDescriptor != kNoDescriptor) ::iconv_close(fromWideDescriptor);
    }

    bool singleByte = false;
    char16_t toWide[256] = {};
    std::unique_ptr<std::uint16_t[]> fromWide;  // unit -> byte, kNoByte when unmapped
    iconv_t toWideDescriptor = kNoDescriptor;
    iconv_t fromWideDescriptor = kNoDescriptor;
    std::mutex lock;
};

// Fills the tables when every byte converts on its own to one unit or is undefined (then
// U+FFFD); false when some byte starts a longer sequence.
bool FillSingleByteTables(iconv_t toWide, Converter& converter) {
    for (int b = 0; b < 256; ++b) {
        ::iconv(toWide, nullptr, nullptr, nullptr, nullptr);
        char byte = static_cast<char>(b);
        char* in = &byte;
        std::size_t inLeft = 1;
        unsigned char unit[8];
        char* outPtr = reinterpret_cast<char*>(unit);
        std::size_t outLeft = sizeof unit;
        const std::size_t rc = ::iconv(toWide, &in, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<std::size_t>(-1) && errno == EILSEQ) {
            converter.toWide[b] = kReplacement;
            continue;
        }
        if (rc == static_cast<std::size_t>(-1) || sizeof unit - outLeft != 2) return false;
        converter.toWide[b] = static_cast<char16_t>(unit[0] | (unit[1] << 8));
    }
    converter.fromWide.reset(new std::uint16_t[0x10000]);
    std::fill(converter.fromWide.get(), converter.fromWide.get() + 0x10000, kNoByte);
    // Where two bytes give one character, the lower byte writes it.
    for (int b = 255; b >= 0; --b)
        if (converter.toWide[b] != kReplacement)
            converter.fromWide[converter.toWide[b]] = static_cast<std::uint16_t>(b);
    converter.singleByte = true;
    return true;
}

// The converters made so far, by code page; null for a code page iconv does not know. A
// conversion holds its converter, so a reset while it runs frees it only afterwards.
struct CodePageConverters final : ProcessCache {
    std::mutex lock;
    std::map<std::uint32_t, std::shared_ptr<Converter>> byCodePage;
    void Reset() override {
        std::lock_guard<std::mutex> guard(lock);
        byCodePage.clear();
    }
};

// The converter of a code page, or null when iconv does not know it.
std::shared_ptr<Converter> FindConverter(std::uint32_t codePage) {
    CodePageConverters& converters = ProcessCacheOf<CodePageConverters>();
    std::lock_guard<std::mutex> guard(converters.lock);
    auto found = converters.byCodePage.find(codePage);
    if (found != converters.byCodePage.end()) return found->second;
    std::shared_ptr<Converter> converter;
    const std::string name = IconvName(codePage);
    if (!name.empty()) {
        iconv_t toWide = ::iconv_open("UTF-16LE", name.c_str());
        iconv_t fromWide = ::iconv_open(name.c_str(), "UTF-16LE");
        if (toWide != kNoDescriptor && fromWide != kNoDescriptor) {
            converter.reset(new Converter());
            if (FillSingleByteTables(toWide, *converter)) {
                ::iconv_close(toWide);
                ::iconv_close(fromWide);
            } else {
                converter->toWideDescriptor = toWide;
                converter->fromWideDescriptor = fromWide;
            }
        } else {
            if (toWide != kNoDescriptor) ::iconv_close(toWide);
            if (fromWide != kNoDescriptor) ::iconv_close(fromWide);
        }
    }
    converters.byCodePage[codePage] = converter;
    return converter;
}

void AppendSingleByteToWide(const Converter& converter, const char* bytes, std::size_t size,
                            String& out) {
    out.reserve(out.size() + size);
    char16_t chunk[kChunkUnits];
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(kChunkUnits, size - done);
        for (std::size_t i = 0; i < n; ++i)
            chunk[i] = converter.toWide[static_cast<unsigned char>(bytes[done + i])];
        out.append(chunk, n);
        done += n;
    }
}

void AppendSingleByteFromWide(const Converter& converter, const String& text, std::string& out) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const std::uint16_t byte = converter.fromWide[c];
        // A surrogate pair is one character and gives one default character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out += byte == kNoByte ? '?' : static_cast<char>(byte);
    }
}

void AppendIconvToWide(Converter& converter, const char* bytes, std::size_t size, String& out) {
    std::lock_guard<std::mutex> guard(converter.lock);
    ::iconv(converter.toWideDescriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = size;
    std::string wide;
    char buffer[8192];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = ::iconv(converter.toWideDescriptor, &in, &inLeft, &dst, &dstLeft);
        wide.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid byte (EILSEQ) or a sequence cut off at the end (EINVAL) becomes U+FFFD.
        wide.append("\xFD\xFF", 2);
        if (errno == EINVAL) break;
        ++in;
        --inLeft;
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    ::iconv(converter.toWideDescriptor, nullptr, nullptr, &dst, &dstLeft);
    wide.append(buffer, sizeof buffer - dstLeft);
    AppendUtf16Bytes(wide.data(), wide.size(), false, out);
}

void AppendIconvFromWide(Converter& converter, const String& text, std::string& out) {
    std::string wide;
    AppendUtf16AsBytes(text, false, wide);
    std::lock_guard<std::mutex> guard(converter.lock);
    ::iconv(converter.fromWideDescriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = &wide[0];
    std::size_t inLeft = wide.size();
    char buffer[8192];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = ::iconv(converter.fromWideDescriptor, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // A character the code page lacks (or a lone surrogate) becomes the default '?'.
        out += '?';
        std::size_t skip = 2;
        const unsigned unit = static_cast<unsigned char>(in[0]) |
                              (inLeft > 1 ? static_cast<unsigned char>(in[1]) << 8 : 0u);
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
            const unsigned next =
                static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) skip = 4;
        }
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    ::iconv(converter.fromWideDescriptor, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
}

}  // namespace

namespace detail {

std::uint32_t SystemAnsiCodePage() { return 1252; }
std::uint32_t SystemOemCodePage() { return 437; }

bool SystemToWide(std::uint32_t codePage, const char* bytes, std::size_t size, String& out) {
    const std::shared_ptr<Converter> converter = FindConverter(codePage);
    if (!converter) return false;
    if (converter->singleByte)
        AppendSingleByteToWide(*converter, bytes, size, out);
    else
        AppendIconvToWide(*converter, bytes, size, out);
    return true;
}

bool SystemFromWide(std::uint32_t codePage, const String& text, std::string& out) {
    const std::shared_ptr<Converter> converter = FindConverter(codePage);
    if (!converter) return false;
    if (converter->singleByte)
        AppendSingleByteFromWide(*converter, text, out);
    else
        AppendIconvFromWide(*converter, text, out);
    return true;
}

}  // namespace detail

}  // namespace platform
}  // namespace pshelp
