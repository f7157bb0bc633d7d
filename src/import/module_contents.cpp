// module_contents.cpp: reading a module's files for the names it defines, and resolving its
// manifest's export lists against them.
#include "import/module_contents.h"

#include <unordered_set>

#include "import/maml_sections.h"
#include "import/markdown/markdown_import.h"
#include "import/markdown/platyps_page.h"
#include "platform/platform.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/wildcard.h"
#include "textio/text_file.h"
#include "xml/ox_parser.h"

namespace pshelp {

namespace {

// Finds out what a module defines and which of it the manifest exports. ReadModuleContents lists
// the files around the manifest and gathers functions, aliases and export calls from scripts, and
// command names from MAML and markdown help. ResolveModuleExports then narrows these to what the
// scripts export, counts documented commands that are no script function as cmdlets, and resolves
// the manifest's three lists against the result. Names are compared without regard to case, mostly
// through sets of upper-cased keys, while the arrays keep the first spelling found and the order
// of discovery.
bool EndsWithNoCase(const String& text, const char16_t* suffix) {
    const String tail(suffix);
    // The size test has to come first, as the subtraction would wrap around for a shorter text.
    // "Foo.Tests.ps1" against ".tests.ps1" compares from 13 - 10 = 3, which is ".Tests.ps1".
    return text.size() >= tail.size() &&
           text::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

// Accepts one to four groups of digits: "1.2.0" counts three parts. `digit` tells whether the
// current group has a digit yet, so "1..2" fails at the second dot and "1." at the end.
bool IsVersionName(const String& name) {
    if (name.empty()) return false;
    int parts = 1;
    bool digit = false;
    for (const char16_t c : name) {
        if (c == u'.') {
            if (!digit) return false;
            digit = false;
            ++parts;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit && parts <= 4;
}

// Adds `name` to `names` unless `seen` (upper-cased names) holds it already.
void AddOnce(StringArray& names, std::unordered_set<String>& seen, const String& name) {
    // insert() reports whether the key was new, so "Get-Foo" followed by "get-foo" leaves only
    // "Get-Foo".
    if (!name.empty() && seen.insert(text::ToUpper(name)).second) names.push_back(name);
}

// The files below `folder` (all of them when `deep`, else its own), up to the limit.
void ListFiles(const String& folder, bool deep, int depth, StringArray& files) {
    // The starting folder has depth 0, so folders down to depth 8 are listed. The bound also ends
    // the recursion where directory links lead back into the tree.
    if (depth > 8) return;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder, u"*")) {
        // `files` is shared by all levels of the recursion, so the limit holds for the whole tree
        // and not per folder.
        if (static_cast<int>(files.size()) >= kModuleFileLimit) return;
        // Following these two would list the same folder again or climb out of the module.
        if (entry.name == u"." || entry.name == u"..") continue;
        const String path = platform::JoinPath(folder, entry.name);
        if (entry.attributes & platform::kAttributeDirectory) {
            if (deep) ListFiles(path, deep, depth + 1, files);
        } else {
            files.push_back(path);
        }
    }
}

// The names of the commands of a MAML help file.
void ReadMamlCommands(const String& path, StringArray& names, std::unordered_set<String>& seen) {
    COXParser parser;
    // A file that does not parse, or has no helpItems root, simply adds no names.
    if (!parser.ParseFile(path)) return;
    const COXParserElement* items = parser.Root()->FindElement(u"helpItems", false);
    if (!items) return;
    for (int i = 0; i < items->NumObjects(); ++i) {
        const COXParserObject* object = items->Object(i);
        // The cast below is valid only for elements, so objects of other types have to be passed
        // over first.
        if (object->GetType() != COXParserObject::ELEMENT) continue;
        const auto& item = static_cast<const COXParserElement&>(*object);
        if (!item.HasName(u"command:command")) continue;
        String name;
        if (GetFirstText(item.FindElement(u"command:details\\command:name", false), name))
            AddOnce(names, seen, name);
    }
}

// Names matched by `pattern` among `names`, each once, into `into`.
void AddMatches(const String& pattern, const StringArray& names, StringArray& into,
                std::unordered_set<String>& seen) {
    // `names` and `into` must be different arrays: adding to the one being walked could invalidate
    // the loop.
    for (const String& name : names) {
        if (text::MatchesMask(name, pattern)) AddOnce(into, seen, name);
    }
}

// An export list resolved: plain names as listed, wildcards against `defined`. A missing,
// $null or computed list stands for '*' when `contents`.
void ResolveList(const ManifestValue& value, const StringArray& defined, bool contents,
                 StringArray& into, StringArray& unresolved) {
    std::unordered_set<String> seen;
    if (value.kind == ManifestValue::Kind::Absent || value.kind == ManifestValue::Kind::Null ||
        value.kind == ManifestValue::Kind::Computed) {
        // Without contents the list stays empty and nothing is noted as unresolved. A list that is
        // present but has no names gets past this branch and exports nothing.
        if (contents) AddMatches(u"*", defined, into, seen);
        return;
    }
    for (const String& name : value.Names()) {
        if (!IsWildcardName(name)) {
            // A plain name is kept even if the scan found no such definition; the manifest's word
            // is enough.
            AddOnce(into, seen, name);
        } else if (contents) {
            AddMatches(name, defined, into, seen);
        } else {
            // With nothing to match against, the pattern itself is handed back, so the caller can
            // tell an open wildcard from an empty export.
            unresolved.push_back(name);
        }
    }
}

}  // namespace

ModuleContents ReadModuleContents(const String& manifestPath) {
    ModuleContents contents;
    const String folder = platform::PathFolder(manifestPath);
    const String title = platform::PathTitle(manifestPath);
    const String folderName = platform::PathFileName(folder);
    // True for "Foo/Foo.psd1" and for "Foo/1.2.0/Foo.psd1". In any other folder only the files
    // beside the manifest are read, since its subfolders may have nothing to do with the module.
    const bool ownFolder =
        text::EqualsNoCase(folderName, title) ||
        (IsVersionName(folderName) &&
         text::EqualsNoCase(platform::PathFileName(platform::PathFolder(folder)), title));
    StringArray files;
    ListFiles(folder, ownFolder, 0, files);

    // One set per result list, so a name may be both a function and a help command. `commands`
    // serves MAML and markdown alike, and `aliases` scripts and markdown, so a name met in both
    // kinds of file is listed once.
    std::unordered_set<String> functions, aliases, commands, exportedFunctions, exportedAliases;
    for (const String& path : files) {
        // Has to come before the next test, which these names would pass as well.
        const String name = platform::PathFileName(path);
        // Pester test scripts define no function of the module.
        if (EndsWithNoCase(name, u".tests.ps1")) continue;
        if (EndsWithNoCase(name, u".ps1") || EndsWithNoCase(name, u".psm1")) {
            contents.found = true;
            contents.scriptFiles.push_back(path);
            String text;
            CTextFileRead reader;
            if (!reader.Open(path) || !reader.LoadScriptText(text)) continue;
            reader.Close();
            const ScriptDefinitions found = ReadScriptDefinitions(text);
            for (const String& function : found.functions)
                AddOnce(contents.functions, functions, function);
            for (const ScriptAlias& alias : found.aliases) {
                // The first definition of an alias wins, together with the command it stands for;
                // later ones are dropped.
                if (aliases.insert(text::ToUpper(alias.alias)).second)
                    contents.aliases.push_back(alias);
            }
            // The flags are joined over all scripts: one file with an export call is enough to
            // change how the whole module is resolved.
            contents.exportsFunctions |= found.exportsFunctions;
            contents.exportsAliases |= found.exportsAliases;
            contents.computedExports |= found.computedExports;
            for (const String& function : found.exportedFunctions)
                AddOnce(contents.exportedFunctions, exportedFunctions, function);
            for (const String& alias : found.exportedAliases)
                AddOnce(contents.exportedAliases, exportedAliases, alias);
        } else if (EndsWithNoCase(name, u"-help.xml")) {
            contents.found = true;
            ReadMamlCommands(path, contents.helpCommands, commands);
        } else if (EndsWithNoCase(name, u".md")) {
            markdown::HelpPage page;
            markdown::SourceProblem problem;
            // Files that are no help page, and module or about pages, neither add names nor set
            // `found`.
            if (markdown::ReadHelpFile(path, page, problem) != markdown::FileRead::kRead ||
                page.kind != markdown::PageKind::kCommand)
                continue;
            contents.found = true;
            const String command = text::Utf8ToUtf16(page.command.name);
            AddOnce(contents.helpCommands, commands, command);
            for (const std::string& alias : page.command.aliases) {
                const String wide = text::Utf8ToUtf16(alias);
                // An alias already found in a file listed earlier keeps that entry. One added here
                // points to the line of the page's title.
                if (aliases.insert(text::ToUpper(wide)).second)
                    contents.aliases.push_back({wide, command, page.command.line});
            }
        }
    }
    return contents;
}

ModuleExports ResolveModuleExports(const ModuleManifest& manifest, const ModuleContents* contents) {
    ModuleExports exports;
    // Null contents and a scan that found nothing usable are treated the same: wildcards then stay
    // unresolved.
    const bool known = contents && contents->found;
    StringArray functions, cmdlets, aliases;
    if (known) {
        // What the scripts export: all their functions and aliases unless Export-ModuleMember
        // names some (and says which only when its lists are written out).
        std::unordered_set<String> seen;
        // Computed export lists cannot be evaluated here, so the code falls back to all functions
        // instead of relying on the part that is written out.
        if (contents->exportsFunctions && !contents->computedExports) {
            for (const String& pattern : contents->exportedFunctions)
                AddMatches(pattern, contents->functions, functions, seen);
        } else {
            functions = contents->functions;
        }
        StringArray defined;
        for (const ScriptAlias& alias : contents->aliases) defined.push_back(alias.alias);
        // The set still holds the function names; without clearing it, an alias spelled like an
        // exported function would be lost.
        seen.clear();
        if (contents->exportsAliases && !contents->computedExports) {
            for (const String& pattern : contents->exportedAliases) {
                if (IsWildcardName(pattern)) {
                    AddMatches(pattern, defined, aliases, seen);
                } else {
                    // Kept even if no scanned file defines the alias, unlike a function name,
                    // which has to match a function that was found.
                    AddOnce(aliases, seen, pattern);
                }
            }
        } else {
            aliases = defined;
        }
        // Checked against all functions found, not just the exported ones, so a private function
        // with a help page does not turn into a cmdlet. With the function Get-A and help for get-a
        // and Get-B, only Get-B is left.
        std::unordered_set<String> isFunction;
        for (const String& function : contents->functions)
            isFunction.insert(text::ToUpper(function));
        for (const String& command : contents->helpCommands) {
            if (isFunction.count(text::ToUpper(command)) == 0) cmdlets.push_back(command);
        }
    }
    // Runs after the three arrays are complete, because they are what the wildcards match. The
    // lists share exports.unresolved, so patterns from all three end up there in this order.
    ResolveList(manifest.cmdletsToExport, cmdlets, known, exports.cmdLets, exports.unresolved);
    ResolveList(manifest.functionsToExport, functions, known, exports.functions,
                exports.unresolved);
    ResolveList(manifest.aliasesToExport, aliases, known, exports.aliases, exports.unresolved);
    if (contents) {
        std::unordered_set<String> exported;
        for (const String& alias : exports.aliases) exported.insert(text::ToUpper(alias));
        // Adds the command behind each exported alias where its definition was found. An alias
        // known only from the manifest stays in exports.aliases without an entry here.
        for (const ScriptAlias& alias : contents->aliases) {
            if (exported.count(text::ToUpper(alias.alias)) != 0)
                exports.aliasCommands.push_back(alias);
        }
    }
    return exports;
}

}  // namespace pshelp
