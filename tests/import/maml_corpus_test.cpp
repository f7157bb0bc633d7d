// maml_corpus_test.cpp: imports every real MAML file of the shared corpus into one store and
// checks the catalog and the pages against what pugixml reads from the same files.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "maml_test_util.h"
#include "pshelp/PowerShellHelpManager.h"
#include "support/bytes.h"
#include "support/data_home.h"
#include "support/paths.h"

namespace pshelp {
namespace {

using test_support::PrivateDataHome;
using test_support::Utf8;
using test_support::Wide;
using test_support::WidePath;

// Works out from the raw XML which names and description paragraphs an import of the corpus must
// give, then runs the import and compares. The small node helpers read a pugixml tree, with
// element names matched without regard to case, and feed the single test. That test first
// simulates the import over the sorted files, then imports the same files in the same order
// through the manager. The listed names must equal the simulated ones, and the page of each name
// must show its headings in order and its description paragraphs word for word.
const std::filesystem::path kCorpus = std::filesystem::path(PSHELP_CORPUS_DIR) / "maml";

// Compares byte by byte without regard to case. The length check comes first, so the loop can step
// both strings together and stop on the end of a alone.
bool SameName(const char* a, const char* b) {
    if (std::strlen(a) != std::strlen(b)) return false;
    for (; *a; ++a, ++b) {
        // The casts are needed because tolower is undefined for a negative char, which a UTF-8
        // byte can be.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return true;
}

// Gives the first match, or a null node when there is none. A null node has no children, so calls
// can be nested without a check in between. The prefix is part of the name: "maml:para" does not
// match "para".
pugi::xml_node Child(pugi::xml_node node, const char* name) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && SameName(child.name(), name)) return child;
    }
    return pugi::xml_node();
}

std::string Trim(std::string text) {
    const char* blanks = " \t\r\n";
    // For a text of blanks alone the search gives npos and the erase empties the string. The next
    // line then gets npos + 1, which wraps to 0, and erases nothing from the empty string.
    text.erase(0, text.find_first_not_of(blanks));
    text.erase(text.find_last_not_of(blanks) + 1);
    return text;
}

// The trimmed first child of a node when it is text, else "".
std::string FirstText(pugi::xml_node node) {
    // A null node has a null first child, so a missing element also gives "". A comment or CDATA
    // section in first place gives "" too, since the document is loaded with both kept as nodes.
    pugi::xml_node first = node.first_child();
    return first.type() == pugi::node_pcdata ? Trim(first.value()) : std::string();
}

// The trimmed text a link part shows: its first child when that is text, else its second.
std::string LinkPartText(pugi::xml_node node) {
    pugi::xml_node first = node.first_child();
    if (!first) return std::string();
    // Steps over one node, such as a comment ahead of the text. When nothing follows it, the null
    // sibling fails the text test below and the result is "".
    if (first.type() != pugi::node_pcdata) first = first.next_sibling();
    return first.type() == pugi::node_pcdata ? Trim(first.value()) : std::string();
}

// A paragraph's content, untrimmed: texts as written, an inline navigation link as a web link
// (its link text alone without an address), any other element by the same rule.
void AppendContent(std::string& out, pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        // Comments, CDATA sections and processing instructions match neither branch, so they add
        // nothing to the paragraph.
        if (child.type() == pugi::node_pcdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            // A navigation link without a linkText element takes the other branch, where its
            // nested texts, an address among them, are added as plain text.
            if (SameName(child.name(), "maml:navigationLink") && Child(child, "maml:linkText")) {
                const std::string text = LinkPartText(Child(child, "maml:linkText"));
                std::string address = LinkPartText(Child(child, "maml:uri"));
                if (address.empty()) {
                    out += text;
                    continue;
                }
                // Quotes would end the href attribute early, so they are replaced first. The
                // search resumes at the inserted reference, which holds no quote itself, so the
                // loop ends: a"b becomes a&quot;b with at = 1, and the next find gives npos.
                for (std::size_t at = address.find('"'); at != std::string::npos;
                     at = address.find('"', at)) {
                    address.replace(at, 1, "&quot;");
                }
                out += "<a href=\"" + address + "\">" + text + "</a>";
            } else {
                AppendContent(out, child);
            }
        }
    }
}

