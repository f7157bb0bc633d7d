// archives.cpp: importing every HelpContent cab of the shared formats folder in memory
// (ImportHelpArchive), against importing the same members unpacked beforehand (ImportFile on
// each MAML file, ImportAboutFiles on the folder), each into an empty content root. Rounds
// alternate which goes first; the figure is the median ratio of the rounds.
#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_system.h"
#include "median.h"
#include "pshelp/PowerShellHelpManager.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}


// Unpacks the cab's regular members into the folder, as a user would before importing them.
bool Unpack(const fs::path& cab, const fs::path& folder) {
    // The whole cab is read into one buffer, which must outlive the reader because
    // archive_read_open_memory reads from it without taking a copy.
    std::ifstream in(cab, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    archive* reader = archive_read_new();
    archive_read_support_format_cab(reader);
    bool ok = archive_read_open_memory(reader, bytes.data(), bytes.size()) == ARCHIVE_OK;
    archive_entry* entry = nullptr;
    while (ok && archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        std::string data;
        char block[65536];
        la_ssize_t got;
        // archive_read_data gives the bytes read, 0 at the member's end and a negative value on an
        // error. A member of 150,000 bytes therefore takes several turns through the 65,536-byte
        // block, and only a final 0 shows that all of it arrived.
        while ((got = archive_read_data(reader, block, sizeof block)) > 0)
            data.append(block, static_cast<std::size_t>(got));
        // A read error clears ok, which ends the outer loop and makes main stop, so no round is
        // timed on a half-unpacked folder.
        ok = got == 0;
        std::ofstream out(folder / fs::u8path(archive_entry_pathname(entry)), std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    archive_read_free(reader);
    return ok;
}

}  // namespace

int main() {
    const fs::path saved =
        fs::path(PSHELP_FORMATS_DIR) / "updatable-help" / "PowerShell-PowerShell";
    if (!fs::is_directory(saved)) {
        std::printf("skipped: no Save-Help folder at %s\n", saved.string().c_str());
        return 0;
    }
    const fs::path base =
        fs::temp_directory_path() / ("pshelp-bench-archives-" + std::to_string(std::rand()));
    std::vector<fs::path> cabs;
    std::vector<fs::path> folders;
    std::uintmax_t cabBytes = 0;
    for (const auto& entry : fs::directory_iterator(saved)) {
        // The extension is lowered first, so that HelpContent.CAB and HelpContent.cab both count.
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".cab") continue;
        // The folder is named after the number of cabs accepted so far. The third cab goes to
        // unpacked/2, and the same position 2 finds it in both cabs and folders.
        const fs::path folder = base / "unpacked" / std::to_string(cabs.size());
        fs::create_directories(folder);
        if (!Unpack(entry.path(), folder)) {
            std::printf("cannot unpack %s\n", entry.path().string().c_str());
            return 1;
        }
        // The two lists grow together, after the unpacking has succeeded. The rounds below rely on
        // folders[i] holding the members of cabs[i].
        cabs.push_back(entry.path());
        folders.push_back(folder);
        cabBytes += entry.file_size();
    }
    constexpr int kRounds = 9;
    std::vector<double> ratios;
    std::vector<double> archiveTimes;
    std::vector<double> unpackedTimes;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        double archiveTime = 0;
        double unpackedTime = 0;
        for (int pass = 0; pass < 2; ++pass) {
            // In round 0 pass 0 compares true with true and takes the cabs, and pass 1 takes the
            // folders. In round 1 the right side is false, so pass 0 takes the folders. Over nine
            // rounds the cabs go first five times.
            const bool archives = (pass == 0) == (round % 2 == 0);
            // Each pass gets a home of its own, such as home-3-1, so neither way of importing
            // finds pages that the other has already written.
            const fs::path home =
                base / ("home-" + std::to_string(round) + "-" + std::to_string(pass));
            fs::create_directories(home);
            bench::UseDataHome(home);
            // The clock starts before the manager is made and is read after the inner block has
            // closed, so its construction and destruction count in both ways alike. The data home
            // has to be set before this point.
            const auto start = std::chrono::steady_clock::now();
            {
                pshelp::CPowerShellHelpManager manager;
                for (std::size_t i = 0; i < cabs.size(); ++i) {
                    if (archives) {
                        if (!manager.ImportHelpArchive(bench::WidePath(cabs[i]), 0)) ++failures;
                        continue;
                    }
                    // About files are only noted here, since ImportAboutFiles takes the whole
                    // folder. One call after the loop covers them all, however many there are.
                    bool abouts = false;
                    for (const auto& member : fs::directory_iterator(folders[i])) {
                        const std::string name = member.path().filename().string();
                        if (name.rfind("about", 0) == 0) {
                            abouts = true;
                        } else if (!manager.ImportFile(bench::WidePath(member.path()), 0)) {
                            ++failures;
                        }
                    }
                    if (abouts) manager.ImportAboutFiles(bench::WidePath(folders[i]), 0);
                }
            }
            (archives ? archiveTime : unpackedTime) =
                Seconds(std::chrono::steady_clock::now() - start);
        }
        // The ratio is taken within a round, so a slow spell that hits both passes largely cancels
        // out: 12 ms against 10 ms gives 1.2, and so does 24 against 20. The median of these
        // ratios need not equal the quotient of the two median times printed above it.
        archiveTimes.push_back(archiveTime);
        unpackedTimes.push_back(unpackedTime);
        ratios.push_back(archiveTime / unpackedTime);
    }
    // The overload with an error code keeps a failed clean-up from throwing before the figures are
    // printed.
    std::error_code ignored;
    fs::remove_all(base, ignored);
    std::printf(
        "%zu cabs, %.1f kB; import in memory %.1f ms, of the members unpacked %.1f ms "
        "(medians of %d rounds)\n",
        cabs.size(), static_cast<double>(cabBytes) / 1024, Median(archiveTimes) * 1000,
        Median(unpackedTimes) * 1000, kRounds);
    if (failures) std::printf("failed imports: %d\n", failures);
    std::printf(
        "ratio cab-import/unpacked-members-import: %.2f, median of %d rounds "
        "(target <= 1.2)\n",
        Median(ratios), kRounds);
    // Only failed imports change the exit status. The target for the ratio is printed but not
    // enforced.
    return failures ? 1 : 0;
}
