// convert_about_files.cpp: ConvertAboutFiles, the about import's conversion of a folder of
// topic files into pages.
#include <algorithm>
#include <functional>

#include "engine/store/store_names.h"
#include "import/about_converter.h"
#include "import/about_import.h"
#include "import/about_linking.h"
#include "import/about_newer_text.h"
#include "import/help_importer.h"
#include "platform/platform.h"
#include "textio/file_info_array.h"
#include "textio/text_file.h"

namespace pshelp {

// Converts about topics, from a folder or from memory, into pages held by the importer. Both entry
// points clear the importer's lists and give ConvertTopics a way to open the i-th topic; it adds
// the topic titles to knownNames, sorts them, builds one linker and converts the topics in turn.
// The sort is descending, so a longer name comes before a name that is its beginning.
void SortKnownNames(StringArray& knownNames) {
    // std::u16string compares code units as unsigned values, exactly and case-sensitively.
    std::sort(knownNames.begin(), knownNames.end(), std::greater<String>());
    knownNames.erase(std::unique(knownNames.begin(), knownNames.end()), knownNames.end());
}

namespace {

// The conversion of `count` topic files, the i-th named paths[i] and opened into the reader
// by open(i, reader).
template <typename Open>
int ConvertTopics(CHelpImporter& importer, const StringArray& paths, const Open& open,
                  StringArray& knownNames, int titleFlag) {
    // All titles go in before the linker is built, so a topic can link to one converted after it.
    // The caller's list stays extended and sorted.
    for (const String& path : paths) knownNames.push_back(platform::PathTitle(path));
    SortKnownNames(knownNames);
    const CAboutLinker linker(knownNames);

    CTextFileRead reader;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const String& path = paths[i];
        // A topic that does not open adds to neither list, so names and pages keep matching
        // indexes.
        if (!open(i, reader)) continue;
        String text;
        // A failed load still gives a page, converted from empty text.
        if (!reader.LoadWholeText(text)) text.clear();
        reader.Close();
        // Must come before the conversion, which takes every flush-left line for a heading.
        RewriteNewerAboutText(text, AboutTopicName(path));
        ConvertAboutText(importer, text, linker, titleFlag);
        importer.m_AboutFileNames.push_back(platform::PathTitle(path) + kAboutPageExtension);
        importer.m_AboutPages.push_back(std::move(text));
    }
    // Counts the topics given, including those that did not open.
    return static_cast<int>(paths.size());
}

// Runs before the early returns of both callers, so an import without topics leaves no earlier
// pages behind.
void ClearLists(CHelpImporter& importer) {
    importer.m_ItemNames.clear();
    importer.m_ItemPages.clear();
    importer.m_AboutFileNames.clear();
    importer.m_AboutPages.clear();
}

}  // namespace

int ConvertAboutFiles(CHelpImporter& importer, const String& folder, StringArray& knownNames,
                      int titleFlag) {
    ClearLists(importer);
    String listed = folder;
    if (listed.empty() || !platform::IsPathSeparator(listed.back())) {
        listed += platform::kPathSeparator;
    }
    CFileInfoArray files;
    files.AddDir(listed, u"about*.txt", false, 0, false);
    if (files.GetSize() == 0) return 0;
    StringArray paths;
    for (int i = 0; i < files.GetSize(); ++i) paths.push_back(files[i].GetFilePath());
    return ConvertTopics(
        importer, paths,
        [&paths](std::size_t i, CTextFileRead& reader) { return reader.Open(paths[i]); },
        knownNames, titleFlag);
}

int ConvertAboutTopicBytes(CHelpImporter& importer, const std::vector<AboutTopicBytes>& topics,
                           StringArray& knownNames, int titleFlag) {
    ClearLists(importer);
    if (topics.empty()) return 0;
    StringArray names;
    // The names stand in for paths, so page names and topic names are derived as for files.
    for (const AboutTopicBytes& topic : topics) names.push_back(topic.name);
    return ConvertTopics(
        importer, names,
        [&topics](std::size_t i, CTextFileRead& reader) {
            return reader.OpenMemory(topics[i].data, topics[i].size, topics[i].name);
        },
        knownNames, titleFlag);
}

}  // namespace pshelp
