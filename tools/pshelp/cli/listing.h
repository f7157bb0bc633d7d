// listing.h: the rows of `pshelp list --long` and of a wildcard `pshelp show`: name, kind,
// where the item came from and its synopsis, in columns on a terminal and separated by
// tabs when piped.
#pragma once

#include <string>
#include <vector>

#include "pshelp/PowerShellHelpManager.h"

namespace cli {

struct ListingRow {
    std::string name;  // as `pshelp show` takes it
    std::string kind;  // "command", "provider", "alias", "about", ...
    std::string source;
    std::string synopsis;
};

// The catalog's commands, providers, aliases and about topics whose names match `pattern`
// ('*' and '?', any case), in that order.
std::vector<ListingRow> CatalogRows(pshelp::CPowerShellHelpManager& manager,
                                    const std::string& pattern);

// Fills in the source and synopsis of command, provider and alias rows.
void DescribeRows(pshelp::CPowerShellHelpManager& manager, std::vector<ListingRow>& rows);

// The rows as text: padded columns when `columns` (a terminal), else tab-separated fields.
std::string RowsText(const std::vector<ListingRow>& rows, bool columns);

}  // namespace cli
