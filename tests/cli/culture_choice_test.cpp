// culture_choice_test.cpp: which culture of help `pshelp import-tree` takes, in process: the
// culture names it knows, the user's culture from the locale, the fallback chain, and the
// choice among copies of one help file or about folder in several culture folders.
#include "culture_choice.h"

#include <gtest/gtest.h>

#include "support/environment.h"

namespace pshelp {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : " ") + text;
    return out;
}

std::string Join(const std::vector<fs::path>& paths) {
    std::string out;
    for (const fs::path& path : paths) out += (out.empty() ? "" : " ") + path.generic_u8string();
    return out;
}

TEST(CultureChoice, CultureNames) {
    struct Case {
        const char* name;
        bool culture;
    } cases[] = {
        {"de", true},    {"en-US", true},    {"zh-Hant-TW", true},    {"sr-Latn", true},
        {"deu", true},   {"d", false},       {"dutch", false},        {"en-", false},
        {"en-U", false}, {"en_US", false},   {"en-US1234567", false}, {"1e-US", false},
        {"", false},     {"Modules", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cli::IsCultureName(c.name), c.culture) << c.name;
}

TEST(CultureChoice, ChainFromTheCultureToEnglish) {
    struct Case {
        const char* culture;
        const char* chain;
    } cases[] = {
        {"de-AT", "de-at de-de de en-us en"},
        {"de", "de de-de en-us en"},
        {"fr-FR", "fr-fr fr en-us en"},
        {"en-GB", "en-gb en-en en en-us"},
        {"", "en-us en"},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(cli::CultureChain(c.culture)), c.chain) << c.culture;
}

TEST(CultureChoice, LocaleCulture_FirstVariableSet) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* culture;
    } cases[] = {
        {nullptr, nullptr, "de_AT.UTF-8", "de-AT"},
        {nullptr, "fr_CA@euro", "de_AT.UTF-8", "fr-CA"},
        {"C", "fr_CA", "de_AT", ""},
        {"POSIX.UTF-8", nullptr, nullptr, ""},
        {"klingon_for_sure", nullptr, "de_AT", ""},  // the first one set decides, culture or not
    };
    for (const Case& c : cases) {
        test_support::ScopedEnvironment environment;
        environment.Set("LC_ALL", c.all);
        environment.Set("LC_MESSAGES", c.messages);
        environment.Set("LANG", c.lang);
        EXPECT_EQ(cli::LocaleCulture(), c.culture) << (c.lang ? c.lang : "");
    }
}

TEST(CultureChoice, OneCopyOfEachHelpFileAndAboutFolder) {
    const std::vector<fs::path> files = {
        "M/de-DE/M-help.xml", "M/en-US/m-HELP.xml", "M/fr-FR/M-help.xml", "M/en-US/Other-help.xml",
        "N/N-help.xml",       "P/de-DE/P-help.xml", "P/en-US/P-help.xml"};
    const std::vector<fs::path> folders = {"M/de-DE", "M/en-US", "Q/about"};
    struct Case {
        const char* culture;
        const char* files;
        const char* folders;
        const char* chosen;
        const char* skipped;
    } cases[] = {
        // The culture asked for wherever it is there; the others left out.
        {"de-AT", "M/de-DE/M-help.xml M/en-US/Other-help.xml N/N-help.xml P/de-DE/P-help.xml",
         "M/de-DE Q/about", "de-DE", "en-US fr-FR"},
        // English when the culture is missing; the letter case of a file name does not matter.
        {"it", "M/en-US/m-HELP.xml M/en-US/Other-help.xml N/N-help.xml P/en-US/P-help.xml",
         "M/en-US Q/about", "en-US", "de-DE fr-FR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        const std::vector<std::string> chain = cli::CultureChain(c.culture);
        cli::CultureChoices choices;
        EXPECT_EQ(Join(cli::ChooseHelpFileCultures(files, chain, choices)), c.files);
        const std::size_t skippedFiles = choices.skipped.size();
        EXPECT_EQ(Join(cli::ChooseAboutFolderCultures(folders, chain, choices)), c.folders);
        EXPECT_EQ(skippedFiles, 3u);
        EXPECT_EQ(choices.skipped.size(), 4u);
        EXPECT_EQ(Join(choices.chosenCultures), c.chosen);
        EXPECT_EQ(Join(choices.skippedCultures), c.skipped);
    }
}

}  // namespace
}  // namespace pshelp
