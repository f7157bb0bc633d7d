/* c_host.c: a host in C built against an installed library, on Linux and on Windows. It
 * checks the version the library reports, then reads the about list and a command page
 * through the C functions, from the content root its environment names (one that
 * `pshelp demo` filled with the samples).
 *
 *   c_host VERSION
 *
 * Exit status 0 when every check passed; each failed check is printed. */
#include <stdio.h>
#include <string.h>

#include "pshelp/HelpExports.h"

#if defined(_WIN32)
#define HOST_TEXT(text) L##text
#else
#define HOST_TEXT(text) u##text
#endif

static int g_Failures = 0;

static void Check(int ok, const char* what) {
    if (ok) return;
    ++g_Failures;
    fprintf(stderr, "FAILED: %s\n", what);
}

/* True when the UTF-16 text holds the ASCII needle. */
static int Contains(const HelpChar* text, const char* needle) {
    const size_t length = strlen(needle);
    if (text == NULL) return 0;
    for (; *text != 0; ++text) {
        size_t i = 0;
        while (i < length && text[i] == (HelpChar)(unsigned char)needle[i]) ++i;
        if (i == length) return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    const HelpChar* missing;
    if (argc != 2) {
        fprintf(stderr, "usage: c_host VERSION\n");
        return 2;
    }
    Check(strcmp(Help_GetVersion(), argv[1]) == 0, "Help_GetVersion gives the build's version");

    Help_Initialize();
    Check(Contains(Help_GetAboutItems(), "about_Larkspur_Bins"),
          "the about list names about_Larkspur_Bins");
    Check(Contains(Help_GetHelp(2, HOST_TEXT("Get-LarkItem")), "<TITLE>Get-LarkItem</TITLE>"),
          "the page of Get-LarkItem");
    missing = Help_GetHelp(2, HOST_TEXT("Get-NoSuchThing"));
    Check(missing != NULL && missing[0] == 0, "no page for a name the catalog lacks");
    Help_Release();

    printf("c_host: library %s, %d checks failed\n", Help_GetVersion(), g_Failures);
    return g_Failures == 0 ? 0 : 1;
}
