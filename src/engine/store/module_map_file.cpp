// module_map_file.cpp: reading and writing a module map file.
#include "engine/store/module_map_file.h"

#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "text/case.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

const char16_t kCmdLetsHeader[] = u"[CmdLets]";
const char16_t kFunctionsHeader[] = u"[Functions]";
const char16_t kAliasesHeader[] = u"[Aliases]";
const char16_t kWorkflowsHeader[] = u"[Workflows]";
const char16_t kMapLineEnd[] = u"\r\n";

}  // namespace

String ModuleMapPath(const String& folder, const String& module) {
    for (const platform::DirectoryEntry& file : platform::ListDirectory(folder, kModuleMapMask)) {
        if (file.attributes & platform::kAttributeDirectory) continue;
        if (text::EqualsNoCase(platform::PathTitle(file.name), module))
            return platform::JoinPath(folder, file.name);
    }
    return platform::JoinPath(folder, module + kModuleMapExtension);
}

void ReadModuleMapFile(const String& path, ModuleMapLists& lists) {
    CTextFileRead reader;
    if (!reader.Open(path)) return;
    StringArray* section = nullptr;
    String line;
    while (reader.ReadLine(line)) {
        if (line == kCmdLetsHeader) {
            section = &lists.cmdLets;
        } else if (line == kFunctionsHeader) {
            section = &lists.functions;
        } else if (line == kAliasesHeader) {
            section = &lists.aliases;
        } else if (line == kWorkflowsHeader) {
            section = &lists.workflows;
        } else if (!line.empty() && line[0] != u'[' && section != nullptr) {
            section->push_back(line);
        }
    }
    reader.Close();
}

bool WriteModuleMapFile(const String& path, const ModuleMapLists& lists, bool sync) {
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
    if (!writer.OpenReplacement(path, Utf8, sync)) return false;
    writer.Write(text);
    writer.Close();
    return !writer.WriteFailed();
}

}  // namespace pshelp
