// list_commands.cpp: `pshelp list`, `pshelp module` and `pshelp root`.
#include "cli_args.h"
#include "commands.h"
#include "operations.h"
#include "output.h"
#include "text/utf8.h"

namespace cli {

// Three commands that each check their arguments, put one question to a help manager made for that
// call, and write the answer to standard output as UTF-8. Wrong usage leaves as a UsageError
// naming the command, while a lookup that finds nothing returns kExitFailed. The list and module
// commands call Init before they query; the root command asks for the content root without it.
int RunList(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("list", "pshelp list KIND [ARG]", args, {}, 1, 2);
    const ListKind* kind = FindListKind(parsed.positionals[0]);
    if (kind == nullptr) {
        throw UsageError(
            "unknown list kind '" + parsed.positionals[0] + "' (kinds: " + ListKindNames() + ")",
            "list");
    }
    pshelp::String argument;
    // The kind's argument text does two jobs: null means the kind takes none, otherwise it is the
    // placeholder shown in the usage message.
    if (kind->argument != nullptr) {
        if (parsed.positionals.size() < 2) {
            throw UsageError(std::string("missing argument; usage: pshelp list ") + kind->name +
                                 " " + kind->argument,
                             "list");
        }
        argument = ArgText("list", parsed.positionals[1]);
    } else if (parsed.positionals.size() > 1) {
        throw UsageError("'pshelp list " + parsed.positionals[0] + "' takes no argument", "list");
    }
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const pshelp::StringArray items = ListEntries(manager, *kind, argument);
    for (const pshelp::String& item : items) OutLine(pshelp::text::Utf16ToUtf8(item));
    // An empty list prints nothing, so only the exit status tells the caller.
    return items.empty() ? kExitFailed : kExitOk;
}

int RunModule(const Arguments& args) {
    const ParsedArgs parsed = ParseArgs("module", "pshelp module NAME", args, {}, 1, 1);
    const pshelp::String name = ArgText("module", parsed.positionals[0]);
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    const pshelp::CModuleMap* map = manager.GetModuleMap(name);
    if (map == nullptr) {
        Message("no module named '" + parsed.positionals[0] +
                "' (names match exactly; see 'pshelp list modules')");
        return kExitFailed;
    }
    Out(ModuleMapText(*map));
    return kExitOk;
}

int RunRoot(const Arguments& args) {
    // Called only for its checks; the parsed result is dropped.
    ParseArgs("root", "pshelp root", args, {}, 0, 0);
    pshelp::CPowerShellHelpManager manager;
    OutLine(pshelp::text::Utf16ToUtf8(manager.ContentRoot()));
    return kExitOk;
}

}  // namespace cli
