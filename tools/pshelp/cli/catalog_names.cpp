// catalog_names.cpp: about topics, patterns, plain text and close names.
#include "catalog_names.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "htmlpage/html_entities.h"
#include "text/utf8.h"
#include "text/wildcard.h"

namespace cli {

using pshelp::text::Utf16ToUtf8;
using pshelp::text::Utf8ToUtf16;

// Turns the catalog's names and markup into what the command line prints and compares, with UTF-8
// on this side and UTF-16 on the engine's. AboutTopics reads the list once, MatchAbout picks
// pointers into that list, and AboutPage hands the chosen display string back to the engine.
// ItemSources and CloseNames compare names folded by UpperAscii, so a lookup in the map from
// ItemSources must fold its key the same way. PlainText strips the markup for both the about
// topics and PageSynopsis.
std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Works on UTF-16 so that a no-break space is one unit to compare; in UTF-8 it takes two bytes.
std::string PlainText(const std::string& markup) {
    const pshelp::String text = Utf8ToUtf16(markup);
    pshelp::String out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'<') {
            const std::size_t close = text.find(u'>', i);
            // A '<' that is never closed drops the rest of the text. A closed tag leaves no blank
            // behind, so "a<BR>b" gives "ab".
            if (close == pshelp::String::npos) break;
            i = close + 1;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0) {
            // A run of blanks only sets the flag. The space is written when a later character is
            // reached, and not while out is still empty, so "  a \t b" gives "a b".
            blank = true;
            ++i;
            continue;
        }
        if (blank && !out.empty()) out += u' ';
        blank = false;
        std::size_t used = 0;
        if (c == u'&' &&
            pshelp::DecodeCharacterReference(text.data() + i, text.size() - i, used, out)) {
            // A decoded no-break space is a blank like any other.
            if (!out.empty() && out.back() == 0xA0) {
                out.pop_back();
                blank = true;
            }
            // The decoded text went straight into out and is not scanned again, so "&lt;" yields a
            // literal '<' and starts no tag. A '&' that begins no known reference falls through
            // and is copied as it stands.
            i += used;
            continue;
        }
        out += c;
        ++i;
    }
    return Utf16ToUtf8(out);
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    return pshelp::text::MatchesMask(Utf8ToUtf16(name), Utf8ToUtf16(pattern));
}

std::vector<AboutTopic> AboutTopics(pshelp::CPowerShellHelpManager& manager) {
    pshelp::StringArray items;
    manager.GetAboutItems(items);
    std::vector<AboutTopic> topics;
    topics.reserve(items.size());
    for (const pshelp::String& display : items) {
        const std::string text = Utf16ToUtf8(display);
        // Only the first colon splits, so a description may hold more of them. Without one,
        // substr(0, npos) takes the whole string as the name and the description stays empty.
        const std::size_t colon = text.find(':');
        AboutTopic topic;
        topic.display = display;
        topic.name = PlainText(text.substr(0, colon));
        if (colon != std::string::npos) topic.description = PlainText(text.substr(colon + 1));
        topics.push_back(std::move(topic));
    }
    return topics;
}

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           UpperAscii(text.substr(0, prefix.size())) == UpperAscii(prefix);
}

// The name without a leading "about_" in any case.
std::string BareAboutName(const std::string& name) {
    return StartsWithNoCase(name, "about_") ? name.substr(6) : name;
}

}  // namespace

