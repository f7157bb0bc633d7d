// help_page.h: a stored help page: the markup its writers emit, and the one reader of it:
// title, synopsis, sections, parameters, plain text, online address, and a reading of the
// whole page as blocks and inline items for renderers.
//
//   String page = ...;                              // as GetHelp returns it
//   String synopsis = PageSynopsis(page);           // "Gets the items and child items."
//   StringArray names = PageParameters(page);       // {"Path", "Filter", ...}
//   std::vector<PageItem> items = ReadPageItems(page);
//
// A command page is the frame (head, style, "<BODY>\n"), then one section per heading:
//   <DIV><STRONG>Synopsis</STRONG></DIV>\n
//   <P CLASS="indented">Gets the items and child items.</P>\n
// then "</BODY>\n</HTML>\n". An about page writes its headings with "<BR>" after the DIV.
// The readers key on "<STRONG>" heading "</STRONG>" and take a page's text without regard
// to where it came from: a page that is not of this layout gives empty answers, never an
// error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

// ---- the markup the writers emit -------------------------------------------------------

// The page frame: the title element of the head, and the end of the body and page.
inline constexpr char16_t kTitleOpen[] = u"<TITLE>";
inline constexpr char16_t kTitleClose[] = u"</TITLE>";
inline constexpr char16_t kPageEnd[] = u"</BODY>\n</HTML>\n";
// The last row of a command or provider page's head, after which its first section heading
// is written.
inline constexpr char16_t kBodyRow[] = u"<BODY>\n";

// The class of the indented paragraphs and tables; the frame's style block defines it.
inline constexpr char16_t kIndentedClass[] = u"indented";

// A section heading: kHeadingOpen, the heading, then kHeadingClose (kAboutHeadingClose on
// an about page). kHeadingOpen is where a section starts, and so where the one before ends.
inline constexpr char16_t kHeadingOpen[] = u"<DIV><STRONG>";
inline constexpr char16_t kHeadingClose[] = u"</STRONG></DIV>\n";
inline constexpr char16_t kAboutHeadingClose[] = u"</STRONG></DIV><BR>\n";
// What the readers find a heading by: kHeadingTextOpen, the heading, kHeadingTextClose.
inline constexpr char16_t kHeadingTextOpen[] = u"<STRONG>";
inline constexpr char16_t kHeadingTextClose[] = u"</STRONG>";

// The headings of a command page, in the order they are written.
inline constexpr char16_t kNameHeading[] = u"Name";
inline constexpr char16_t kSynopsisHeading[] = u"Synopsis";
inline constexpr char16_t kSyntaxHeading[] = u"Syntax";
inline constexpr char16_t kDescriptionHeading[] = u"Detailed Description";
inline constexpr char16_t kParametersHeading[] = u"Parameters";
inline constexpr char16_t kInputTypeHeading[] = u"Input Type";
inline constexpr char16_t kReturnTypeHeading[] = u"Return Type";
inline constexpr char16_t kNotesHeading[] = u"Notes";
inline constexpr char16_t kExamplesHeading[] = u"Examples";
inline constexpr char16_t kRelatedLinksHeading[] = u"Related Links";
// The headings a provider page has besides Synopsis, Detailed Description, Notes and
// Related Links.
inline constexpr char16_t kProviderNameHeading[] = u"Provider Name";
inline constexpr char16_t kDrivesHeading[] = u"Drives";
inline constexpr char16_t kCapabilitiesHeading[] = u"Capabilities";
inline constexpr char16_t kTasksHeading[] = u"Tasks";
inline constexpr char16_t kDynamicParametersHeading[] = u"Dynamic Parameters";

// Paragraphs. A section with nothing to show holds kEmptySection.
inline constexpr char16_t kIndentedParagraphOpen[] = u"<P CLASS=\"indented\">";
inline constexpr char16_t kParagraphClose[] = u"</P>";
inline constexpr char16_t kParagraphEnd[] = u"</P>\n";
inline constexpr char16_t kEmptySection[] = u"<P CLASS=\"indented\"></P>\n";
inline constexpr char16_t kLineBreak[] = u"<BR>";
// An example's code.
inline constexpr char16_t kCodeOpen[] = u"<pre><code>";
inline constexpr char16_t kCodeClose[] = u"</code></pre>";

