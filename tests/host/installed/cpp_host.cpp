// cpp_host.cpp: a host in C++ built against an installed library. The manager lists the
// commands, returns a command's page and looks a word up, from the content root the
// environment names (one that `pshelp demo` filled with the samples); the library reports the
// build's version.
//
//   cpp_host VERSION
//
// Exit status 0 when every check passed; each failed check is printed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pshelp/HelpExports.h"
#include "pshelp/PowerShellHelpManager.h"

namespace {

int g_Failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    ++g_Failures;
    std::fprintf(stderr, "FAILED: %s\n", what);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cpp_host VERSION\n");
        return 2;
    }
    Check(std::strcmp(Help_GetVersion(), argv[1]) == 0,
          "Help_GetVersion gives the build's version");

    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    pshelp::StringArray commands;
    manager.GetCmdLets(commands);
    Check(std::find(commands.begin(), commands.end(), u"Get-LarkItem") != commands.end(),
          "the commands include Get-LarkItem");
    const pshelp::String page =
        manager.GetHelp(static_cast<int>(pshelp::ItemType::Command), u"Get-LarkItem");
    Check(page.find(u"<TITLE>Get-LarkItem</TITLE>") != pshelp::String::npos,
          "the page of Get-LarkItem");
    const pshelp::LookupResult found = manager.Lookup(u"get-larkitem", 5);
    Check(!found.hits.empty() && found.hits[0].name == u"Get-LarkItem",
          "the lookup of get-larkitem gives Get-LarkItem first");

    std::printf("cpp_host: library %s, %d checks failed\n", Help_GetVersion(), g_Failures);
    return g_Failures == 0 ? 0 : 1;
}