// Trims once, after all pieces are joined. Trimming each piece would lose the blanks around an
// inline link, as in "See " + link + " first".
std::string Content(pugi::xml_node para) {
    std::string out;
    AppendContent(out, para);
    return Trim(out);
}

struct Item {
    // Picks the heading list the page is checked against; it stays false for a command.
    bool provider = false;
    std::vector<std::string> descriptionParagraphs;  // texts the Detailed Description shows
};

TEST(MamlCorpus, EveryFileImportsWithItsNamesAndPages) {
    // An absent corpus skips the test, while a folder that is there but holds no .xml file fails
    // it below.
    if (!std::filesystem::is_directory(kCorpus)) {
        GTEST_SKIP() << "corpus folder " << kCorpus << " is absent";
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, and order matters here: it decides which file is the
    // first to convert a name and which bundle replaces which. The import further down walks this
    // same sorted list.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    // What the import must give, read independently. Each usable name is converted once,
    // where it first occurs. Files with the same title (compared without regard to case, as
    // the store index compares its keys) share one bundle: a later one replaces it, keeping
    // the records of every name it did not convert.
    std::map<std::string, Item> items;
    // From upper-cased file title to the names its bundle holds after the files read so far.
    std::map<std::string, std::vector<std::string>> bundles;
    // Names converted so far in all files, compared with regard to case. Nothing is removed from
    // it, so it has the same keys as items.
    std::set<std::string> imported;
    for (const auto& file : files) {
        pugi::xml_document document;
        // No escape decoding: names and texts as written.
        ASSERT_TRUE(document.load_file(file.c_str(), pugi::parse_comments | pugi::parse_cdata |
                                                         pugi::parse_pi | pugi::parse_declaration |
                                                         pugi::parse_eol))
            << file;
        // Names first met in this file. It can stay empty, and then an earlier bundle of the same
        // title is kept whole.
        std::vector<std::string> converted;
        for (pugi::xml_node node : Child(document, "helpItems").children()) {
            Item item;
            std::string name;
            if (SameName(node.name(), "command:command")) {
                pugi::xml_node details = Child(node, "command:details");
                // The name is looked for directly below the command when it has no details
                // element.
                name = FirstText(Child(details ? details : node, "command:name"));
                // This description is a direct child of the command; one inside the details
                // element is not read.
                for (pugi::xml_node para : Child(node, "maml:description").children()) {
                    const std::string text = Content(para);
                    if (!text.empty() &&
                        (SameName(para.name(), "maml:para") || SameName(para.name(), "para"))) {
                        item.descriptionParagraphs.push_back(text);
                    }
                }
            } else if (SameName(node.name(), "providerHelp")) {
                name = FirstText(Child(node, "Name"));
                item.provider = true;
            }
            // Drops nodes that are neither commands nor providers, for which name was never set,
            // and names with a line break inside. Breaks at the ends are already trimmed.
            if (name.empty() || name.find_first_of("\r\n") != std::string::npos) continue;
            // The insert succeeds for the first occurrence alone, so a repeat in this file or a
            // later one changes neither the bundle nor the stored paragraphs.
            if (imported.insert(name).second) {
                converted.push_back(name);
                items.emplace(name, item);
            }
        }
        // Drops the folder and the last extension, so sub/Foo.xml and FOO.xml both get the title
        // FOO and share a bundle.
        std::string title = file.stem().string();
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto existing = bundles.find(title);
        std::vector<std::string> bundle;
        if (existing != bundles.end()) {
            // Carries over the earlier bundle's names ahead of the new ones: {A, B} followed by a
            // file that converts C gives {A, B, C}.
            for (const std::string& name : existing->second) {
                if (std::find(converted.begin(), converted.end(), name) == converted.end()) {
                    bundle.push_back(name);
                }
            }
        }
        bundle.insert(bundle.end(), converted.begin(), converted.end());
        bundles[title] = bundle;
    }
    // A multiset keeps repeats, so a name listed twice but expected once is left over in extra
    // instead of going unnoticed.
    std::multiset<std::string> expectedNames;
    for (const auto& bundle : bundles)
        expectedNames.insert(bundle.second.begin(), bundle.second.end());

    // Declared before the manager, so it is in place when the manager is built and outlives it.
    PrivateDataHome home;
    CPowerShellHelpManager manager;
    for (const auto& file : files) {
        EXPECT_TRUE(manager.ImportFile(WidePath(file), 0)) << file;
    }

    StringArray listed;
    StringArray providers;
    manager.GetCmdLets(listed);
    manager.GetProviderHelp(providers);
    listed.insert(listed.end(), providers.begin(), providers.end());
    std::multiset<std::string> listedNames;
    for (const String& name : listed) listedNames.insert(Utf8(name));
    std::vector<std::string> missing;
    std::vector<std::string> extra;
    // set_difference needs both ranges sorted by the same order, which the two multisets give. It
    // subtracts counts, so {A, A} less {A} leaves one A.
    std::set_difference(expectedNames.begin(), expectedNames.end(), listedNames.begin(),
                        listedNames.end(), std::back_inserter(missing));
    std::set_difference(listedNames.begin(), listedNames.end(), expectedNames.begin(),
                        expectedNames.end(), std::back_inserter(extra));
    auto joined = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) out += " " + name;
        return out;
    };
    EXPECT_TRUE(missing.empty()) << missing.size() << " not listed:" << joined(missing);
    EXPECT_TRUE(extra.empty()) << extra.size()
                               << " listed too often or unexpected:" << joined(extra);

    const char* commandHeadings[] = {
        "Name",        "Synopsis", "Syntax",   "Detailed Description", "Parameters", "Input Type",
        "Return Type", "Notes",    "Examples", "Related Links"};
    const char* providerHeadings[] = {"Provider Name",        "Drives",       "Synopsis",
                                      "Detailed Description", "Capabilities", "Tasks",
                                      "Dynamic Parameters",   "Notes",        "Related Links"};
    int paragraphsWithReferences = 0;
    // The set visits a name once even if several bundles hold it.
    for (const std::string& name :
         std::set<std::string>(expectedNames.begin(), expectedNames.end())) {
        // The find cannot miss: a name reaches expectedNames through converted, and was put into
        // items at the same time.
        const auto entry = *items.find(name);
        SCOPED_TRACE(entry.first);
        const std::string page = Utf8(manager.GetHelp(2, Wide(entry.first)));
        if (page.empty()) {
            ADD_FAILURE() << "no page";
            continue;
        }
        EXPECT_NE(page.find("<TITLE>" + entry.first + "</TITLE>"), std::string::npos);
        // Each search starts where the last heading was found, which checks the order as well as
        // the presence. The tags around the heading keep "Name" from matching inside "Provider
        // Name".
        std::size_t at = 0;
        // The two arrays differ in length, ten and nine, so both are copied into vectors to give
        // the conditional one type.
        for (const char* heading : entry.second.provider
                                       ? std::vector<const char*>(std::begin(providerHeadings),
                                                                  std::end(providerHeadings))
                                       : std::vector<const char*>(std::begin(commandHeadings),
                                                                  std::end(commandHeadings))) {
            at = page.find(std::string("<DIV><STRONG>") + heading + "</STRONG></DIV>\n", at);
            ASSERT_NE(at, std::string::npos) << heading;
        }
        for (const std::string& text : entry.second.descriptionParagraphs) {
            EXPECT_NE(page.find("<P CLASS=\"indented\">" + text + "</P>\n"), std::string::npos)
                << text;
            // Counts the paragraphs with an ampersand, so the final check fails if the corpus no
            // longer exercises undecoded references.
            if (text.find('&') != std::string::npos) ++paragraphsWithReferences;
        }
    }
    // The corpus has descriptions with references; they stay as written.
    EXPECT_GT(paragraphsWithReferences, 0);
}

}  // namespace
}  // namespace pshelp
