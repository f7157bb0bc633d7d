// help_importer.h: the short-lived importer object of one MAML or about import: the parser,
// the settings the page builders use, and the converted names and pages.
#pragma once

#include "pshelp/types.h"
#include "xml/ox_parser.h"

namespace pshelp {

class CHelpImporter {
  public:
    // Resolves and creates the content root's PowerShell folder; default fonts and indents.
    CHelpImporter();
    CHelpImporter(const CHelpImporter&) = delete;
    CHelpImporter& operator=(const CHelpImporter&) = delete;

    COXParser m_Parser;
    String m_SourceFile;           // full path of the file being imported
    String m_PowerShellFolder;     // content root + "PowerShell", no trailing separator
    StringArray m_ItemNames;       // trimmed name of each converted item, document order
    StringArray m_ItemPages;       // page of each converted item
    StringArray m_AboutFileNames;  // about import: page file names
    StringArray m_AboutPages;      // about import: page texts
    String m_HelpFontFace;
    int m_HelpFontSize;
    String m_AboutFontFace;
    int m_AboutFontSize;
    int m_RightIndent;  // points: padding-right of the .indented class
    int m_LeftIndent;   // points: padding-left of the .indented class
};

}  // namespace pshelp
