// fuzz_module_map: arbitrary bytes as a module map (Larkspur.Inventory.map) of a store, read
// by the manager's Init; lists from the kept catalog must equal those read anew.
#include "catalog_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckCatalogFile("Larkspur.Inventory.map", data, size);
    return 0;
}
