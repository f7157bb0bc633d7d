// exports.cpp: the four C functions and the shared manager they use. No exception leaves
// them; the two texts they hand out belong to the library and live until it is unloaded.
#include <new>

#include "pshelp/HelpExports.h"
#include "pshelp/PowerShellHelpManager.h"

namespace {

using pshelp::CPowerShellHelpManager;
using pshelp::String;

static_assert(sizeof(HelpChar) == sizeof(char16_t), "HelpChar is a UTF-16 code unit");

const char16_t kExceptionText[] = u"An exception occured while retrieving help content";

CPowerShellHelpManager* g_SharedManager = nullptr;
String g_AboutListText;
String g_HelpText;

const HelpChar* Chars(const char16_t* text) { return reinterpret_cast<const HelpChar*>(text); }

// Puts the fixed text into `text` and returns it; when even that fails, the constant itself.
const HelpChar* ExceptionText(String& text) {
    try {
        text = kExceptionText;
        return Chars(text.c_str());
    } catch (...) {
        return Chars(kExceptionText);
    }
}

}  // namespace

extern "C" {

PSHELP_API void Help_Initialize(void) {
    try {
        CPowerShellHelpManager* manager = new CPowerShellHelpManager;
        // A second call replaces the earlier manager instead of leaking it.
        delete g_SharedManager;
        g_SharedManager = manager;
        manager->Init();
    } catch (...) {
    }
}

PSHELP_API void Help_Release(void) {
    CPowerShellHelpManager* manager = g_SharedManager;
    g_SharedManager = nullptr;
    try {
        delete manager;
    } catch (...) {
    }
}

PSHELP_API const HelpChar* Help_GetAboutItems(void) {
    try {
        if (g_SharedManager == nullptr) return ExceptionText(g_AboutListText);
        pshelp::StringArray items;
        g_SharedManager->GetAboutItems(items);
        g_AboutListText.clear();
        for (const String& item : items) {
            g_AboutListText += item;
            g_AboutListText += u'\n';
        }
        return Chars(g_AboutListText.c_str());
    } catch (...) {
        return ExceptionText(g_AboutListText);
    }
}

PSHELP_API const HelpChar* Help_GetHelp(int type, const HelpChar* name) {
    try {
        if (g_SharedManager == nullptr) return ExceptionText(g_HelpText);
        const String itemName =
            name == nullptr ? String() : String(reinterpret_cast<const char16_t*>(name));
        g_HelpText = g_SharedManager->GetHelp(type, itemName);
        return Chars(g_HelpText.c_str());
    } catch (...) {
        return ExceptionText(g_HelpText);
    }
}

}  // extern "C"
