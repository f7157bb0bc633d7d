// item_list.cpp: the lines of an item list file, as written and as read.
#include "engine/store/item_list.h"

#include "engine/store/store_bounds.h"
#include "textio/stdio_text_file.h"

namespace pshelp {

void AppendItemListLine(String& list, const String& name) {
    const std::size_t nul = name.find(u'\0');
    if (nul != String::npos) {
        list.append(name, 0, nul);
        return;
    }
    list += name;
    list += u'\n';
}

bool ReadItemListFile(const String& path, StringArray& names) {
    CStdioTextFile file;
    if (!file.OpenRegular(path, kItemListMaxBytes)) return false;
    String line;
    while (file.ReadString(line)) names.push_back(line);
    file.Close();
    return true;
}

}  // namespace pshelp
