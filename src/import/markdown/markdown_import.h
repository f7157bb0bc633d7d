// markdown_import.h: the steps of a markdown import the manager takes: reading a file into
// its help page, and the pages and store names that page gives.
//
//   markdown::HelpPage page;
//   markdown::SourceProblem problem;
//   if (markdown::ReadHelpFile(path, page, problem) == markdown::FileRead::kRead &&
//       page.kind == markdown::PageKind::kCommand) {
//       String html = markdown::BuildCommandPage(importer, page.command);
//       String bundle = markdown::BundleTitle(page.command, path);
//   }
#pragma once

#include "import/markdown/platyps_page.h"
#include "pshelp/types.h"

namespace pshelp {

class CHelpImporter;

namespace markdown {

enum class FileRead {
    kRead,        // the page is read
    kUnreadable,  // the file cannot be opened or its text loaded
    kProblem,     // the text is no help page: `problem` says why
};

// Loads the file (byte order mark or UTF-8, else the ANSI code page) and reads its page.
FileRead ReadHelpFile(const String& path, HelpPage& page, SourceProblem& problem);

// The command page of a cmdlet page, written by the MAML page builder (into `page`, emptied
// first, so one buffer serves many pages).
void WriteCommandPage(String& page, const CHelpImporter& importer, const CommandPage& command);

// The bundle a cmdlet page's command goes into: the title of its "external help file" (so
// that the module's MAML file replaces it, and the reverse), else the title of the page's
// own file.
String BundleTitle(const CommandPage& command, const String& path);

// The store's file name of an about topic's page: "about_Name.help.html", as the classic
// topic about_Name.help.txt gives it (so one replaces the other). Characters that cannot
// stand in a file name become "_".
String AboutPageFileName(const AboutPage& about);

// The about topics (about_*.md) of a folder, by name ("about_Name"), in listing order.
StringArray AboutTopicsIn(const String& folder);

}  // namespace markdown
}  // namespace pshelp
