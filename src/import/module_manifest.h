// module_manifest.h: a module manifest (*.psd1) read as PowerShell's data language, without
// running anything: the hashtable of the file, its strings (both quote kinds, here-strings),
// lists (with and without @()), nested hashtables, numbers, $true, $false and $null. A value
// that only running the file would give (an `if`, a variable, an expanding string, an
// operator) is kept as computed, with its text, never guessed.
//
//   ModuleManifest manifest;
//   if (ReadModuleManifestFile(u"Mod/Mod.psd1", manifest) == ManifestStatus::Read)
//       for (const String& name : manifest.functionsToExport.Names()) use(name);
#pragma once

#include "pshelp/types.h"

namespace pshelp {

struct ManifestValue {
    enum class Kind {
        Absent,    // the key is not in the manifest
        Null,      // $null
        Boolean,   // $true or $false: `boolean`
        Text,      // a string or a number: items[0]
        List,      // a list: `items`, nested lists flattened (a hashtable gives its ModuleName)
        Table,     // a hashtable
        Computed,  // only running the manifest gives it: `computed` holds its text
    };
    Kind kind = Kind::Absent;
    StringArray items;
    bool boolean = false;
    String computed;

    // The text of a Text value, "" for the other kinds.
    String Text() const;
    // The names of a Text or List value without the empty ones ('' stands for no names);
    // nothing for the other kinds.
    StringArray Names() const;
};

enum class ManifestStatus {
    Read,         // the manifest was read: its fields hold what it gives
    NotReadable,  // the file is missing or its text cannot be loaded
    NoHashtable,  // the text is not a hashtable `@{ ... }`
    Malformed,    // the hashtable is broken: `error` and `line` tell what and where
};

struct ModuleManifest {
    ManifestStatus status = ManifestStatus::NotReadable;
    const char* error = "";  // Malformed: what is wrong, a static English text
    int line = 0;  // Malformed: the line (from 1) where reading stopped

    ManifestValue rootModule;  // RootModule, else the older ModuleToProcess
    bool usesModuleToProcess = false;
    ManifestValue nestedModules;
    ManifestValue moduleVersion;
    ManifestValue guid;
    ManifestValue author;
    ManifestValue companyName;
    ManifestValue description;
    ManifestValue cmdletsToExport;
    ManifestValue functionsToExport;
    ManifestValue aliasesToExport;
    ManifestValue helpInfoUri;
    // The top-level keys whose value is computed, as the manifest spells them, in its order.
    StringArray computedKeys;
};

// Reads the manifest text (line ends LF or CR LF); keys match without regard to case.
ManifestStatus ParseModuleManifest(const String& text, ModuleManifest& manifest);
// Loads the file in its encoding (byte order mark, unmarked UTF-16, UTF-8, else 8-bit) and
// reads it.
ManifestStatus ReadModuleManifestFile(const String& path, ModuleManifest& manifest);

// True when the name holds a wildcard character (*, ?, [).
bool IsWildcardName(const String& name);

}  // namespace pshelp
