// parameter_facts.cpp: the block of facts under a "### -Name" parameter, in both forms.
//
// Older form ("Key: value" lines; values are text as written, not YAML):
//   Type: String[]
//   Parameter Sets: Path, LiteralPath
//   Aliases: PSPath, LP
//   Accepted values: ASCII, UTF8
//   Required: True
//   Position: 0
//   Default value: None
//   Accept pipeline input: True (ByPropertyName, ByValue)
//   Accept wildcard characters: False
// Newer form (YAML):
//   Type: System.String
//   DefaultValue: None
//   SupportsWildcards: false          (Globbing in early files)
//   Aliases: [Msg, Message]
//   ParameterSets:
//   - Name: (All)
//     Position: Named
//     IsRequired: false
//     ValueFromPipeline: true
//     ValueFromPipelineByPropertyName: false
//   DontShow: false
//   AcceptedValues: [Black, White]
#include <yaml-cpp/yaml.h>

#include "import/markdown/front_matter.h"
#include "import/markdown/platyps_page.h"

namespace pshelp {
namespace markdown {

namespace {

// "True" and "False" as MAML writes them, "true" and "false"; anything else as it is.
std::string MamlBool(std::string_view value) {
    value = TrimBlanks(value);
    if (SameAsciiNoCase(value, "true")) return "true";
    if (SameAsciiNoCase(value, "false")) return "false";
    return std::string(value);
}

// "Named" as MAML writes it, "named"; a number as it is.
std::string MamlPosition(std::string_view value) {
    value = TrimBlanks(value);
    if (SameAsciiNoCase(value, "named")) return "named";
    return std::string(value);
}

// "True (ByPropertyName)" with its first word as MAML writes it.
std::string MamlPipelineInput(std::string_view value) {
    value = TrimBlanks(value);
    const std::size_t space = value.find(' ');
    return MamlBool(value.substr(0, space)) +
           std::string(space == std::string_view::npos ? std::string_view() : value.substr(space));
}

std::vector<std::string> CommaList(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = TrimBlanks(value.substr(0, comma));
        if (!item.empty()) items.emplace_back(item);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return items;
}

bool IsNone(std::string_view value) {
    value = TrimBlanks(value);
    return value.empty() || SameAsciiNoCase(value, "none");
}

// The older form, line by line: a key runs to the first colon.
void ReadFactLines(std::string_view code, ParameterHelp& parameter) {
    const bool first = !parameter.hasFacts;
    std::vector<std::string> sets;
    ParameterSetFacts facts;
    std::size_t from = 0;
    while (from < code.size()) {
        std::size_t end = code.find('\n', from);
        if (end == std::string_view::npos) end = code.size();
        const std::string_view line = code.substr(from, end - from);
        from = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = TrimBlanks(line.substr(0, colon));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (SameAsciiNoCase(key, "Parameter Sets")) {
            sets = CommaList(value);
        } else if (SameAsciiNoCase(key, "Required")) {
            facts.required = MamlBool(value);
        } else if (SameAsciiNoCase(key, "Position")) {
            facts.position = MamlPosition(value);
        } else if (SameAsciiNoCase(key, "Accept pipeline input")) {
            facts.pipelineInput = MamlPipelineInput(value);
        } else if (!first) {
            continue;  // the other facts are the first block's
        } else if (SameAsciiNoCase(key, "Type")) {
            parameter.type = std::string(value);
        } else if (SameAsciiNoCase(key, "Aliases")) {
            if (!IsNone(value)) parameter.aliases = CommaList(value);
        } else if (SameAsciiNoCase(key, "Accepted values")) {
            parameter.acceptedValues = CommaList(value);
        } else if (SameAsciiNoCase(key, "Default value")) {
            parameter.defaultValue = std::string(value);
        } else if (SameAsciiNoCase(key, "Accept wildcard characters")) {
            parameter.globbing = MamlBool(value);
        }
    }
    if (sets.empty()) sets.push_back("(All)");
    for (const std::string& set : sets) {
        facts.set = set;
        parameter.sets.push_back(facts);
    }
    parameter.hasFacts = true;
}

// A missing key gives a node that is not defined; asking it for its type would throw.
std::string Scalar(const YAML::Node& node) {
    return node.IsDefined() && node.IsScalar() ? node.Scalar() : std::string();
}

std::vector<std::string> Scalars(const YAML::Node& node) {
    std::vector<std::string> values;
    if (!node.IsDefined()) return values;
    if (node.IsSequence()) {
        for (const YAML::Node& element : node) {
            const std::string value = Scalar(element);
            if (!TrimBlanks(value).empty()) values.push_back(value);
        }
    } else if (node.IsScalar() && !TrimBlanks(node.Scalar()).empty()) {
        values = CommaList(node.Scalar());
    }
    return values;
}

// The newer form. False when the text is no YAML map (the caller then reads it as lines).
bool ReadFactYamlNodes(const YAML::Node& root, ParameterHelp& parameter) {
    if (!root.IsMap()) return false;
    const bool first = !parameter.hasFacts;
    if (first) {
        parameter.type = Scalar(root["Type"]);
        const std::string defaultValue = Scalar(root["DefaultValue"]);
        if (!TrimBlanks(defaultValue).empty()) parameter.defaultValue = defaultValue;
        const YAML::Node wildcards =
            root["SupportsWildcards"].IsDefined() ? root["SupportsWildcards"] : root["Globbing"];
        if (wildcards.IsDefined()) parameter.globbing = MamlBool(Scalar(wildcards));
        parameter.aliases = Scalars(root["Aliases"]);
        parameter.acceptedValues = Scalars(root["AcceptedValues"]);
        parameter.dontShow = MamlBool(Scalar(root["DontShow"])) == "true";
    }
    const YAML::Node sets = root["ParameterSets"];
    if (sets.IsDefined() && sets.IsSequence()) {
        for (const YAML::Node& set : sets) {
            if (!set.IsDefined() || !set.IsMap()) continue;
            ParameterSetFacts facts;
            facts.set = Scalar(set["Name"]);
            facts.required = MamlBool(Scalar(set["IsRequired"]));
            facts.position = MamlPosition(Scalar(set["Position"]));
            const bool byValue = MamlBool(Scalar(set["ValueFromPipeline"])) == "true";
            const bool byName = MamlBool(Scalar(set["ValueFromPipelineByPropertyName"])) == "true";
            facts.pipelineInput = byValue && byName ? "true (ByValue, ByPropertyName)"
                                  : byValue         ? "true (ByValue)"
                                  : byName          ? "true (ByPropertyName)"
                                                    : "false";
            parameter.sets.push_back(std::move(facts));
        }
    }
    if (parameter.sets.empty()) parameter.sets.push_back(ParameterSetFacts{"(All)", {}, {}, {}});
    parameter.hasFacts = true;
    return true;
}

bool ReadFactYaml(std::string_view code, ParameterHelp& parameter) {
    // yaml-cpp tells of a text it cannot read, or a node used as what it is not, by throwing.
    try {
        return ReadFactYamlNodes(YAML::Load(std::string(code)), parameter);
    } catch (const YAML::Exception&) {
        return false;
    }
}

bool HasYamlSets(std::string_view code) {
    std::size_t from = 0;
    while (from < code.size()) {
        std::size_t end = code.find('\n', from);
        if (end == std::string_view::npos) end = code.size();
        if (StartsWithAsciiNoCase(code.substr(from, end - from), "ParameterSets:")) return true;
        from = end + 1;
    }
    return false;
}

}  // namespace

void ReadParameterFacts(std::string_view code, ParameterHelp& parameter) {
    // The newer form is told by its keys; the older form's values need not be YAML at all.
    if (HasYamlSets(code) && ReadFactYaml(code, parameter)) return;
    ReadFactLines(code, parameter);
}

}  // namespace markdown
}  // namespace pshelp
