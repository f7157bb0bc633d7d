// name_resolution_test.cpp: what `pshelp show` takes a typed name for, on the samples, in
// process: each kind of item in the forms a reader types and the lists print, and the order
// in which the kinds are tried.
#include "name_resolution.h"

#include <gtest/gtest.h>

#include "module_text.h"
#include "result_text.h"
#include "samples_catalog.h"
#include "support/bytes.h"

namespace pshelp {
namespace {

using test_support::Utf8;

class NameResolution : public test_support::SamplesCatalog {};

TEST_F(NameResolution, EachKindInTheFormsReadersType) {
    CPowerShellHelpManager& manager = Manager();
    const String command = manager.GetHelp(2, u"Get-LarkItem");
    const String bins = manager.GetHelp(1, u"about_Larkspur_Bins");
    ASSERT_FALSE(command.empty());
    ASSERT_FALSE(bins.empty());
    const std::string chapter = "Larkspur Field Guide\\Setting Up\\Your First Bins";
    struct Case {
        const char* typed;
        cli::Found::What what;
        std::string title;  // empty: the name as typed
        String content;     // empty: not compared
    } cases[] = {
        // Commands, providers and aliases, as GetHelp finds them; an alias line of the list.
        {"get-larkitem", cli::Found::kPage, "", command},
        {"glk", cli::Found::kPage, "", command},
        {"glk -- Get-LarkItem", cli::Found::kPage, "", command},
        {"LarkStore", cli::Found::kPage, "", manager.GetHelp(2, u"LarkStore")},
        // About topics with or without about_, in any case, and as the list prints them.
        {"Larkspur_Bins", cli::Found::kPage, "about_Larkspur_Bins", bins},
        {"ABOUT_LARKSPUR_BINS", cli::Found::kPage, "about_Larkspur_Bins", bins},
        {"about_Larkspur_Bins: Explains bins, bin labels and shelves.", cli::Found::kPage,
         "about_Larkspur_Bins", bins},
        {"Larkspur_Bins: anything", cli::Found::kPage, "about_Larkspur_Bins", bins},
        {"Larkspur_Pre", cli::Found::kPage, "about_Larkspur_Preferences", {}},
        {"about_Larkspur_", cli::Found::kSeveral, "", {}},
        // A module by its exact name only.
        {"Larkspur.Ledger", cli::Found::kModule, "",
         test_support::Wide(cli::ModuleText(manager, u"Larkspur.Ledger",
                                            *manager.GetModuleMap(u"Larkspur.Ledger")))},
        {"larkspur.ledger", cli::Found::kNone, "", {}},
        // Documents and videos by name; chapters and bookmarks with or without their manual or
        // category, and a chapter as a search hit names it.
        {"Larkspur Field Guide", cli::Found::kAddress, "", {}},
        {"Larkspur Inventory Handbook", cli::Found::kAddress, "", {}},
        {"Planning a Stocktake", cli::Found::kAddress, "", {}},
        {"Welcome", cli::Found::kAddress, "Larkspur Field Guide\\Welcome", {}},
        {"Setting Up\\Your First Bins", cli::Found::kAddress, chapter, {}},
        {"larkspur field guide - setting up - your first bins", cli::Found::kAddress, chapter, {}},
        {"Larkspur Field Guide - Setting Up - Your First Bins", cli::Found::kAddress, chapter, {}},
        {"Larkspur Forum", cli::Found::kAddress, "Community\\Larkspur Forum",
         manager.GetHelp(7, u"Community\\Larkspur Forum")},
        // A bookmark category stands for its bookmarks.
        {"Community", cli::Found::kListing, "", {}},
        {"Zyzzyva-Quux", cli::Found::kNone, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const cli::Found found = cli::Resolve(manager, c.typed);
        EXPECT_EQ(found.what, c.what);
        if (found.what == cli::Found::kNone || found.what == cli::Found::kSeveral ||
            found.what == cli::Found::kListing)
            continue;
        EXPECT_EQ(found.title, c.title.empty() ? c.typed : c.title);
        EXPECT_FALSE(found.content.empty());
        if (!c.content.empty()) {
            EXPECT_EQ(Utf8(found.content), Utf8(c.content));
        }
    }
}

TEST_F(NameResolution, SeveralItems_ListedAsRows) {
    const cli::Found topics = cli::Resolve(Manager(), "about_Larkspur_");
    ASSERT_EQ(topics.what, cli::Found::kSeveral);
    ASSERT_EQ(topics.several.size(), 6u);  // all but about_Larkspur itself
    EXPECT_EQ(topics.several[0].name, "about_Larkspur_Bins");
    EXPECT_EQ(topics.several[0].kind, "about");
    EXPECT_EQ(topics.several[0].synopsis, "Explains bins, bin labels and shelves.");

    const cli::Found category = cli::Resolve(Manager(), "Community");
    ASSERT_EQ(category.what, cli::Found::kListing);
    std::string names;
    for (const cli::ListingRow& row : category.several) names += row.name + "|" + row.kind + ";";
    EXPECT_EQ(names, "Community\\Larkspur Forum|bookmark;Community\\Recipe Exchange|bookmark;");
}

}  // namespace
}  // namespace pshelp
