// page_fields.cpp: the plain text of page markup and the synopsis of a command page.
#include "page_fields.h"

#include "htmlpage/help_page.h"
#include "text/utf8.h"

namespace cli {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

std::string PlainText(const std::string& markup) {
    return Utf16ToUtf8(pshelp::PlainTextTagsRemoved(Utf8ToUtf16(markup)));
}

std::string PageSynopsis(const pshelp::String& page) {
    return Utf16ToUtf8(pshelp::PageSynopsisTagsRemoved(page));
}

}  // namespace cli
