// serve_pages.cpp: the markup of `pshelp serve`: its frame, the stored pages with their help
// links made browser addresses, lists and the search answer as JSON.
#include "serve_pages.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "ascii.h"
#include "htmlpage/help_page.h"
#include "serve_assets.h"
#include "sha256.h"
#include "text/utf8.h"
#include "type_codes.h"

namespace cli {
namespace {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

// Builds the markup and JSON the server sends. A stored page goes through StoredPageForBrowser,
// which rewrites its help links, hashes its styles and puts the search bar, the part links and the
// head links into it; text and fragments get the frame of FramePage instead. Lists and search
// answers are assembled from entries and hits, with each value escaped for the place it lands in.
// Bodies and tails are inserted as markup, so whoever passes them must have escaped their text.
const char kViewport[] = "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";

// The script looks up its elements as soon as it runs, so it is deferred until the page has been
// parsed.
std::string HeadLinks() {
    return std::string(kViewport) + "\n<link rel=\"stylesheet\" href=\"" + kServeStylePath +
           "\">\n<link rel=\"icon\" href=\"" + kServeIconPath + "\" type=\"image/svg+xml\">\n" +
           "<script src=\"" + kServeScriptPath + "\" defer></script>\n";
}

// The form sends q to /search by itself, so searching works without the script. Nothing, not even
// a blank, may stand between the list's tags, or the stylesheet's :empty rule would show an empty
// box.
std::string Bar(const std::string& query) {
    return "<header class=\"pshelp-bar\"><a class=\"pshelp-home\" href=\"/\">pshelp</a>"
           "<form class=\"pshelp-search\" role=\"search\" action=\"/search\">"
           "<input id=\"pshelp-q\" name=\"q\" type=\"search\" autocomplete=\"off\" "
           "placeholder=\"Search help (press /)\" aria-label=\"Search help\" value=\"" +
           HtmlEscape(query) +
           "\"><ul id=\"pshelp-results\" class=\"pshelp-results\" role=\"listbox\"></ul>"
           "</form></header>\n";
}

// The position of `needle` (ASCII, lower case) in `text` from `from` on, any ASCII case.
std::size_t FindNoCase(const std::string& text, std::string_view needle, std::size_t from = 0) {
    if (needle.size() > text.size()) return std::string::npos;
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && LowerAscii(text[at + i]) == needle[i]) ++i;
        if (i == needle.size()) return at;
    }
    return std::string::npos;
}

// The help links' addresses as show addresses: the item name between the scheme and the
// closing quote, its references decoded, percent-encoded.
std::string RewriteHelpLinks(const std::string& html) {
    const std::string scheme = Utf16ToUtf8(pshelp::kHelpLinkScheme);
    std::string lower;
    for (char c : scheme) lower += LowerAscii(c);
    // Lower-cased because FindNoCase folds only the text, not the needle. Only addresses in double
    // quotes are matched.
    const std::string marker = "href=\"" + lower;
    std::string out;
    out.reserve(html.size());
    std::size_t done = 0;
    for (std::size_t at = FindNoCase(html, marker); at != std::string::npos;
         at = FindNoCase(html, marker, done)) {
        const std::size_t nameStart = at + marker.size();
        const std::size_t quote = html.find('"', nameStart);
        // An address without its closing quote ends the loop; the rest of the page is then copied
        // unchanged.
        if (quote == std::string::npos) break;
        // References are decoded before encoding: "A&amp;B" is the name A&B and becomes A%26B,
        // where encoding the raw text would have kept the "amp;" in the name.
        const std::string name = Utf16ToUtf8(
            pshelp::PlainTextTagsRemoved(Utf8ToUtf16(html.substr(nameStart, quote - nameStart))));
        out.append(html, done, at - done);
        out += "href=\"" + ShowAddress(name);
        // Stops at the quote, not after it, so the original closing quote is copied along with the
        // next stretch.
        done = quote;
    }
    out.append(html, done, std::string::npos);
    return out;
}

