// cli_args.h: parsing of one command's arguments into positionals and options, and the
// usage error that every parsing fault raises.
//
//   ParsedArgs args = ParseArgs("search", "pshelp search TEXT", argv, {{"--case"}}, 1, 1);
//   bool matchCase = args.Has("--case");
//
// A word that starts with "--" is an option; "--" ends the options, so a text that itself
// starts with "--" can follow it. A single "-" word ("-Path") is a positional, since
// PowerShell parameter names are what people search for.
#pragma once

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pshelp/types.h"

namespace cli {

// A fault in the command line: reported as one line and a hint, exit status 2.
class UsageError : public std::runtime_error {
  public:
    // `command` names the command whose help the hint points to (empty: the overview).
    UsageError(const std::string& message, const std::string& command)
        : std::runtime_error(message), m_Command(command) {}
    const std::string& Command() const { return m_Command; }

  private:
    std::string m_Command;
};

struct OptionDef {
    const char* name;         // "--case"
    bool takesValue = false;  // "--data-home DIR" or "--data-home=DIR"
};

class ParsedArgs {
  public:
    std::vector<std::string> positionals;

    bool Has(const std::string& option) const { return m_Options.count(option) != 0; }
    // The value of an option that takes one, or `fallback` when it was not given.
    std::string Value(const std::string& option, const std::string& fallback = {}) const;

  private:
    friend ParsedArgs ParseArgs(const std::string&, const std::string&,
                                const std::vector<std::string>&, std::initializer_list<OptionDef>,
                                std::size_t, std::size_t);
    std::map<std::string, std::string> m_Options;
};

// True when the arguments ask for help ("--help" or "-h" before any "--").
bool WantsHelp(const std::vector<std::string>& args);

// Splits `args` (the words after the command name) by `options`; throws UsageError for an
// unknown or repeated option, a missing option value, or fewer than `minPositionals` or
// more than `maxPositionals` positionals.
// `synopsis` ("pshelp get TYPE NAME [--text]") goes into the message for a missing argument.
ParsedArgs ParseArgs(const std::string& command, const std::string& synopsis,
                     const std::vector<std::string>& args, std::initializer_list<OptionDef> options,
                     std::size_t minPositionals, std::size_t maxPositionals);

// UTF-8 argument to engine text; throws UsageError when it is not valid UTF-8.
pshelp::String ArgText(const std::string& command, const std::string& arg);

}  // namespace cli
