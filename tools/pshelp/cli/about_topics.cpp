// about_topics.cpp: about topics by their names as typed.
#include "about_topics.h"

#include "ascii.h"
#include "page_fields.h"
#include "text/utf8.h"

namespace cli {

using pshelp::text::Utf16ToUtf8;

namespace {

// The name without a leading "about_" in any case.
std::string BareAboutName(const std::string& name) {
    return StartsWithNoCaseAscii(name, "about_") ? name.substr(6) : name;
}

}  // namespace

std::vector<AboutTopic> AboutTopics(pshelp::CPowerShellHelpManager& manager) {
    pshelp::StringArray items;
    manager.GetAboutItems(items);
    std::vector<AboutTopic> topics;
    topics.reserve(items.size());
    for (const pshelp::String& display : items) {
        const std::string text = Utf16ToUtf8(display);
        const std::size_t colon = text.find(':');
        AboutTopic topic;
        topic.display = display;
        topic.name = PlainText(text.substr(0, colon));
        if (colon != std::string::npos) topic.description = PlainText(text.substr(colon + 1));
        topics.push_back(std::move(topic));
    }
    return topics;
}

std::vector<const AboutTopic*> MatchAbout(const std::vector<AboutTopic>& topics,
                                          const std::string& typed) {
    const std::string bare = UpperAscii(BareAboutName(typed));
    std::vector<const AboutTopic*> exact;
    std::vector<const AboutTopic*> prefixed;
    if (bare.empty()) return exact;
    for (const AboutTopic& topic : topics) {
        const std::string name = UpperAscii(BareAboutName(topic.name));
        if (name == bare) {
            exact.push_back(&topic);
        } else if (name.compare(0, bare.size(), bare) == 0) {
            prefixed.push_back(&topic);
        }
    }
    if (exact.size() > 1) {
        // Topics of one name in two letter cases: the one spelt as typed, else the first, as
        // the engine's own lookup takes it.
        const std::string typedName = "about_" + BareAboutName(typed);
        for (const AboutTopic* topic : exact) {
            if (topic->name == typedName || topic->name == typed) return {topic};
        }
        return {exact.front()};
    }
    return exact.empty() ? prefixed : exact;
}

pshelp::String AboutPage(pshelp::CPowerShellHelpManager& manager, const AboutTopic& topic) {
    // The whole display string names exactly one topic; code 1 looks at about pages only
    // when it begins with "about_" or "About_", code 10 reaches them for any other case.
    const std::string display = Utf16ToUtf8(topic.display);
    const bool plainPrefix = display.rfind("about_", 0) == 0 || display.rfind("About_", 0) == 0;
    return manager.GetHelp(plainPrefix ? 1 : 10, topic.display);
}

}  // namespace cli
