// fuzz_alias_table: arbitrary bytes as the alias table (Alias.table) of a store, read by the
// manager's Init; lists from the kept catalog must equal those read anew.
#include "catalog_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckCatalogFile("Alias.table", data, size);
    return 0;
}
