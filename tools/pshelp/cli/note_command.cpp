// note_command.cpp: `pshelp note get|set TYPE NAME [CATEGORY]`.
#include <cstdio>
#include <string>

#include "cli_args.h"
#include "commands.h"
#include "host_os.h"
#include "import_outcome.h"
#include "output.h"
#include "pshelp/PowerShellHelpManager.h"
#include "safe_text.h"
#include "text/utf8.h"
#include "type_codes.h"

namespace cli {
namespace {

// Every line end as CR LF, the way a stored note reads back.
pshelp::String WithCrLf(const pshelp::String& text) {
    pshelp::String out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Steps over the LF of a CR LF pair so that it yields one line end, not two:
            // "a\r\nb\nc" becomes "a\r\nb\r\nc".
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u"\r\n";
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool ReadStandardInput(std::string& bytes) {
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, got);
    // fread returns 0 both at the end of input and on an error, so ferror has to tell them apart;
    // after an error, bytes still holds what was read before it.
    return std::ferror(stdin) == 0;
}

}  // namespace

int RunNote(const Arguments& args) {
    // The bounds 3 and 4 count the positionals: action, type and name are required, the category
    // is optional. The code below indexes 0 to 2 without a check of its own and relies on this.
    const ParsedArgs parsed =
        ParseArgs("note", "pshelp note get|set TYPE NAME [CATEGORY]", args, {}, 3, 4);
    const std::string& action = parsed.positionals[0];
    if (action != "get" && action != "set") {
        throw UsageError("unknown note action " + Quoted(action) + " (get or set)", "note");
    }
    int type = 0;
    if (!ParseTypeCode(parsed.positionals[1], type)) {
        throw UsageError("unknown item type " + Quoted(parsed.positionals[1]), "note");
    }
    const std::string& nameArg = parsed.positionals[2];
    const pshelp::String name = ArgText("note", nameArg);
    const pshelp::String category =
        parsed.positionals.size() > 3 ? ArgText("note", parsed.positionals[3]) : pshelp::String();
    const std::string item = TypeCodeLabel(type) + " " + Quoted(nameArg);

    pshelp::CPowerShellHelpManager manager;
    if (action == "get") {
        const pshelp::String note = manager.GetNotes(type, name, category);
        if (note.empty()) {
            Message("no note for " + item);
            return kExitFailed;
        }
        OutText(note);
        return kExitOk;
    }

    // Checked before standard input is read, so that nobody types a note that would then be
    // refused.
    if (!TypeHasNotes(type)) {
        Message("items of type " + TypeCodeLabel(type) + " have no notes; nothing stored");
        return kExitFailed;
    }
    // The prompt goes to standard error, which leaves standard output to results, and piped input
    // gets none.
    if (IsTerminal(stdin)) {
        std::fprintf(stderr, "Type the note for %s, then Ctrl-D on a line of its own:\n",
                     item.c_str());
    }
    std::string bytes;
    if (!ReadStandardInput(bytes)) {
        Message("cannot read standard input; nothing stored");
        return kExitFailed;
    }
    // Drops a UTF-8 byte order mark so that it does not become part of the note. Input that is
    // only the mark ends up empty and is refused below; input shorter than three bytes compares
    // unequal and stays as it is.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    pshelp::String note;
    if (!pshelp::text::ValidUtf8ToUtf16(bytes, note)) {
        Message("standard input is not valid UTF-8; nothing stored");
        return kExitFailed;
    }
    if (note.empty()) {
        Message("the note is empty; nothing stored (an existing note stays as it is)");
        return kExitFailed;
    }
    // Success is judged by the comparison that follows, not here. Both sides of it go through
    // WithCrLf, so a note typed with bare line feeds still equals its stored form with CR LF.
    manager.SetNotes(type, name, category, note);
    // The engine stores quietly; reading the note back tells whether it was kept.
    if (WithCrLf(manager.GetNotes(type, name, category)) != WithCrLf(note)) {
        const pshelp::StoreWriteFailure failure = manager.LastNoteFailure();
        Message("the note for " + item + " could not be stored" +
                (failure == pshelp::StoreWriteFailure::Unknown
                     ? " (its folder does not exist or cannot be written)"
                     : ": " + WriteFailureText(failure)));
        return kExitFailed;
    }
    OutLine("stored the note for " + item);
    return kExitOk;
}

}  // namespace cli
