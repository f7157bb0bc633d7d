// about_pages.h: writing the converted about pages into the PowerShell folder, one file per
// topic (about_Name.help.html), UTF-16LE with a byte order mark.
//
//   WriteAboutPages(importer);
#pragma once

namespace pshelp {

class CHelpImporter;

// Writes each about page (importer.m_AboutPages[i]) to importer.m_PowerShellFolder /
// importer.m_AboutFileNames[i] as UTF-16LE with mark; pages that cannot be created are
// skipped. Always true.
bool WriteAboutPages(const CHelpImporter& importer);

}  // namespace pshelp
