// script_help.h: the comment-based help of a PowerShell script or module file: which
// function (or the script itself) each help comment belongs to, its keyword sections, and
// the parameters its param() block declares, read without running anything.
//
//   ScriptHelp help = ReadScriptHelp(text, u"Tools.ps1", true);
//   for (const ScriptCommand& command : help.commands) WriteCommandMaml(xml, command);
#pragma once

#include <vector>

#include "pshelp/types.h"

namespace pshelp {

// One parameter as its param() block declares it.
struct ScriptParameter {
    String name;
    String type;  // as Get-Help names it ("String", "SwitchParameter", "Object" when none)
    bool isSwitch = false;
    bool mandatory = false;
    int position = -1;  // from 1; -1: named
    bool byValue = false;
    bool byPropertyName = false;
    StringArray sets;  // ParameterSetName of each [Parameter()]; empty: every set
    StringArray aliases;
    StringArray validValues;  // [ValidateSet()]
    String defaultValue;      // as written; "" when none
    String help;              // the comment before it inside param(), "" when none
};

struct ScriptExample {
    String prompt;  // the prompt the example starts with ("PS C:\>"), else "PS > "
    String code;
    String remarks;
};

// The keyword sections of one help comment; texts keep their lines (LF), their common
// indentation removed.
struct CommentHelp {
    String synopsis, description, notes, component, role, functionality;
    std::vector<std::pair<String, String>> parameters;  // .PARAMETER name and text
    std::vector<ScriptExample> examples;
    StringArray inputs, outputs, links;
    String externalHelp, forwardTarget, forwardCategory, remoteRunspace;
};

struct ScriptCommand {
    String name;   // the function's name, or the script's file name
    int line = 0;  // where the function (or the help of a script) starts
    CommentHelp help;
    std::vector<ScriptParameter> parameters;
    String defaultSet;           // CmdletBinding(DefaultParameterSetName)
    bool advanced = false;       // CmdletBinding or [Parameter()]: takes the common parameters
    bool shouldProcess = false;  // SupportsShouldProcess: -WhatIf and -Confirm
};

struct ScriptHelp {
    std::vector<ScriptCommand> commands;  // those with help, in the file's order
    // Functions without help, in the file's order (a manifest may export them).
    std::vector<ScriptCommand> withoutHelp;
    // Help that gives no page, one line each: "line 12: function Get-X: ..."
    StringArray refused;
    // The file could not be read to its end (an unclosed block comment or here-string):
    // a static text and the line the construct starts on; nullptr otherwise.
    const char* error = nullptr;
    int errorLine = 0;
};

// The help of `text`. With `isScript` (a .ps1 file) help at the top of the file, or at its
// end, is the script's, named `fileName`; a module file (.psm1) has none.
ScriptHelp ReadScriptHelp(const String& text, const String& fileName, bool isScript);

// The sections of one comment's lines, or false when no line of it is a help keyword.
bool ParseCommentHelp(const StringArray& lines, CommentHelp& help);

// The type of `[text]` as Get-Help names it: accelerators by their .NET names ("string"
// gives "String", "int" gives "Int32"), other types without their namespace.
String HelpTypeName(const String& text);

}  // namespace pshelp
