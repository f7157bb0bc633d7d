// module_text.cpp: a module as `pshelp show` prints it.
#include "module_text.h"

#include <map>

#include "ascii.h"
#include "text/utf8.h"

namespace cli {
namespace {

using pshelp::text::Utf16ToUtf8;

// Builds one string of headed sections for a module, taking command and alias names from the
// module map and the rest from the manager. ModuleText appends the sections in print order through
// AddSection, which also puts the blank line between them. Aliases are joined to their commands by
// splitting the catalog's alias lines at this separator, and about topics are picked out of the
// full list by NamedAfter.
const char kSeparator[] = " -- ";  // between an alias and its command in the catalog's list

// True when the about topic is named after `stem` ("about_PSReadLine", "about_PSReadLine_X").
bool NamedAfter(const std::string& topic, const std::string& stem) {
    const std::string prefix = "about_" + LowerAscii(stem);
    const std::string lower = LowerAscii(topic);
    // An empty stem matches nothing, which matters because ModuleText passes one for a module name
    // without a dot. The '_' test keeps longer names out: for the stem PSReadLine,
    // about_PSReadLine_X passes and about_PSReadLineX does not.
    return !stem.empty() && lower.compare(0, prefix.size(), prefix) == 0 &&
           (lower.size() == prefix.size() || lower[prefix.size()] == '_');
}

void AddSection(std::string& text, const char* heading, const std::vector<std::string>& lines) {
    if (!text.empty()) text += '\n';
    text += heading;
    text += '\n';
    for (const std::string& line : lines) text += "    " + line + '\n';
}

}  // namespace

std::string ModuleText(pshelp::CPowerShellHelpManager& manager, const pshelp::String& name,
                       const pshelp::CModuleMap& map) {
    std::string text;
    const std::string module = Utf16ToUtf8(name);
    AddSection(text, "MODULE", {module});
    pshelp::String version, description;
    manager.GetModuleDetails(name, version, description);
    if (!version.empty()) AddSection(text, "VERSION", {Utf16ToUtf8(version)});
    if (!description.empty()) AddSection(text, "DESCRIPTION", {Utf16ToUtf8(description)});

    std::vector<std::string> commands;
    for (const pshelp::StringArray* list : {&map.m_CmdLets, &map.m_Functions, &map.m_Workflows}) {
        for (const pshelp::String& command : *list) commands.push_back(Utf16ToUtf8(command));
    }
    AddSection(text, "COMMANDS", commands);

    if (!map.m_Aliases.empty()) {
        pshelp::StringArray items;
        manager.GetAliasItems(items);
        std::map<std::string, std::string> commandOf;
        for (const pshelp::String& item : items) {
            const std::string line = Utf16ToUtf8(item);
            const std::size_t at = line.find(kSeparator);
            // The 4 below is the length of kSeparator and must change with it: in "glk --
            // Get-LarkItem" the separator is found at 3, so the command starts at 7. When an alias
            // occurs twice, emplace keeps the first line.
            if (at != std::string::npos)
                commandOf.emplace(LowerAscii(line.substr(0, at)), line.substr(at + 4));
        }
        std::vector<std::string> aliases;
        for (const pshelp::String& alias : map.m_Aliases) {
            std::string line = Utf16ToUtf8(alias);
            const auto found = commandOf.find(LowerAscii(line));
            // An alias the catalog does not list is printed alone.
            if (found != commandOf.end()) line += kSeparator + found->second;
            aliases.push_back(line);
        }
        AddSection(text, "ALIASES", aliases);
    }

    const std::size_t dot = module.rfind('.');
    const std::string lastPart = dot == std::string::npos ? std::string() : module.substr(dot + 1);
    pshelp::StringArray topics;
    manager.GetAboutItems(topics);
    std::vector<std::string> abouts;
    for (const pshelp::String& item : topics) {
        std::string topic = Utf16ToUtf8(item);
        while (!topic.empty() && topic.back() == ' ') topic.pop_back();
        // Without a colon, find gives npos and the whole topic is taken as the name.
        const std::string topicName = topic.substr(0, topic.find(':'));
        if (NamedAfter(topicName, module) || NamedAfter(topicName, lastPart))
            abouts.push_back(topic);
    }
    if (!abouts.empty()) AddSection(text, "ABOUT TOPICS", abouts);
    return text;
}

}  // namespace cli
