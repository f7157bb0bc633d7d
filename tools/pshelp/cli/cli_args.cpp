// cli_args.cpp: argument parsing.
#include "cli_args.h"

#include "close_words.h"
#include "safe_text.h"
#include "text/utf8.h"

namespace cli {
namespace {

// Splits the words after a command into positionals and options, and reports misuse by throwing
// UsageError with the command's name. ParseArgs makes one pass from left to right, checks options
// against the command's table, and counts the positionals at the end. SameOptionName serves only
// its hint for options typed with a single dash. Callers then read options through
// ParsedArgs::Value and can turn a word into the engine's UTF-16 with ArgText.
bool SameOptionName(const std::string& typed, const char* name) {
    std::size_t i = 0;
    for (; i < typed.size() && name[i] != '\0'; ++i) {
        char c = typed[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return i == typed.size() && name[i] == '\0';
}

}  // namespace

// An option that takes no value is stored with an empty string, so when given it yields "" and not
// the fallback.
std::string ParsedArgs::Value(const std::string& option, const std::string& fallback) const {
    const auto found = m_Options.find(option);
    return found != m_Options.end() ? found->second : fallback;
}

// Looks at the raw words without an option table, and stops at "--" because later words are
// positionals.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

ParsedArgs ParseArgs(const std::string& command, const std::string& synopsis,
                     const std::vector<std::string>& args, std::initializer_list<OptionDef> options,
                     std::size_t minPositionals, std::size_t maxPositionals) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            // "-text", as PowerShell spells parameters, for the option "--text".
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                for (const OptionDef& candidate : options) {
                    // "-Full" becomes "--Full" and matches "--full". Only the typed side is
                    // folded, so names in the table must be lower case for this hint to work.
                    if (SameOptionName("-" + arg, candidate.name)) {
                        throw UsageError(Quoted(arg) + " is not an option; did you mean '" +
                                             candidate.name + "'?",
                                         command);
                    }
                }
            }
            parsed.positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first '=' splits: "--name=a=b" gives the value "a=b".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionDef* known = nullptr;
        for (const OptionDef& candidate : options) {
            if (name == candidate.name) known = &candidate;
        }
        if (known == nullptr) {
            std::vector<std::string> names;
            for (const OptionDef& candidate : options) names.push_back(candidate.name);
            const std::string near = CloseWord(name, names);
            throw UsageError("unknown option " + Quoted(name) + " for 'pshelp " + command + "'" +
                                 (near.empty() ? "" : "; did you mean '" + near + "'?"),
                             command);
        }
        if (parsed.m_Options.count(name) != 0) {
            throw UsageError("option " + Quoted(name) + " given twice", command);
        }
        std::string value;
        if (known->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Moves i past the value so that it isn't parsed again. The word is taken as it
                // is, so even "--" here is a value and does not end the options.
                value = args[++i];
            } else {
                throw UsageError("option '" + name + "' needs a value", command);
            }
            // Catches both "--name=" and an empty next word.
            if (value.empty()) throw UsageError("option '" + name + "' needs a value", command);
        } else if (equals != std::string::npos) {
            throw UsageError("option '" + name + "' takes no value", command);
        }
        parsed.m_Options[name] = value;
    }
    // Counted only after the whole pass, so a faulty option is reported before a wrong number of
    // arguments.
    if (parsed.positionals.size() < minPositionals) {
        throw UsageError("missing argument; usage: " + synopsis, command);
    }
    if (parsed.positionals.size() > maxPositionals) {
        // With more than maxPositionals present, this index is the first surplus word.
        throw UsageError("unexpected argument " + Quoted(parsed.positionals[maxPositionals]) +
                             " for 'pshelp " + command + "'",
                         command);
    }
    return parsed;
}

pshelp::String ArgText(const std::string& command, const std::string& arg) {
    pshelp::String text;
    if (!pshelp::text::ValidUtf8ToUtf16(arg, text)) {
        throw UsageError("argument is not valid UTF-8: " + Quoted(arg), command);
    }
    return text;
}

}  // namespace cli