// The hashes of the page's STYLE elements' contents, line ends as the browser reads them.
std::vector<std::string> StyleHashes(const std::string& html) {
    std::vector<std::string> hashes;
    for (std::size_t at = FindNoCase(html, "<style"); at != std::string::npos;
         at = FindNoCase(html, "<style", at + 1)) {
        const std::size_t open = html.find('>', at);
        if (open == std::string::npos) break;
        const std::size_t close = FindNoCase(html, "</style", open);
        if (close == std::string::npos) break;
        std::string content;
        for (std::size_t i = open + 1; i < close; ++i) {
            // An HTML parser turns CR LF and a lone CR into LF before the style is hashed. Hashing
            // the raw bytes would give another value for a page with Windows line ends, and the
            // browser would reject the style.
            if (html[i] == '\r') {
                content += '\n';
                if (i + 1 < close && html[i + 1] == '\n') ++i;
            } else {
                content += html[i];
            }
        }
        // The form a content security policy uses for a hash, still without the single quotes it
        // needs there.
        hashes.push_back("sha256-" + Base64(Sha256(content)));
        at = close;
    }
    return hashes;
}

// The letters, digits and '-' of a heading or parameter name, blanks as '-': an id.
std::string AnchorName(const std::string& text) {
    // Blanks at the start are dropped and a run of them gives one '-', so "RELATED  LINKS" becomes
    // "RELATED-LINKS". Other characters vanish, which lets the result stand in an attribute
    // without escaping.
    std::string id;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            id += c;
        else if (c == ' ' && !id.empty() && id.back() != '-')
            id += '-';
    }
    return id;
}

// Gives each section heading and parameter row of a help page an id a reader can jump to,
// and returns the links to them (empty for a page with neither parameters nor examples).
std::string AddPartAnchors(std::string& html) {
    const std::string headingOpen = Utf16ToUtf8(pshelp::kHeadingOpen);  // "<DIV><STRONG>"
    const std::string headingClose = Utf16ToUtf8(pshelp::kHeadingTextClose);
    const std::string rowOpen = Utf16ToUtf8(pshelp::kParameterRowOpen);  // "<TR><TD><P>"
    std::vector<std::pair<std::string, std::string>> sections;
    std::vector<std::string> parameters;
    bool partsOfACommand = false;
    for (std::size_t at = html.find(headingOpen); at != std::string::npos;
         at = html.find(headingOpen, at + headingOpen.size())) {
        const std::size_t textStart = at + headingOpen.size();
        const std::size_t textEnd = html.find(headingClose, textStart);
        if (textEnd == std::string::npos) break;
        const std::string heading = html.substr(textStart, textEnd - textStart);
        const std::string id = "section-" + AnchorName(heading);
        // Only these two headings make the page worth a list of links; the others are collected as
        // well and appear in it.
        if (heading == Utf16ToUtf8(pshelp::kParametersHeading) ||
            heading == Utf16ToUtf8(pshelp::kExamplesHeading))
            partsOfACommand = true;
        // The heading was copied before this, since the insertion shifts everything behind it. The
        // tag now reads "<DIV id=", so the same heading is not found again.
        html.insert(at + 4, " id=\"" + id + "\"");  // after "<DIV"
        sections.emplace_back(id, heading);
    }
    for (std::size_t at = html.find(rowOpen); at != std::string::npos;
         at = html.find(rowOpen, at + rowOpen.size())) {
        std::size_t name = at + rowOpen.size();
        // A row counts as a parameter only when its first cell starts with '-'; other tables keep
        // their rows unchanged.
        if (name >= html.size() || html[name] != '-') continue;
        // Steps over the dash, so that a cell starting "-Path" yields "Path". The name ends at the
        // first character that is no letter, digit or '_', so no quote can get into the id.
        std::size_t end = ++name;
        while (end < html.size() &&
               (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '_'))
            ++end;
        // A dash with no name after it gets no id.
        if (end == name) continue;
        const std::string parameter = html.substr(name, end - name);
        html.insert(at + 3, " id=\"parameter-" + parameter + "\"");  // after "<TR"
        parameters.push_back(parameter);
    }
    // The ids set above stay in the page even when no links are returned.
    if (!partsOfACommand) return {};
    std::string nav = "<nav class=\"pshelp-parts\" aria-label=\"Parts of the page\">";
    for (const auto& section : sections)
        nav += "<a href=\"#" + section.first + "\">" + HtmlEscape(section.second) + "</a> ";
    if (!parameters.empty()) {
        nav += "<br>Parameters:";
        for (const std::string& parameter : parameters)
            nav += " <a href=\"#parameter-" + parameter + "\">-" + HtmlEscape(parameter) + "</a>";
    }
    return nav + "</nav>\n";
}

}  // namespace

// Works byte by byte and keeps only the characters a URL never needs to encode. A slash is encoded
// too, so a name remains one path segment: "a/b c" gives "a%2Fb%20c".
std::string PercentEncode(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            char hex[4];
            // Needs the unsigned value: a negative char would print as eight digits and be cut to
            // the wrong ones. '%', two digits and the terminator fill the buffer exactly.
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        }
    }
    return out;
}

