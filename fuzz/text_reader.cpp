// fuzz_text_reader: arbitrary bytes as a text file through every reading path: lines, the
// whole text, and both whole-file loaders.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "text/utf8.h"
#include "textio/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/pshelp_fuzz_text_" + std::to_string(::getpid());
    static const pshelp::String widePath = pshelp::text::Utf8ToUtf16(path);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    pshelp::String text;
    {
        pshelp::CTextFileRead reader(widePath);
        while (reader.ReadLine(text)) {
        }
    }
    {
        pshelp::CTextFileRead reader(widePath);
        reader.ReadAll(text, u"\r\n");
    }
    {
        pshelp::CTextFileRead reader(widePath);
        reader.LoadScriptText(text);
    }
    {
        pshelp::CTextFileRead reader(widePath);
        reader.LoadWholeText(text);
    }
    return 0;
}
