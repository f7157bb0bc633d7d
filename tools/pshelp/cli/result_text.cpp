// result_text.cpp: engine results rendered for standard output.
#include "result_text.h"

#include <cstdio>

#include "host_os.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {

// Turns engine results into strings for standard output without writing them itself. The style is
// read from the terminal and the environment once and handed to ResultAsText, which passes it on
// only for HTML; a path or URL goes through Shown instead.
TextStyle StandardOutputStyle() {
    TextStyle style;
    style.width = TerminalColumns();
    style.bold = IsTerminal(stdout) && GetEnvironment("NO_COLOR").empty();
    style.links = IsTerminal(stdout) && GetEnvironment("TERM") != "dumb";
    return style;
}

std::string ResultAsText(const pshelp::String& result, const TextStyle& style) {
    if (LooksLikeHtml(result)) return RenderHtmlAsText(result, style);
    std::string text = Shown(pshelp::text::Utf16ToUtf8(result));
    // An empty result stays empty and so adds no blank line; text that already ends in a line feed
    // gets no second one.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

std::string ModuleMapText(const pshelp::CModuleMap& map) {
    const struct {
        const char* header;
        // A reference, so no array is copied; the table lives only as long as this call and the
        // caller's map outlasts it.
        const pshelp::StringArray& names;
    } sections[] = {{"[CmdLets]", map.m_CmdLets},
                    {"[Functions]", map.m_Functions},
                    {"[Aliases]", map.m_Aliases},
                    {"[Workflows]", map.m_Workflows}};
    std::string text;
    for (const auto& section : sections) {
        text += section.header;
        text += '\n';
        for (const pshelp::String& name : section.names)
            text += pshelp::text::Utf16ToUtf8(name) + '\n';
    }
    return text;
}

}  // namespace cli
