// completion.cpp: the candidates for the word being typed, from the place it takes in its
// command's usage line: a subcommand, an option, an option's value or a positional argument.
#include "completion.h"

#include <cstddef>
#include <set>

#include "about_topics.h"
#include "ascii.h"
#include "list_kinds.h"
#include "output.h"
#include "pshelp/PowerShellHelpManager.h"
#include "text/utf8.h"
#include "type_codes.h"

namespace cli {
namespace {

// Works out what could stand at the cursor by reading the command's usage line as a small grammar.
// Complete settles command names first, then builds the Grammar, sorts the earlier words into
// options and positionals, and decides whether the current word is an option's value, an option or
// a positional. CompletePositional turns the placeholder at that position into candidates, opening
// the catalog through AddCatalogEntries for names. Candidates filters them by the typed prefix,
// and RunComplete prints the result for the shell scripts.
struct OptionPlace {
    std::string name;   // "--culture"
    std::string value;  // "NAME" when it takes one, else ""
};

// What a usage line says of its command's words: the positional placeholders in their order
// ("TYPE", "NAME", "get|set", "FILE...") and the options.
struct Grammar {
    std::vector<std::string> positionals;
    std::vector<OptionPlace> options;
};

// Empty parts are kept and there is at least one part, so an empty text gives one empty string.
// Callers that can meet such parts have to pass over them.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator, end is npos and the length is larger than what remains;
        // substr cuts it at the end of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The length test keeps a bare "--" from counting as an option, since that word ends the options.
bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

// Reads "pshelp show NAME [--detailed|--parameter P|--html]": options are the parts that start
// with "--", a part straight after an option is its value, other words are positionals. A
// usage line of two forms ("A  |  B") takes its positionals from the first and its options
// from both.
Grammar GrammarOf(const std::string& synopsis) {
    Grammar grammar;
    const std::vector<std::string> forms = [&] {
        std::vector<std::string> list;
        std::string rest = synopsis;
        // Only a bar with two spaces on each side, 5 characters in all, parts two forms. The bars
        // in "[--long|--raw]" have no spaces and survive for the token step.
        for (std::size_t bar; (bar = rest.find("  |  ")) != std::string::npos;) {
            list.push_back(rest.substr(0, bar));
            rest.erase(0, bar + 5);
        }
        list.push_back(rest);
        return list;
    }();
    for (std::size_t form = 0; form < forms.size(); ++form) {
        std::vector<std::string> tokens = Split(forms[form], ' ');
        bool afterOption = false;
        for (std::size_t t = 2; t < tokens.size(); ++t) {  // after "pshelp COMMAND"
            std::string token;
            // Brackets go because optional and required words are completed alike. They can also
            // enclose several tokens, as in "[--parameter P]", so they are dropped character by
            // character.
            for (const char c : tokens[t]) {
                if (c != '[' && c != ']') token += c;
            }
            if (token.empty()) continue;
            const std::vector<std::string> parts = Split(token, '|');
            bool hasOption = false;
            for (const std::string& part : parts) hasOption = hasOption || IsOption(part);
            if (!hasOption) {
                // With the brackets gone, a single word after an option is taken as its value
                // whichever brackets it stood in. Alternatives such as "get|set" are not taken as
                // a value.
                if (afterOption && parts.size() == 1) {
                    grammar.options.back().value = token;
                } else if (form == 0) {
                    grammar.positionals.push_back(token);
                }
                afterOption = false;
                continue;
            }
            // Bars and spaces interleave here: "[--limit N|--all]" arrives as "--limit" and then
            // "N|--all". In the second token N becomes the value of --limit, and --all starts a
            // new option.
            for (const std::string& part : parts) {
                if (IsOption(part)) {
                    grammar.options.push_back({part, ""});
                    afterOption = true;
                } else if (afterOption) {
                    grammar.options.back().value = part;
                    afterOption = false;
                }
            }
        }
    }
    return grammar;
}

// The pointer leads into `grammar`, so it is valid only while that object lives unchanged.
const OptionPlace* FindOption(const Grammar& grammar, const std::string& name) {
    for (const OptionPlace& option : grammar.options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Candidates that start with `prefix` in any letter case, each once, in the order given.
class Candidates {
  public:
    explicit Candidates(const std::string& prefix) : m_Prefix(prefix) {}
    void Add(const std::string& word) {
        // The prefix is tested before the insert, so only offered words are remembered. Duplicates
        // are compared with letter case, so two spellings that differ in case both stay.
        if (!StartsWithNoCaseAscii(word, m_Prefix) || !m_Seen.insert(word).second) return;
        m_Completion.words.push_back(word);
    }
    void Add(const pshelp::StringArray& names) {
        for (const pshelp::String& name : names) Add(pshelp::text::Utf16ToUtf8(name));
    }
    Completion Take() { return m_Completion; }

  private:
    std::string m_Prefix;
    std::set<std::string> m_Seen;
    Completion m_Completion;
};

// The entries of the list kinds named by `kinds` ("commands providers"), from the catalog.
void AddCatalogEntries(Candidates& candidates, const std::string& kinds,
                       const std::string& argument = {}) {
    pshelp::CPowerShellHelpManager manager;
    manager.Init();
    // Candidates come out in the order of `kinds`, and a name that an earlier kind already gave is
    // not repeated.
    for (const std::string& name : Split(kinds, ' ')) {
        const ListKind* kind = FindListKind(name);
        // An unknown kind is passed over silently. This also covers the single empty name that
        // Split makes of an empty `kinds`, as long as no kind has that name.
        if (kind == nullptr) continue;
        const pshelp::StringArray entries =
            ListEntries(manager, *kind, pshelp::text::Utf8ToUtf16(argument));
        if (name == "aliases") {
            for (const pshelp::String& entry : entries) {
                candidates.Add(AliasName(pshelp::text::Utf16ToUtf8(entry)));
            }
        } else if (name == "about") {
            // The words offered for this kind are the topic names from AboutTopics, not the
            // entries listed above.
            for (const AboutTopic& topic : AboutTopics(manager)) candidates.Add(topic.name);
        } else {
            candidates.Add(entries);
        }
    }
}

// The list kinds whose entries a type code names ("" when its names take another form, such
// as CATEGORY\NAME).
std::string KindsOfType(int code) {
    using pshelp::ItemType;
    // The words returned here must be names that FindListKind knows, separated by single spaces,
    // or AddCatalogEntries will skip them without a sign.
    switch (static_cast<ItemType>(code)) {
        case ItemType::About:
            return "about";
        case ItemType::Command:
            return "commands providers";
        case ItemType::VBScript:
            return "vbscript";
        case ItemType::Item:
            return "commands providers aliases";
        case ItemType::EBook:
            return "ebooks";
        case ItemType::QuickGuide:
            return "quickguides";
        case ItemType::Alias:
            return "aliases commands about";
        case ItemType::Manual:
            return "manuals";
        case ItemType::Video:
            return "videos";
        case ItemType::Any:
            return "commands providers aliases about vbscript";
        default:
            return "";
    }
}

// The value given for the positional `placeholder`, or "" when there is none yet.
std::string PositionalValue(const Grammar& grammar, const std::vector<std::string>& given,
                            const std::string& placeholder) {
    // Placeholders and given words are paired by position. For "note" with the words "get" and
    // "command", TYPE is the second placeholder, so the answer is "command".
    for (std::size_t i = 0; i < grammar.positionals.size() && i < given.size(); ++i) {
        if (grammar.positionals[i] == placeholder) return given[i];
    }
    return {};
}

Completion CompletePositional(const std::string& command, const Grammar& grammar,
                              const std::vector<std::string>& given, const std::string& current) {
    Candidates candidates(current);
    std::string placeholder;
    // The number of positionals already given is the index of the one being typed.
    const std::size_t index = given.size();
    if (index < grammar.positionals.size()) {
        // Past the last placeholder, one ending in "..." repeats, so every further word of
        // "import" is still a FILE. Otherwise the placeholder stays empty, no branch below
        // matches, and the result has no words.
        placeholder = grammar.positionals[index];
    } else if (!grammar.positionals.empty() && EndsWith(grammar.positionals.back(), "...")) {
        placeholder = grammar.positionals.back();
    }
    if (placeholder.find('|') != std::string::npos) {
        for (const std::string& word : Split(placeholder, '|')) candidates.Add(word);
    } else if (placeholder == "FILE" || placeholder == "FILE...") {
        return {Completion::Kind::Files, {}};
    } else if (placeholder == "FOLDER" || placeholder == "DIR") {
        return {Completion::Kind::Folders, {}};
    } else if (placeholder == "KIND") {
        for (const std::string& kind : Split(ListKindNames(), ' ')) candidates.Add(kind);
    } else if (placeholder == "TYPE") {
        // TYPE is shared by "note" and "get", but a type is offered to "note" only if it has
        // notes, and elsewhere only if it has content.
        const bool notes = command == "note";
        for (std::size_t i = 0; i < kTypeCodeNameCount; ++i) {
            const int code = TypeCode(kTypeCodeNames[i].code);
            if (notes ? TypeHasNotes(code) : TypeHasContent(code)) {
                candidates.Add(kTypeCodeNames[i].name);
            }
        }
    } else if (placeholder == "NAME") {
        int code = 0;
        const std::string type = PositionalValue(grammar, given, "TYPE");
        // "module" also calls its argument NAME, so it is singled out before the general lists. A
        // command without a TYPE, such as "show", falls through to the last branch.
        if (command == "module") {
            AddCatalogEntries(candidates, "modules");
        } else if (!type.empty()) {
            // An unreadable type leaves no way to tell which names fit, so nothing is offered.
            if (!ParseTypeCode(type, code)) return {};
            // The notes of a file or of a path take the path as the name.
            if (code == TypeCode(pshelp::ItemType::File) ||
                code == TypeCode(pshelp::ItemType::Path)) {
                return {Completion::Kind::Files, {}};
            }
            AddCatalogEntries(candidates, KindsOfType(code));
        } else {
            AddCatalogEntries(candidates, "commands providers aliases about");
        }
    } else if (placeholder == "ARG") {
        const ListKind* kind = FindListKind(PositionalValue(grammar, given, "KIND"));
        // An argument is completed only when the KIND typed before it is known and takes one; a
        // null `argument` leaves the candidates empty.
        if (kind != nullptr && kind->argument != nullptr) {
            AddCatalogEntries(candidates,
                              std::string(kind->argument) == "MANUAL" ? "manuals" : "categories");
        }
    }
    return candidates.Take();
}

}  // namespace

Completion Complete(const Arguments& words) {
    if (words.empty()) return {};
    const std::string& current = words.back();
    // With one word the command itself is being typed, so there is no usage line to consult yet.
    if (words.size() == 1) {
        Candidates candidates(current);
        if (!current.empty() && current[0] == '-') {
            candidates.Add("--help");
            candidates.Add("--version");
        } else {
            for (std::size_t i = 0; i < kCommandCount; ++i) candidates.Add(kCommands[i].name);
            // "help" has no entry in the command table, so it is added by hand here and handled
            // below before FindCommand, which would return null for it.
            candidates.Add("help");
        }
        return candidates.Take();
    }
    const std::string& name = words[0];
    if (name == "help") {
        Candidates candidates(current);
        if (words.size() == 2) {
            for (std::size_t i = 0; i < kCommandCount; ++i) candidates.Add(kCommands[i].name);
        }
        return candidates.Take();
    }
    const CommandInfo* command = FindCommand(name);
    if (command == nullptr) return {};
    const Grammar grammar = GrammarOf(command->synopsis);

    // The positionals before the word being typed, past the options and their values.
    std::vector<std::string> given;
    bool optionsEnded = false;
    // The loop stops short of the last word, which is the one being completed.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        const std::string& word = words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(word)) {
            const OptionPlace* option = FindOption(grammar, word);
            // The value is stepped over so that it does not shift the positionals: "search --limit
            // 5 lark" gives only "lark". A word like "--data-home=DIR" matches no option name, so
            // nothing after it is skipped.
            if (option != nullptr && !option->value.empty() && i + 2 < words.size()) ++i;
        } else {
            given.push_back(word);
        }
    }
    // This test comes before the one for a leading dash, so a value that starts with "-" is not
    // mistaken for an option. With fewer than three words the previous word is the command name.
    if (!optionsEnded && words.size() >= 3) {
        const OptionPlace* option = FindOption(grammar, words[words.size() - 2]);
        if (option != nullptr && !option->value.empty()) {
            if (option->value == "DIR") return {Completion::Kind::Folders, {}};
            return {};  // a number, a name or a text of the user's own
        }
    }
    // A single dash is enough to list the options, as it begins them all. After "--" such a word
    // is completed as a positional instead.
    if (!optionsEnded && !current.empty() && current[0] == '-') {
        Candidates candidates(current);
        for (const OptionPlace& option : grammar.options) candidates.Add(option.name);
        candidates.Add("--help");
        return candidates.Take();
    }
    return CompletePositional(name, grammar, given, current);
}

// The words are used as they come, without ParseArgs, because they belong to an unfinished command
// line in which "--" and unknown options are ordinary input. The first line printed must match the
// cases the shell scripts test for.
int RunComplete(const Arguments& args) {
    const Completion completion = Complete(args);
    switch (completion.kind) {
        case Completion::Kind::Files:
            OutLine("files");
            break;
        case Completion::Kind::Folders:
            OutLine("folders");
            break;
        case Completion::Kind::Words:
            OutLine("words");
            break;
    }
    for (const std::string& word : completion.words) OutLine(word);
    return kExitOk;
}

}  // namespace cli
