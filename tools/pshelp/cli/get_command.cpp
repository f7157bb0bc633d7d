// get_command.cpp: `pshelp get TYPE NAME [--text]`.
#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "output.h"
#include "pshelp/PowerShellHelpManager.h"
#include "result_text.h"
#include "safe_text.h"
#include "text/utf8.h"
#include "type_codes.h"

namespace cli {

int RunGet(const Arguments& args) {
    const ParsedArgs parsed =
        ParseArgs("get", "pshelp get TYPE NAME [--text]", args, {{"--text"}}, 2, 2);
    int type = 0;
    if (!ParseTypeCode(parsed.positionals[0], type)) {
        throw UsageError("unknown item type " + Quoted(parsed.positionals[0]) +
                             "' (a number, or a name such as command, about, alias, any)",
                         "get");
    }
    if (!TypeHasContent(type)) {
        throw UsageError("unknown item type " + Quoted(parsed.positionals[0]) +
                             "': it has no content (see the types in 'pshelp get --help')",
                         "get");
    }
    const pshelp::String name = ArgText("get", parsed.positionals[1]);
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const pshelp::String result = manager.GetHelp(type, name);
    if (result.empty()) {
        Message("nothing found for " + TypeCodeLabel(type) + " " + Quoted(parsed.positionals[1]));
        return kExitFailed;
    }
    if (parsed.Has("--text")) {
        OutExact(ResultAsText(result, StandardOutputStyle()));
    } else {
        std::string text = pshelp::text::Utf16ToUtf8(result);
        // A path or URL ends with a line feed on a terminal, so that the prompt does not
        // follow it on the same line; piped, the result stays exact.
        if (IsTerminal(stdout) && !text.empty() && text.back() != '\n') text += '\n';
        OutExact(text);
    }
    return kExitOk;
}

}  // namespace cli
