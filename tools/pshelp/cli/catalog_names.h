// catalog_names.h: the names of the catalog as people type them: about topics with or
// without "about_" in any case, wildcard patterns, plain text of the catalog's markup, the
// synopsis and source of an item, and close names for a miss.
//
//   std::vector<AboutTopic> topics = AboutTopics(manager);
//   AboutMatch match = MatchAbout(topics, "arrays");  // exact "about_Arrays" over prefixes
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

// Text without tags, with entities decoded and every run of blanks (line ends included)
// collapsed to one space, trimmed.
std::string PlainText(const std::string& markup);

// True when the text holds a '*' or a '?'.
bool HasWildcard(const std::string& text);

// Case-insensitive match of a whole name against a pattern of '*' and '?'.
bool MatchesPattern(const std::string& name, const std::string& pattern);

struct AboutTopic {
    std::string name;         // "about_Arrays"
    std::string description;  // the short description as plain text
    pshelp::String display;   // the engine's display string, exactly
};

// The about topics of the catalog, in its order.
std::vector<AboutTopic> AboutTopics(pshelp::CPowerShellHelpManager& manager);

// The topics a typed name means: the one whose name equals it, with or without "about_" and
// in any case (the one spelt as typed, else the first, when two differ in case only); when
// none does, every topic whose name begins with it.
std::vector<const AboutTopic*> MatchAbout(const std::vector<AboutTopic>& topics,
                                          const std::string& typed);

// The page of one topic, exactly as GetHelp returns it.
pshelp::String AboutPage(pshelp::CPowerShellHelpManager& manager, const AboutTopic& topic);

// The alias part of an alias display string ("glk -- Get-LarkItem" gives "glk"), or the
// whole string when it has no " -- ".
std::string AliasName(const std::string& display);

// The synopsis of an item page as plain text, or empty.
std::string PageSynopsis(const pshelp::String& page);

// Upper-cased command and provider name to where it came from: the module whose map lists
// it, else the help file it was imported from ("Larkspur.Inventory.dll-Help").
std::map<std::string, std::string> ItemSources(pshelp::CPowerShellHelpManager& manager);

// Upper-cases ASCII letters.
std::string UpperAscii(std::string text);

// Up to `count` of the candidates closest to `typed` (letter case ignored), closest first;
// only those within a few edits or that contain it.
std::vector<std::string> CloseNames(const std::string& typed,
                                    const std::vector<std::string>& candidates,
                                    std::size_t count = 3);

}  // namespace cli
