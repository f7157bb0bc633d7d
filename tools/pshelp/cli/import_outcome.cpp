// import_outcome.cpp: an import's result in words.
#include "import_outcome.h"

#include "text/utf8.h"

namespace cli {

std::string WriteFailureText(pshelp::StoreWriteFailure failure) {
    using pshelp::StoreWriteFailure;
    switch (failure) {
        case StoreWriteFailure::NoSpace:
            return "no space left on the device";
        case StoreWriteFailure::Permission:
            return "permission denied";
        case StoreWriteFailure::FolderInTheWay:
            return "a folder is in the way";
        case StoreWriteFailure::NoFolder:
            return "its folder does not exist";
        case StoreWriteFailure::Unknown:
            break;
    }
    return "the write failed";
}

std::string ImportRemark(const pshelp::ImportResult& result) {
    using pshelp::ImportStatus;
    switch (result.status) {
        case ImportStatus::Imported:
            return {};
        case ImportStatus::NoHelpItemsElement:
            return "it has no helpItems element, so no help items";
        case ImportStatus::NoHelpItems:
            return "it holds no command or provider help";
        case ImportStatus::NotFound:
            return "no such file";
        case ImportStatus::IsFolder:
            return "it is a folder, not a file";
        case ImportStatus::Unreadable:
            return "it cannot be read";
        case ImportStatus::Empty:
            return "it is empty, not XML";
        case ImportStatus::NotXml:
            return "not XML (it does not start with '<')";
        case ImportStatus::Malformed: {
            std::string reason = "not well-formed XML: " + std::string(result.description);
            if (result.line > 0) {
                reason += " at line " + std::to_string(result.line) + ", column " +
                          std::to_string(result.column);
            }
            return reason;
        }
        case ImportStatus::WriteFailed:
            return "the content store cannot be written: " + WriteFailureText(result.writeFailure) +
                   " (" + pshelp::text::Utf16ToUtf8(result.file) + ")";
        case ImportStatus::NotRegular:
            return "it is a device, a named pipe or a socket, not a file";
    }
    return {};
}

ImportOutcome ImportHelpFile(pshelp::CPowerShellHelpManager& manager, const std::string& path,
                             int flag) {
    ImportOutcome outcome;
    pshelp::String pathText;
    if (!pshelp::text::ValidUtf8ToUtf16(path, pathText)) {
        outcome.remark = "its name is not valid UTF-8";
        return outcome;
    }
    outcome.imported = manager.ImportFile(pathText, flag);
    const pshelp::ImportResult& result = manager.LastImportResult();
    outcome.remark = ImportRemark(result);
    outcome.noItems = result.status == pshelp::ImportStatus::NoHelpItemsElement ||
                      result.status == pshelp::ImportStatus::NoHelpItems;
    outcome.added = result.itemsAdded;
    for (const pshelp::String& name : result.addedNames)
        outcome.addedNames.push_back(pshelp::text::Utf16ToUtf8(name));
    for (const pshelp::String& name : result.skippedNames)
        outcome.skipped.push_back(pshelp::text::Utf16ToUtf8(name));
    return outcome;
}

}  // namespace cli
