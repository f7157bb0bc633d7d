// module_map_file.cpp: reading and writing a module map file.
#include "engine/store/module_map_file.h"

#include "engine/store/store_bounds.h"
#include "engine/store/store_names.h"
#include "platform/platform.h"
#include "text/case.h"
#include "textio/text_file.h"

namespace pshelp {

namespace {

// Turns module map text into lists and back, and finds the file that belongs to a module. The
// reader sorts lines into a local set of lists through a pointer to the current section and merges
// them into the caller's lists only at the end; the writer puts out the fields, then the four
// sections. Both directions share these constants, and headers must match a whole line exactly, so
// changing one cuts the reader off from maps already stored.
const char16_t kCmdLetsHeader[] = u"[CmdLets]";
const char16_t kFunctionsHeader[] = u"[Functions]";
const char16_t kAliasesHeader[] = u"[Aliases]";
const char16_t kWorkflowsHeader[] = u"[Workflows]";
const char16_t kMapLineEnd[] = u"\r\n";
const char16_t kVersionPrefix[] = u"Version: ";
const char16_t kDescriptionPrefix[] = u"Description: ";

// The text after `prefix` when the line starts with it.
bool TakeField(const String& line, const char16_t* prefix, String& value) {
    const String start(prefix);
    // A line shorter than the prefix simply compares unequal, and value is left untouched on a
    // mismatch.
    if (line.compare(0, start.size(), start) != 0) return false;
    value = line.substr(start.size());
    return true;
}

// The text on one line: a line break with the blanks around it becomes one blank, a tab a
// blank.
String OneLine(const String& text) {
    String line;
    bool broken = false;
    for (const char16_t c : text) {
        // Blanks already written before the break are dropped here and those after it are skipped
        // while broken is set, so "a", blank, CR, LF, blank, "b" becomes "a b". Breaks at the
        // start add nothing.
        if (c == u'\r' || c == u'\n') {
            while (!line.empty() && line.back() == u' ') line.pop_back();
            if (!line.empty()) line += u' ';
            broken = true;
        } else if (broken && (c == u' ' || c == u'\t')) {
            continue;
        } else {
            line += c == u'\t' ? u' ' : c;
            broken = false;
        }
    }
    while (!line.empty() && line.back() == u' ') line.pop_back();
    return line;
}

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
    if (!reader.OpenRegular(path, kModuleMapMaxBytes)) return;
    // Names gather here first, so a file given up halfway leaves the caller's lists unchanged.
    ModuleMapLists read;
    // Null until the first header, which is what separates fields from names: a "Version: 2" line
    // below a header is kept as a name.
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
        } else if (section == nullptr && !TakeField(line, kVersionPrefix, read.version)) {
            // Tried only when the line is no version line; if a field is repeated, the last one
            // wins.
            TakeField(line, kDescriptionPrefix, read.description);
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
    // Names are appended without a check for duplicates, so reading the same map twice into one
    // ModuleMapLists doubles them.
    for (const auto& section : sections)
        section.first->insert(section.first->end(), section.second->begin(), section.second->end());
    // A map without this field keeps the value the caller already had.
    if (!read.version.empty()) lists.version = std::move(read.version);
    if (!read.description.empty()) lists.description = std::move(read.description);
}

bool WriteModuleMapFile(const String& path, const ModuleMapLists& lists, bool sync) {
    String text;
    const std::pair<const char16_t*, String> fields[] = {
        {kVersionPrefix, OneLine(lists.version)},
        {kDescriptionPrefix, OneLine(lists.description)},
    };
    for (const auto& field : fields) {
        // The prefix is not written alone.
        if (field.second.empty()) continue;
        text += field.first;
        text += field.second;
        text += kMapLineEnd;
    }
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
    // Asked after Close, so that an error showing up only on closing can still be reported.
    return !writer.WriteFailed();
}

}  // namespace pshelp