// Links: kLinkOpen, the address, kLinkTextOpen, the text, kLinkClose. A link to another
// help item has the address kHelpLinkScheme and the item's name; readers take the scheme
// in any case.
inline constexpr char16_t kLinkOpen[] = u"<a href=\"";
inline constexpr char16_t kLinkTextOpen[] = u"\">";
inline constexpr char16_t kLinkClose[] = u"</a>";
inline constexpr char16_t kHelpLinkScheme[] = u"QuendraHelp://";

// The Parameters section: a table of one row per parameter. A row is kParameterRowOpen,
// "-" name, the value type as kValueTypeOpen type kValueTypeClose when there is one,
// kParagraphClose, the description paragraphs, then one indented paragraph of facts, each
// "label value<BR>", and kParameterRowClose.
inline constexpr char16_t kParameterTableOpen[] = u"<TABLE BORDER=0 CLASS=\"indented\">\n";
inline constexpr char16_t kParameterTableClose[] = u"</TABLE>\n";
inline constexpr char16_t kParameterRowOpen[] = u"<TR><TD><P>";
inline constexpr char16_t kParameterRowClose[] = u"<BR></P>\n</TD></TR>";
inline constexpr char16_t kValueTypeOpen[] = u" &lt;";
inline constexpr char16_t kValueTypeClose[] = u"&gt;";
inline constexpr char16_t kRequiredLabel[] = u"Required: ";
inline constexpr char16_t kPositionLabel[] = u"Position: ";
inline constexpr char16_t kDefaultValueLabel[] = u"Default value: ";
inline constexpr char16_t kPipelineInputLabel[] = u"Accept pipeline input: ";
inline constexpr char16_t kWildcardsLabel[] = u"Accept wildcard characters: ";

// ---- plain text ------------------------------------------------------------------------

// The visible text of html[begin, end) on one line: each tag counts as a blank, character
// references are decoded, runs of blanks (space, tab, CR, LF, no-break space, decoded or
// not) become one space, and the text is trimmed. A tag whose '>' is not before `end` ends
// the text. `end` past the page means the end of the page.
String PlainText(const String& html, std::size_t begin = 0, std::size_t end = String::npos);

// The text of a piece of markup (a display string, a paragraph) on one line, with the tags
// removed rather than read as blanks ("Get-<b>Item</b>" gives "Get-Item"). Runs of blanks
// become one space and the text is trimmed; references are decoded, and what they decode to
// is kept as it is, except a no-break space, which counts as a blank (one written after a
// blank gives two spaces: "a &nbsp; b" gives "a  b"). A '<' without a '>' ends the text; a
// surrogate of the markup without its pair is U+FFFD.
String PlainTextTagsRemoved(const String& markup);

// ---- the parts of a page ---------------------------------------------------------------

// Where `needle`, which starts with '<', first occurs in text[from, end) by the simple upper
// case (a tag's name in any case), or String::npos. Out of line, and quick on long runs of
// text between tags: the page scans call it at a few tags only.
std::size_t FindTagNoCase(const char16_t* text, std::u16string_view needle, std::size_t from,
                          std::size_t end);

// The plain text (PlainText) of the page's first TITLE element, its tag names in any case;
// "" when there is none. A TITLE that is not closed runs to the end of the page.
String PageTitle(const String& html);

// Where the body's text starts: the first "<BODY" (any case), else the "</HEAD>" (any
// case), else 0.
std::size_t PageBodyStart(const String& html);

// Where a section's content lies in a page, [begin, end).
struct PageRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool found = false;
};

// The content of the first section of that heading (exact case): from after its heading
// markup to the next kHeadingOpen or kPageEnd, else the end of the page. Not found when the
// page has no such heading.
PageRange FindSection(const String& html, std::u16string_view heading);
// The same as markup; "" when there is no such section.
String SectionContent(const String& html, std::u16string_view heading);

// The synopsis of a command or provider page: the plain text (PlainText) of the first
// indented paragraph after the Synopsis heading, up to its "</P>" (or the end of the page);
// "" when there is no heading or no indented paragraph after it. Quick enough for every
// page of the lookup's index.
String PageSynopsis(const String& html);

// The synopsis as the names list shows it: the first paragraph ("<P" of any kind) of the
// Synopsis section, tag included, through PlainTextTagsRemoved; "" when there is no
// heading, when a "<STRONG>" comes first, or when the paragraph has no "</P>".
String PageSynopsisTagsRemoved(const String& html);

