// about_topics.h: the about topics of the catalog as people type them: with or without
// "about_", in any letter case, or the beginning of a name.
//
//   std::vector<AboutTopic> topics = AboutTopics(manager);
//   std::vector<const AboutTopic*> match = MatchAbout(topics, "arrays");  // about_Arrays
#pragma once

#include <string>
#include <vector>

#include "pshelp/PowerShellHelpManager.h"
#include "pshelp/types.h"

namespace cli {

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

}  // namespace cli
