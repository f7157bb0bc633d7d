// listing_test.cpp: the rows of the long listings, in process: on the samples, the names a
// pattern keeps, where each item came from (the module that lists it, else its help file) and
// its synopsis; the rows as columns and as tab-separated fields.
#include "listing.h"

#include <gtest/gtest.h>

#include "samples_catalog.h"

namespace pshelp {
namespace {

class Listing : public test_support::SamplesCatalog {};

std::string Rows(const std::vector<cli::ListingRow>& rows) {
    std::string text;
    for (const cli::ListingRow& row : rows)
        text += row.name + "|" + row.kind + "|" + row.source + "|" + row.synopsis + "\n";
    return text;
}

TEST_F(Listing, CatalogRows_SourcesAndSynopses) {
    std::vector<cli::ListingRow> rows = cli::CatalogRows(Manager(), "*larkst*");
    cli::DescribeRows(Manager(), rows);
    // The command is in a module map, the provider in none.
    EXPECT_EQ(Rows(rows),
              "Start-LarkStocktake|command|Larkspur.Inventory|Starts a stocktake of some or all "
              "bins.\n"
              "LarkStore|provider|Larkspur.Inventory.dll-Help|Shows the stockroom as a drive: "
              "shelves are folders, bins are folders in them, items are the files.\n");
    // An about topic matches with or without about_ and keeps its description.
    rows = cli::CatalogRows(Manager(), "Larkspur_B*");
    cli::DescribeRows(Manager(), rows);
    EXPECT_EQ(Rows(rows), "about_Larkspur_Bins|about||Explains bins, bin labels and shelves.\n");
    rows = cli::CatalogRows(Manager(), "GLK");
    cli::DescribeRows(Manager(), rows);
    EXPECT_EQ(Rows(rows), "glk|alias|Larkspur.Inventory|alias of Get-LarkItem\n");
    EXPECT_TRUE(cli::CatalogRows(Manager(), "Zyzzyva*").empty());
}

TEST_F(Listing, RowsText_ColumnsOnATerminal_TabsWhenPiped) {
    const std::vector<cli::ListingRow> rows = {{"glk", "alias", "Larkspur.Inventory", "alias"},
                                               {"Get-LarkItem", "command", "", "Gets it."}};
    EXPECT_EQ(cli::RowsText(rows, false),
              "glk\talias\tLarkspur.Inventory\talias\nGet-LarkItem\tcommand\t\tGets it.\n");
    EXPECT_EQ(cli::RowsText(rows, true),
              "Name          Kind     Source              Synopsis\n"
              "glk           alias    Larkspur.Inventory  alias\n"
              "Get-LarkItem  command                      Gets it.\n");
}

}  // namespace
}  // namespace pshelp