std::string ShowAddress(const std::string& name) { return "/show/" + PercentEncode(name); }

// Covers both kinds of quotes, so the result fits into an attribute value as well as between tags.
// Bytes of multi-byte characters pass through unchanged.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || c == '<' || c == '>' || c == '&') {
            // Control characters must be escaped; the markup characters are, so that the
            // answer can never be read as a page.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Title and query are escaped here, the body is not.
std::string FramePage(const std::string& title, const std::string& body, const std::string& query) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           HtmlEscape(title) + "</title>\n" + HeadLinks() + "</head>\n<body>\n" + Bar(query) +
           "<main>\n" + body + "</main>\n</body>\n</html>\n";
}

BrowserPage StoredPageForBrowser(const pshelp::String& page, const std::string& title,
                                 const std::string& tail) {
    BrowserPage result;
    if (!pshelp::LooksLikeHtml(page)) {
        // Plain text (a topic that is not HTML) shown as it is.
        result.html = FramePage(title, "<pre>" + HtmlEscape(Utf16ToUtf8(page)) + "</pre>\n" + tail);
        return result;
    }
    std::string html = RewriteHelpLinks(Utf16ToUtf8(page));
    // Hashed after the links are rewritten, because the hash must fit the text that is sent. The
    // pieces inserted later by this file hold no STYLE element; one in the tail would not be
    // covered.
    result.styleHashes = StyleHashes(html);
    const std::size_t bodyOpen = FindNoCase(html, "<body");
    const std::size_t bodyEnd =
        bodyOpen == std::string::npos ? std::string::npos : html.find('>', bodyOpen);
    if (bodyEnd == std::string::npos) {
        // Not a whole page: its markup inside a frame of our own.
        result.html = FramePage(title, html + tail);
        return result;
    }
    // The tail goes in first, behind the body tag, so the position of that tag stays valid.
    const std::size_t closeBody = FindNoCase(html, "</body", bodyEnd);
    if (closeBody != std::string::npos)
        html.insert(closeBody, tail);
    else
        html += tail;
    // Also inserts text, which leaves bodyEnd right as long as headings and parameter rows stand
    // inside the body.
    const std::string parts = AddPartAnchors(html);
    // Bar and links come after the anchors are set, so AddPartAnchors does not search them.
    html.insert(bodyEnd + 1, "\n" + Bar({}) + parts);
    const std::size_t headEnd = FindNoCase(html, "</head");
    // Done last because it shifts the body positions. Just before the head's end the stylesheet
    // follows the page's own styles and wins over rules of equal weight. A page without a head, or
    // with that tag only after the body's start, gets the links before its body tag.
    html.insert(headEnd != std::string::npos && headEnd < bodyOpen ? headEnd : bodyOpen,
                HeadLinks());
    result.html = std::move(html);
    return result;
}

// Addresses are escaped for HTML only, so each entry must bring one that is already
// percent-encoded. An empty kind or synopsis leaves out its element.
std::string EntryList(const std::vector<PageEntry>& entries) {
    std::string out = "<ul class=\"pshelp-list\">\n";
    for (const PageEntry& entry : entries) {
        out +=
            "<li><a href=\"" + HtmlEscape(entry.address) + "\">" + HtmlEscape(entry.name) + "</a>";
        if (!entry.kind.empty())
            out += "<span class=\"kind\">" + HtmlEscape(entry.kind) + "</span>";
        if (!entry.synopsis.empty())
            out += " <span class=\"synopsis\">" + HtmlEscape(entry.synopsis) + "</span>";
        out += "</li>\n";
    }
    return out + "</ul>\n";
}

// The keys kind, name, synopsis and url are the ones the page script reads, so they must change
// together. No hits give "[]", which makes the script clear its list.
std::string SearchJson(const std::vector<pshelp::LookupHit>& hits) {
    std::string out = "[";
    for (const pshelp::LookupHit& hit : hits) {
        const std::string name = Utf16ToUtf8(hit.name);
        // Longer than the opening bracket means that an object precedes, so the first gets no
        // comma.
        if (out.size() > 1) out += ",";
        out += "{\"kind\":" + JsonString(LookupKindName(hit.kind)) +
               ",\"name\":" + JsonString(name) +
               ",\"synopsis\":" + JsonString(Utf16ToUtf8(hit.synopsis)) +
               ",\"url\":" + JsonString(ShowAddress(name)) + "}";
    }
    return out + "]";
}

}  // namespace cli
