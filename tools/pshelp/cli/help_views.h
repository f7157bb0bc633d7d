// help_views.h: the views of a help page that `pshelp show` prints, cut from the page's
// text (as RenderHtmlAsText gives it): the default view, --detailed, --full, --examples
// and --parameter NAME.
//
//   std::string text = SelectView(RenderHtmlAsText(page, style), View::Default, "", "glk");
#pragma once

#include <string>

#include "pshelp/types.h"

namespace cli {

enum class HelpView { Default, Detailed, Full, Examples, Parameter };

struct ViewResult {
    std::string text;   // the view, each line ended by "\n"
    bool found = true;  // false when the page has nothing for the view (no examples, no
                        // parameter of that name)
};

// The view of a rendered page. `parameter` is the pattern of --parameter ('*' and '?');
// `showName` is how the reader typed the item, for the closing lines of the short views.
// A page without the sections of a command page (an about topic) is shown whole. `bold`
// marks the closing heading as the page's headings are marked.
ViewResult SelectView(const std::string& pageText, HelpView view, const std::string& parameter,
                      const std::string& showName, bool hasOnline, bool bold = false);

// The online-version address of a command page: the first web link of its related
// links, or empty.
std::string OnlineAddress(const pshelp::String& page);

}  // namespace cli
