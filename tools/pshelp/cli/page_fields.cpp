// page_fields.cpp: the plain text of page markup and the synopsis of a command page.
#include "page_fields.h"

#include "htmlpage/html_entities.h"
#include "text/utf8.h"

namespace cli {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

std::string PlainText(const std::string& markup) {
    const pshelp::String text = Utf8ToUtf16(markup);
    pshelp::String out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'<') {
            const std::size_t close = text.find(u'>', i);
            if (close == pshelp::String::npos) break;
            i = close + 1;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !out.empty()) out += u' ';
        blank = false;
        std::size_t used = 0;
        if (c == u'&' &&
            pshelp::DecodeCharacterReference(text.data() + i, text.size() - i, used, out)) {
            // A decoded no-break space is a blank like any other.
            if (!out.empty() && out.back() == 0xA0) {
                out.pop_back();
                blank = true;
            }
            i += used;
            continue;
        }
        out += c;
        ++i;
    }
    return Utf16ToUtf8(out);
}

std::string PageSynopsis(const pshelp::String& page) {
    static const pshelp::String kHeading = u"<STRONG>Synopsis</STRONG>";
    const std::size_t heading = page.find(kHeading);
    if (heading == pshelp::String::npos) return {};
    const std::size_t start = page.find(u"<P", heading);
    const std::size_t next = page.find(u"<STRONG>", heading + kHeading.size());
    if (start == pshelp::String::npos || (next != pshelp::String::npos && start > next)) return {};
    const std::size_t end = page.find(u"</P>", start);
    if (end == pshelp::String::npos) return {};
    return PlainText(Utf16ToUtf8(page.substr(start, end - start)));
}

}  // namespace cli
