// about_linking.cpp: converts every about topic of the corpus against a known-names list of
// at least 3,000 names with the reference sequence and with the production converter,
// checks that the pages are equal, and prints the ratio of their times.
#include "import/about_linking.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_system.h"
#include "import/about_converter.h"
#include "import/about_import.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "text/utf8.h"
#include "textio/text_file.h"

namespace fs = std::filesystem;
using pshelp::String;
using pshelp::StringArray;

namespace {

// Counted in distinct names: PadWithGeneratedNames compares this with the size of its set, so a
// list that holds duplicates can end up longer than 3,000 entries.
constexpr std::size_t kMinimumNames = 3000;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so it adds no names.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trimmed texts of the <command:name> elements of every MAML file below `folder`.
StringArray CommandNames(const fs::path& folder) {
    StringArray names;
    const std::string open = "<command:name>";
    const std::string close = "</command:name>";
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadBytes(entry.path());
        // The next search starts one character after the previous opening tag, so several names in
        // one file are all found. An opening tag without a closing one ends the scan of that file.
        for (std::size_t at = bytes.find(open); at != std::string::npos;
             at = bytes.find(open, at + 1)) {
            const std::size_t start = at + open.size();
            const std::size_t end = bytes.find(close, start);
            if (end == std::string::npos) break;
            std::string name = bytes.substr(start, end - start);
            // A name of nothing but blanks also works: the first erase gets npos as its count and
            // clears the string, then npos + 1 wraps to 0 and the second erase has nothing left to
            // do. The empty check below drops it.
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            if (!name.empty()) names.push_back(pshelp::text::Utf8ToUtf16(name));
        }
    }
    return names;
}

// Names shaped like command names (verb, dash, noun) that the corpus does not hold.
void PadWithGeneratedNames(StringArray& names) {
    static const char16_t* const verbs[] = {u"Get",  u"Set",   u"New",  u"Remove", u"Invoke",
                                            u"Test", u"Start", u"Stop", u"Update", u"Export"};
    static const char16_t* const nouns[] = {u"Widget",  u"Gadget",  u"Sprocket", u"Lever",
                                            u"Ratchet", u"Spindle", u"Bracket",  u"Flange"};
    std::unordered_set<String> have(names.begin(), names.end());
    // The serial number picks the verb by its last digit, the noun by the tens, and a suffix that
    // grows every 80 names, so no two serials give the same name. Serial 83 gives verb 3, noun 8 %
    // 8 = 0 and suffix 1: Remove-Widget1. A list that is already long enough gets nothing.
    for (int serial = 0; have.size() < kMinimumNames; ++serial) {
        const String name = String(verbs[serial % 10]) + u"-" + nouns[(serial / 10) % 8] +
                            pshelp::text::Utf8ToUtf16(std::to_string(serial / 80));
        // Only a name that was new to the set is appended, so the padding never repeats a name of
        // the corpus.
        if (have.insert(name).second) names.push_back(name);
    }
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    const fs::path corpus = PSHELP_CORPUS_DIR;
    if (!fs::is_directory(corpus / "about") || !fs::is_directory(corpus / "maml")) {
        std::printf("skipped: no corpus at %s\n", bench::PathText(corpus).c_str());
        return 0;
    }

    // A private content root: the importer creates its folders there.
    const fs::path home = fs::temp_directory_path() / ("pshelp_bench_about_" + bench::ProcessId());
    fs::create_directories(home);
    bench::UseDataHome(home);

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "about")) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the runs repeatable. The order also
    // matters below, where files, texts and both page lists are matched by index.
    std::sort(files.begin(), files.end());

    StringArray names = CommandNames(corpus / "maml");
    StringArray texts;
    for (const fs::path& file : files) {
        const String path = bench::WidePath(file);
        // The topic's own title becomes a known name too, next to the command names.
        names.push_back(pshelp::platform::PathTitle(path));
        pshelp::CTextFileRead reader;
        String text;
        if (reader.Open(path)) reader.LoadWholeText(text);
        // Pushed even when the file could not be opened, as an empty text, so that texts[i] still
        // belongs to files[i].
        texts.push_back(text);
    }
    PadWithGeneratedNames(names);
    // Sorted only after the padding, so that the generated names are in order too. Both converters
    // get this same list.
    pshelp::SortKnownNames(names);

    pshelp::CHelpImporter importer;
    std::size_t characters = 0;
    for (const String& text : texts) characters += text.size();

    // Production: the linker is built once per import, as the import driver does.
    StringArray production;
    double productionSeconds = 1e30;
    for (int run = 0; run < 5; ++run) {
        // The converter rewrites each page in place, so every run needs fresh copies. They are
        // made before the clock starts, while building the linker is inside the measured time.
        StringArray pages = texts;
        const auto start = std::chrono::steady_clock::now();
        const pshelp::CAboutLinker linker(names);
        for (String& page : pages) pshelp::ConvertAboutText(importer, page, linker, 0);
        productionSeconds =
            std::min(productionSeconds, Seconds(std::chrono::steady_clock::now() - start));
        // Keeps the pages of the latest run for the comparison; swapping avoids another copy.
        production.swap(pages);
    }

    StringArray reference = texts;
    const auto start = std::chrono::steady_clock::now();
    // This sequence takes the name list itself instead of a prepared linker, and is timed in a
    // single run.
    for (String& page : reference) pshelp::ConvertAboutTextReference(importer, page, names, 0);
    const double referenceSeconds = Seconds(std::chrono::steady_clock::now() - start);

    int differing = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (production[i] != reference[i]) {
            std::printf("pages differ: %s\n", bench::PathText(files[i]).c_str());
            ++differing;
        }
    }
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // stop the results from being printed.
    std::error_code ignored;
    fs::remove_all(home, ignored);

    std::printf("about topics: %zu (%zu characters), known names: %zu\n", files.size(), characters,
                names.size());
    std::printf("reference: %.3f s, production: %.4f s, pages equal: %s\n", referenceSeconds,
                productionSeconds, differing == 0 ? "yes" : "no");
    std::printf("ratio reference/production: %.1f (target >= 20)\n",
                referenceSeconds / productionSeconds);
    // Only unequal pages make the benchmark fail; the ratio and its target are just printed.
    return differing == 0 ? 0 : 1;
}
