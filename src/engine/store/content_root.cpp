// content_root.cpp: resolution of the content root and of its PowerShell folder.
#include "engine/store/content_root.h"

#include "engine/store/store_names.h"
#include "platform/platform.h"

namespace pshelp {

// Both resolvers build a path from the top down, and the second starts from the first's result, so
// one call also creates the content root before the folder inside it.
String ResolveContentRoot() {
    String root;
    if (platform::GetCommonAppDataFolder(root)) {
        if (root.empty() || !platform::IsPathSeparator(root.back()))
            root += platform::kPathSeparator;
        root += u"Quendra";
        platform::MakeDirectory(root);
        root = platform::JoinPath(root, u"Folioscope");
        platform::MakeDirectory(root);
        root = platform::JoinPath(root, u"Content");
    } else {
        root = platform::FallbackContentRoot();
    }
    platform::MakeDirectory(root);
    return root;
}

String ResolvePowerShellFolder() {
    const String folder = platform::JoinPath(ResolveContentRoot(), kPowerShellFolder);
    platform::MakeDirectory(folder);
    return folder;
}

}  // namespace pshelp