// The parameter names of a command page, in page order: for each parameter row after the
// Parameters heading and before the next section heading, the letters, digits and '_' after
// its "-" (rows without any are left out). Empty when there is no Parameters section.
StringArray PageParameters(const String& html);

// One row of the Parameters section, its parts as plain text (PlainText).
struct PageParameter {
    String name;         // after the "-", up to the value type
    String valueType;    // "" when the parameter takes no value
    String description;  // the description paragraphs, one blank between them
    // The facts, "" when the row does not state them.
    String required;
    String position;
    String defaultValue;
    String pipelineInput;
    String wildcards;
};

// Every row of the Parameters section that starts with kParameterRowOpen, in page order.
// A row without its kParameterRowClose runs to the end of the section.
std::vector<PageParameter> PageParameterRows(const String& html);

// The address of the page's online version: the first href after the Related Links heading
// that begins with "http://" or "https://" (exact case), as written; "" when there is none.
String PageOnlineAddress(const String& html);

// What a stored item page is, told by the section heading right after its kBodyRow: Name
// opens a command page, Provider Name a provider page. Only the page's head is looked at; a
// page whose head does not end within kPageHeadLimit units, or whose body opens otherwise,
// is neither.
enum class PageLayout { Command, Provider, Other };
PageLayout StoredPageLayout(std::u16string_view page);
// The head of a written page is about a thousand units, plus its title and five times the
// font face.
inline constexpr std::size_t kPageHeadLimit = 16384;

// ---- whether a text is HTML at all -----------------------------------------------------

// True when the text starts with a '<' after an optional byte order mark and blanks (space,
// tab, CR, LF, form feed): a page to render rather than plain text.
bool LooksLikeHtml(const String& text);

// True when the first 1024 bytes hold "<html" or "<!doctype html" in any ASCII case: a
// file's bytes that are an HTML document.
bool HasHtmlDocumentStart(const std::string& bytes);

// ---- the page as blocks and inline items, for renderers --------------------------------

// The blocks of a page, by the tags that open them.
enum class PageBlockKind : std::uint8_t {
    kHeading,         // DIV, H1 to H6 (a help page writes each section heading as a DIV)
    kParagraph,       // P
    kTable,           // TABLE
    kRow,             // TR
    kCell,            // TD, TH
    kPreformatted,    // PRE: its text keeps its line ends and blanks
    kQuote,           // BLOCKQUOTE
    kList,            // UL, OL
    kListItem,        // LI
    kDefinitionList,  // DL
    kTerm,            // DT
    kDefinition,      // DD
};

// One item of a page, in reading order.
struct PageItem {
    enum Kind : std::uint8_t {
        kBlockStart,  // a block opens: `block`, `indented`
        kBlockEnd,    // the innermost open block ends
        kText,        // character data: `text`
        kLineBreak,   // BR
        kRule,        // HR
        kBoldStart,   // STRONG or B opens outside any other
        kBoldEnd,     // and the outermost one closes
        kLinkStart,   // A with an href: `text` is the address, `helpLink`
        kLinkEnd,     // the open link ends
    };

    Kind kind = kText;
    PageBlockKind block = PageBlockKind::kParagraph;
    // kBlockStart: the block stands one step in from the one around it: a P or TABLE whose
    // class holds "indented" (any case), and every PRE, BLOCKQUOTE, UL, OL and DD.
    bool indented = false;
    // kLinkStart: a link to a help item (kHelpLinkScheme in any case); `text` is the item's
    // name, the scheme removed.
    bool helpLink = false;
    // kText: the text with its character references decoded, blanks and line ends as the
    // page has them; a surrogate without its pair is U+FFFD. kLinkStart: the address,
    // decoded the same way.
    String text;
};

// The page read as the items above. Text in the HEAD, and what TITLE, SCRIPT, STYLE and
// comments hold, is left out; tags other than the ones named are ignored. An end tag ends
// the innermost open block of its name and every block opened inside it (one kBlockEnd for
// each, innermost first); one that matches no open block is ignored. A link ends at its end
// tag or at the next A. What the page leaves open at its end has no end item.
std::vector<PageItem> ReadPageItems(const String& html);

}  // namespace pshelp
