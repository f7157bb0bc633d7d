// help_texts.h: what `pshelp COMMAND --help` says below the usage line of each command: its
// details and examples. @TYPES@ and @NOTETYPES@ stand for the tables of item type names.
#pragma once

namespace cli {

extern const char kImportHelpText[];
extern const char kImportAboutHelpText[];
extern const char kImportAliasesHelpText[];
extern const char kImportTreeHelpText[];
extern const char kListHelpText[];
extern const char kModuleHelpText[];
extern const char kShowHelpText[];
extern const char kGetHelpText[];
extern const char kSearchHelpText[];
extern const char kFindHelpText[];
extern const char kNoteHelpText[];
extern const char kRootHelpText[];
extern const char kDemoHelpText[];
extern const char kCompletionHelpText[];
extern const char kServeHelpText[];  // serve_command.cpp

}  // namespace cli
