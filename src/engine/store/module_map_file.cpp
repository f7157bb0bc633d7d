// module_map_file.cpp: reading and writing a module map file.
#include "engine/store/module_map_file.h"

#include "engine/store/store_bounds.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

const char16_t kCmdLetsHeader[] = u"[CmdLets]";
const char16_t kFunctionsHeader[] = u"[Functions]";
const char16_t kAliasesHeader[] = u"[Aliases]";
const char16_t kWorkflowsHeader[] = u"[Workflows]";
const char16_t kMapLineEnd[] = u"\r\n";

}  // namespace

void ReadModuleMapFile(const String& path, ModuleMapLists& lists) {
    CTextFileRead reader;
    if (!reader.OpenRegular(path, kModuleMapMaxBytes)) return;
    ModuleMapLists read;
    StringArray* section = nullptr;
    String line;
    while (reader.ReadLine(line)) {
        if (line == kCmdLetsHeader) {
            section = &read.cmdLets;
        } else if (line == kFunctionsHeader) {
            section = &read.functions;
        } else if (line == kAliasesHeader) {
            section = &read.aliases;
        } else if (line == kWorkflowsHeader) {
            section = &read.workflows;
        } else if (!line.empty() && line[0] != u'[' && section != nullptr) {
            section->push_back(line);
        }
    }
    // A file that grew past its bound while read is a damaged one: no names from it.
    if (reader.PastBound()) return;
    reader.Close();
    const std::pair<StringArray*, StringArray*> sections[] = {
        {&lists.cmdLets, &read.cmdLets},
        {&lists.functions, &read.functions},
        {&lists.aliases, &read.aliases},
        {&lists.workflows, &read.workflows},
    };
    for (const auto& section : sections)
        section.first->insert(section.first->end(), section.second->begin(), section.second->end());
}

bool WriteModuleMapFile(const String& path, const ModuleMapLists& lists) {
    String text;
    const std::pair<const char16_t*, const StringArray*> sections[] = {
        {kCmdLetsHeader, &lists.cmdLets},
        {kFunctionsHeader, &lists.functions},
        {kAliasesHeader, &lists.aliases},
        {kWorkflowsHeader, &lists.workflows},
    };
    for (const auto& section : sections) {
        text += section.first;
        text += kMapLineEnd;
        for (const String& name : *section.second) {
            // A name the reader would take for a header or skip cannot be kept in the file.
            if (name.empty() || name[0] == u'[' || name.find_first_of(u"\r\n") != String::npos)
                continue;
            text += name;
            text += kMapLineEnd;
        }
    }
    CTextFileWrite writer;
    if (!writer.OpenReplacement(path, Utf8, true)) return false;
    writer.Write(text);
    writer.Close();
    return !writer.WriteFailed();
}

}  // namespace pshelp
