// about_converter.cpp: ConvertAboutText and its line reader, body walk and section readers.
#include "import/about_converter.h"

#include <iterator>

#include "htmlpage/help_page.h"
#include "import/about_entities.h"
#include "import/about_linking.h"
#include "import/help_importer.h"
#include "import/page_frame.h"
#include "text/case.h"
#include "text/replace.h"

namespace pshelp {

// Turns about topic text into an HTML page in two stages. BuildAboutPage reads the source line by
// line and writes the head, headings and paragraphs. FinishAboutPage then reads the title texts
// back out of that page, runs the linking step it was given and fills in the title. The converters
// differ in how they link, and the finished page is swapped into the caller's string.
const char16_t kAboutTitlePlaceholder[] = u"##@##ABOUTTITLE##@##";

namespace {

const char16_t kScriptBlockTag[] = u"<script block>";
const char16_t kScriptBlockText[] = u"(script block)";
// std::size also counts the terminating null, so one is taken off.
constexpr std::size_t kParagraphOpenLength = std::size(kIndentedParagraphOpen) - 1;

// Folds the typographic characters about files often carry into plain ASCII.
void FoldTypography(String& line) {
    std::size_t ellipses = 0;
    for (char16_t& c : line) {
        switch (c) {
            case 0x2013:
                c = u'-';
                break;
            case 0x2018:
            case 0x2019:
                c = u'\'';
                break;
            case 0x201C:
            case 0x201D:
                c = u'"';
                break;
            case 0x2026:
                // One character becomes three, which cannot be done in place here, so the loop
                // only notes that the second pass is needed.
                ++ellipses;
                break;
            default:
                break;
        }
    }
    if (ellipses != 0) text::ReplaceAll(line, u"\u2026", u"...");
}

// The text of the first indented paragraph after `heading`, cleaned of "&nbsp;", LF and
// "<BR>"; `found` tells whether the heading is on the page at all.
String SectionText(const String& page, const char16_t* heading, bool& found) {
    const std::size_t headingAt = page.find(heading);
    // Set before the paragraph is looked for, so a heading without one gives empty text with
    // `found` true, and GetShortDescription then does not turn to SYNOPSIS.
    found = headingAt != String::npos;
    if (!found) return String();
    const std::size_t paragraph = page.find(kIndentedParagraphOpen, headingAt);
    if (paragraph == String::npos) return String();
    const std::size_t close = page.find(kParagraphEnd, paragraph);
    if (close == String::npos) return String();
    const std::size_t textStart = paragraph + kParagraphOpenLength;
    String text = page.substr(textStart, close - textStart);
    text::ReplaceAll(text, u"&nbsp;", String());
    text::ReplaceAll(text, u"\n", String());
    text::ReplaceAll(text, kLineBreak, String());
    return text;
}

// Steps after the body: title, linking, placeholder.
template <typename Link>
void FinishAboutPage(String& page, int titleFlag, Link link) {
    // Both texts are read before linking, which could put anchor tags inside them.
    const String shortDescription = GetShortDescription(page);
    const String topic = GetTopicText(page);
    link(page, text::ToLower(topic));
    // Filled in after linking, so names within the title stay plain text.
    text::ReplaceAll(page, kAboutTitlePlaceholder, titleFlag != 0 ? topic : shortDescription);
}

}  // namespace

int ReadAboutLine(const char16_t*& cursor, const char16_t* end, String& line) {
    line.clear();
    int indentation = 0;
    for (; cursor != end && (*cursor == u' ' || *cursor == u'\t'); ++cursor) {
        // A tab adds a flat 8 whatever its column: a space and a tab give 9.
        indentation += *cursor == u'\t' ? 8 : 1;
    }
    const char16_t* start = cursor;
    while (cursor != end && *cursor != u'\r' && *cursor != u'\n') ++cursor;
    line.assign(start, cursor);
    int lineFeeds = 0;
    for (; cursor != end && (*cursor == u'\r' || *cursor == u'\n'); ++cursor) {
        // Only LF counts, so CRLF and LF files give the same breaks; a run of CR alone adds none.
        if (*cursor == u'\n') ++lineFeeds;
    }
    // Folding comes before encoding so that a curly quote, now a plain one, still becomes
    // "&quot;".
    FoldTypography(line);
    EncodeEntities(line);
    // Added after encoding, which would turn the tag's "<" into "&lt;". Three LFs in the run give
    // two breaks.
    for (int blank = 1; blank < lineFeeds; ++blank) line += kLineBreak;
    return indentation;
}

String BuildAboutPage(const CHelpImporter& importer, const String& text) {
    String source = text;
    // Done on the raw text, because the tag no longer matches once its brackets are encoded.
    text::ReplaceAll(source, kScriptBlockTag, kScriptBlockText);

    String page = AboutPageHead(importer);
    page.reserve(page.size() + source.size() + source.size() / 4 + 64);
    const char16_t* cursor = source.data();
    const char16_t* const end = cursor + source.size();
    bool paragraphOpen = false;
    String line;
    while (cursor != end) {
        // Each call consumes at least one character while the cursor is short of the end, so the
        // loop terminates. Any indentation at all makes body text.
        if (ReadAboutLine(cursor, end, line) == 0) {
            if (paragraphOpen) page += kParagraphEnd;
            paragraphOpen = false;
            page += kHeadingOpen;
            page += line;
            page += kAboutHeadingClose;
        } else {
            // Successive indented lines share one paragraph; empty lines between them were already
            // consumed with the line before.
            if (!paragraphOpen) page += kIndentedParagraphOpen;
            paragraphOpen = true;
            page += line;
            page += kLineBreak;
            page += u'\n';
        }
    }
    // Text ending in an indented line leaves the paragraph open, and SectionText finds no text
    // without the closing tag.
    if (paragraphOpen) page += kParagraphEnd;
    page += kPageEnd;
    return page;
}

String GetTopicText(const String& page) {
    bool found = false;
    // The heading markup is part of the search, so the word TOPIC in body text does not match.
    static const String kTopic = String(kHeadingTextOpen) + u"TOPIC";
    return SectionText(page, kTopic.c_str(), found);
}

String GetShortDescription(const String& page) {
    bool found = false;
    static const String kShortDescription = String(kHeadingTextOpen) + u"SHORT DESCRIPTION";
    static const String kSynopsis = String(kHeadingTextOpen) + u"SYNOPSIS";
    String text = SectionText(page, kShortDescription.c_str(), found);
    if (!found) text = SectionText(page, kSynopsis.c_str(), found);
    return text;
}

void ConvertAboutText(const CHelpImporter& importer, String& text, const CAboutLinker& linker,
                      int titleFlag) {
    String page = BuildAboutPage(importer, text);
    FinishAboutPage(page, titleFlag, [&linker](String& p, const String& excludedTopic) {
        linker.LinkPage(p, excludedTopic);
    });
    text.swap(page);
}

void ConvertAboutText(const CHelpImporter& importer, String& text, const StringArray& knownNames,
                      int titleFlag) {
    const CAboutLinker linker(knownNames);
    ConvertAboutText(importer, text, linker, titleFlag);
}

void ConvertAboutTextReference(const CHelpImporter& importer, String& text,
                               const StringArray& knownNames, int titleFlag) {
    String page = BuildAboutPage(importer, text);
    FinishAboutPage(page, titleFlag, [&knownNames](String& p, const String& excludedTopic) {
        LinkAboutPageReference(p, knownNames, excludedTopic);
    });
    text.swap(page);
}

}  // namespace pshelp
