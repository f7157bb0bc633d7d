// help_views.h: the views of a help page that `pshelp show` prints, cut from the page's
// text (as RenderHtmlAsText gives it) and laid out as a shell's own help prints them:
// headings in capitals, the parameter facts in an aligned column, the common parameters
// named: the default view, --detailed, --full, --examples and --parameter NAME.
//
//   std::string text = SelectView(RenderHtmlAsText(page, style), View::Default, "", "glk", {});
#pragma once

#include <string>

#include "pshelp/types.h"

namespace cli {

enum class HelpView { Default, Detailed, Full, Examples, Parameter };

struct ViewResult {
    std::string text;   // the view, each line ended by "\n"
    bool found = true;  // false when the page has no parameter of that name (--parameter)
};

// What the view takes from the page besides its text.
struct ViewContext {
    bool hasOnline = false;  // the page has an online address (the remark for --online)
    bool bold = false;       // headings are marked with terminal bold, as the renderer marks them
    bool aboutPage = false;  // an about page, whose headings the renderer follows by a blank line
};

// The view of a rendered page. `parameter` is the pattern of --parameter ('*' and '?');
// `showName` is how the reader typed the item, for the closing lines of the short views.
// A page without the sections of a command or provider page (an about topic) is shown
// whole, an about page without the blank line under each heading.
ViewResult SelectView(const std::string& pageText, HelpView view, const std::string& parameter,
                      const std::string& showName, const ViewContext& context);

// The context of a stored page: whether it has an online address, whether it is an about page.
ViewContext PageViewContext(const pshelp::String& page, bool bold);

// The online-version address of a command page: the first web link of its related
// links, or empty.
std::string OnlineAddress(const pshelp::String& page);

}  // namespace cli
