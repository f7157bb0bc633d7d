// related_links_section.cpp: the Related Links section: web links, and help links to the
// items named by links without an address.
#include "htmlpage/help_page.h"
#include "import/maml_sections.h"
#include "import/page_frame.h"

namespace pshelp {

void AppendRelatedLinks(String& result, const COXParserElement& command) {
    // Some MAML writers put the links in command:relatedLinks; a command that has both is
    // read from maml:relatedLinks. An empty command:relatedLinks, which such writers leave
    // for a command without links, counts as none, so its page is the one written without it.
    const COXParserElement* links = command.FindElement(u"maml:relatedLinks", false);
    if (!links) {
        links = command.FindElement(u"command:relatedLinks", false);
        if (links && !links->HasChildElement(u"maml:navigationLink")) links = nullptr;
    }
    if (!links) {
        result += kEmptySection;
        return;
    }
    result += kIndentedParagraphOpen;
    ForEachChildElement(*links, u"maml:navigationLink", [&result](const COXParserElement& link) {
        if (!link.HasChildElement(u"maml:linkText")) return;
        const String text = GetElementText(link, u"maml:linkText");
        const String address = GetElementText(link, u"maml:uri");
        if (address.empty()) {
            AppendHelpLink(result, text);
        } else {
            result += kLinkOpen;
            AppendHrefValue(result, address);
            result += kLinkTextOpen;
            result += text;
            result += kLinkClose;
        }
        result += kLineBreak;
    });
    result += kParagraphClose;
}

}  // namespace pshelp