// The pointers returned point into topics, so the vector must outlive them and must not grow
// meanwhile. Typing "ABOUT_arr" is reduced to "ARR", which is a prefix of "ARRAYS" and so finds
// about_Arrays.
std::vector<const AboutTopic*> MatchAbout(const std::vector<AboutTopic>& topics,
                                          const std::string& typed) {
    const std::string bare = UpperAscii(BareAboutName(typed));
    std::vector<const AboutTopic*> exact;
    std::vector<const AboutTopic*> prefixed;
    // Typing just "about_" leaves nothing to compare, and an empty prefix would match every topic.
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

std::string AliasName(const std::string& display) {
    const std::size_t dashes = display.find(" -- ");
    return dashes == std::string::npos ? display : display.substr(0, dashes);
}

std::string PageSynopsis(const pshelp::String& page) {
    static const pshelp::String kHeading = u"<STRONG>Synopsis</STRONG>";
    const std::size_t heading = page.find(kHeading);
    if (heading == pshelp::String::npos) return {};
    const std::size_t start = page.find(u"<P", heading);
    // The search starts behind the heading, so its own <STRONG> is not taken for the next one. A
    // paragraph that begins after the next <STRONG> belongs to another section, and the synopsis
    // then counts as empty.
    const std::size_t next = page.find(u"<STRONG>", heading + kHeading.size());
    if (start == pshelp::String::npos || (next != pshelp::String::npos && start > next)) return {};
    const std::size_t end = page.find(u"</P>", start);
    if (end == pshelp::String::npos) return {};
    return PlainText(Utf16ToUtf8(page.substr(start, end - start)));
}

// emplace keeps the first entry for a key, so the order of the steps sets the precedence: modules
// in the engine's order, then the list files.
std::map<std::string, std::string> ItemSources(pshelp::CPowerShellHelpManager& manager) {
    std::map<std::string, std::string> sources;
    pshelp::StringArray modules;
    manager.GetModules(modules);
    for (const pshelp::String& module : modules) {
        const pshelp::CModuleMap* map = manager.GetModuleMap(module);
        if (map == nullptr) continue;
        for (const pshelp::StringArray* names :
             {&map->m_CmdLets, &map->m_Functions, &map->m_Workflows}) {
            for (const pshelp::String& name : *names)
                sources.emplace(UpperAscii(Utf16ToUtf8(name)), Utf16ToUtf8(module));
        }
    }
    // Each item list file names the items of one imported help file, one per line.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::u8path(Utf16ToUtf8(manager.ContentRoot())) / "PowerShell";
    std::vector<fs::path> lists;
    // The error_code overloads report failure without throwing; a missing folder ends the loop at
    // once and leaves the names from the modules.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".index") lists.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the same file win each time two lists hold the
    // same name.
    std::sort(lists.begin(), lists.end());
    for (const fs::path& list : lists) {
        std::ifstream in(list, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // Binary mode keeps the '\r' of a CRLF line end, which would otherwise become part of
            // the key.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) sources.emplace(UpperAscii(line), list.stem().u8string());
        }
    }
    return sources;
}

namespace {

// Edit distance between two upper-cased words, given up once it passes `limit`.
std::size_t EditDistance(const std::string& a, const std::string& b, std::size_t limit) {
    const std::size_t lengthGap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    // Each edit changes the length by at most one, so a larger gap already rules the pair out.
    if (lengthGap > limit) return limit + 1;
    // One row serves the whole table: after round i, row[j] is the distance between the first i
    // bytes of a and the first j of b. Swapped letters cost two edits, as in "GTE" and "GET".
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saves the previous round's value before it is overwritten; the next column needs it
            // as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        // The smallest value of a row never falls in later rows, so the result can't come back
        // under the limit.
        if (best > limit) return limit + 1;
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> CloseNames(const std::string& typed,
                                    const std::vector<std::string>& candidates, std::size_t count) {
    const std::string needle = UpperAscii(typed);
    if (needle.empty()) return {};
    // Allows two edits up to 11 bytes and a quarter of the length beyond: "Get-LarkItem" has 12
    // bytes and allows 3.
    const std::size_t limit = std::max<std::size_t>(2, needle.size() / 4);
    struct Scored {
        std::size_t score;
        std::size_t order;
        const std::string* name;
    };
    std::vector<Scored> scored;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string upper = UpperAscii(candidates[i]);
        std::size_t score = EditDistance(needle, upper, limit);
        // A name that holds what was typed is as close as one edit away.
        if (score > limit && needle.size() >= 3 && upper.find(needle) != std::string::npos)
            score = limit;
        if (score <= limit) scored.push_back({score, i, &candidates[i]});
    }
    // Names accepted only for containing the typed text carry the score limit, so they sort behind
    // closer spellings. The stable sort keeps the candidates' order among equal scores.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    std::vector<std::string> names;
    for (const Scored& entry : scored) {
        if (names.size() == count) break;
        // A candidate listed twice with the same spelling takes only one of the count places.
        if (std::find(names.begin(), names.end(), *entry.name) == names.end())
            names.push_back(*entry.name);
    }
    return names;
}

}  // namespace cli
