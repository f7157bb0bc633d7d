// page_frame.cpp: the page frame rows, in the order they are written.
#include "import/page_frame.h"

#include "import/help_importer.h"

namespace pshelp {

namespace {

// Ends with HEAD still open. AppendFontRows adds the title and opens a STYLE element after it, and
// AppendIndentRows closes both, so the three pieces only fit together in that order.
const char16_t kHeadOpen[] =
    u"<HTML>\n\t<HEAD>\n"
    u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    u"<META name=\"GENERATOR\" content=\"Quendra PowerShellHelp\">\n"
    u"<META name=\"source\">\n";

const char16_t kAboutTitle[] = u"##@##ABOUTTITLE##@##";

// Has no STYLE tag of its own: it must be written after AppendFontRows, which leaves the element
// open, and before AppendIndentRows, which closes it.
const char16_t kHyperlinkRules[] =
    u"/* hyperlinks */\n"
    u"a:link { text-decoration:underline; color:blue; cursor:pointer; behavior:hyperlink; }\n"
    u"a:link:focus { text-decoration:underline; }\n"
    u"a:link:hover { color:red; }\n"
    u"a:link:active { text-decoration:none; }\n"
    u"a:link:tab-focus { outline-width:1px; outline-offset:0px; outline-style:dotted; }\n";

// Rows 5 to 9: the base font, the title, and the font rules of BODY, P, DIV and TD.
void AppendFontRows(String& rows, const String& face, int size, const String& title) {
    const String sizeText = FormatInt(size);
    AppendLiteral(rows, u"<BASEFONT face=\"");
    rows += face;
    AppendLiteral(rows, u"\" size=\"2\">\n");
    AppendLiteral(rows, kTitleOpen);
    rows += title;
    AppendLiteral(rows, kTitleClose);
    AppendLiteral(rows, u"<STYLE>BODY");
    // The first tag is empty because "<STYLE>BODY" is already written, so the first pass only
    // completes that rule. With face Arial and size 10 the second pass writes "P {
    // FONT-FAMILY:Arial; FONT-SIZE:10pt }".
    for (const char16_t* tag : {u"", u"P", u"DIV", u"TD"}) {
        rows += tag;
        AppendLiteral(rows, u" { FONT-FAMILY:");
        rows += face;
        AppendLiteral(rows, u"; FONT-SIZE:");
        rows += sizeText;
        AppendLiteral(rows, u"pt }\n");
    }
}

// Rows 16 to 27: the .indented class and the start of the body.
void AppendIndentRows(String& rows, const CHelpImporter& importer) {
    // Closes the STYLE element that AppendFontRows opened and starts a second one. The dot at the
    // end joins kIndentedClass to form the class selector, so nothing may come between the two.
    AppendLiteral(rows, u"</STYLE>\n<STYLE TYPE=\"text/css\">\n<!--\n.");
    AppendLiteral(rows, kIndentedClass);
    AppendLiteral(rows, u"\n   {\n   padding-left: ");
    rows += FormatInt(importer.m_LeftIndent);
    AppendLiteral(rows, u"pt;\n   padding-right: ");
    rows += FormatInt(importer.m_RightIndent);
    AppendLiteral(rows, u"pt;\n   }\n-->\n</STYLE>\n</HEAD>\n");
    AppendLiteral(rows, kBodyRow);
}

}  // namespace

String FormatInt(int value) {
    // Widen via long long so the most negative int formats correctly.
    long long v = value;
    bool negative = v < 0;
    unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    String digits;
    // The lowest digit comes first, so each one is put in front: 407 grows as "7", "07", "407".
    // Testing at the end of the loop makes 0 give "0" rather than an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

void AppendSectionHeading(String& out, const char16_t* heading) {
    AppendLiteral(out, kHeadingOpen);
    out += heading;
    AppendLiteral(out, kHeadingClose);
}

void AppendCommandPageHead(String& out, const CHelpImporter& importer, const String& pageName) {
    AppendLiteral(out, kHeadOpen);
    AppendFontRows(out, importer.m_HelpFontFace, importer.m_HelpFontSize, pageName);
    AppendLiteral(out, kHyperlinkRules);
    AppendIndentRows(out, importer);
}

String AboutPageHead(const CHelpImporter& importer) {
    String head = kHeadOpen;
    // The same rows as a command page, but with the about font and without kHyperlinkRules. The
    // title is a fixed mark, so this head does not depend on a page name.
    AppendFontRows(head, importer.m_AboutFontFace, importer.m_AboutFontSize, kAboutTitle);
    AppendIndentRows(head, importer);
    return head;
}

}  // namespace pshelp
