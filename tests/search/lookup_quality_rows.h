// lookup_quality_rows.h: the quality table of the ranked lookup on the real help corpus:
// what a reader types, the item a reader would accept, and how near the top it must come.
// The lookup's quality test and bench_lookup (against a full-text peer) both read it.
#pragma once

#include <cstddef>

namespace pshelp {
namespace lookup_quality {

// The quality test casts these values to indexes into its counters, which have as many elements as
// kCategories. The values must therefore run from 0 without gaps: TaskQuestions is 6 and the
// arrays have 7 elements. An eighth enumerator used in a row but not added to kCategories would be
// counted at index 7, past the end of both arrays.
enum class Category { Names, Nouns, AboutThemes, Parameters, Typos, Phrases, TaskQuestions };
// Sets the size of the quality test's counters and the order of its printed summary. Counters are
// found by enumerator value, not by position in this list, so reordering the entries changes just
// the printed order, whereas leaving one out makes the arrays too short.
inline constexpr Category kCategories[] = {
    Category::Names, Category::Nouns,   Category::AboutThemes,  Category::Parameters,
    Category::Typos, Category::Phrases, Category::TaskQuestions};

// Gives the label the quality test prints before the count of rows met, as in "names 12/12;" when
// the twelve rows of that category all pass. The labels are string literals, so the returned
// pointer stays valid for the whole run and the caller frees nothing.
inline const char* CategoryName(Category category) {
    // There is no default case, which lets compilers that check switches over enums warn when a
    // new enumerator has no label here.
    switch (category) {
        case Category::Names:
            return "names";
        case Category::Nouns:
            return "nouns";
        case Category::AboutThemes:
            return "about themes";
        case Category::Parameters:
            return "parameters";
        case Category::Typos:
            return "typos";
        case Category::Phrases:
            return "phrases";
        case Category::TaskQuestions:
            return "task questions";
    }
    // Reached when a cast has produced a value outside the enumerators. An empty string rather
    // than null keeps the result fit for streaming.
    return "";
}

// A plain aggregate, filled by position in kRows, so the order of the fields is part of every row
// below. The pointers refer to string literals and own nothing, which also lets the table be a
// compile-time constant.
struct Row {
    // Decides which counter the row adds to; the quality test does not pass it to the lookup.
    Category category;
    // Goes to the lookup exactly as written, including case, spaces and a leading dash. That is
    // why "-ComputerName" and "ComputerName" are two rows.
    const char16_t* query;
    // The full name of the wanted item, compared with each hit after upper-casing both.
    // "Set-PSReadlineOption" is thus met by a hit spelled "Set-PSReadLineOption", while a longer
    // name that merely begins with the item does not count.
    const char16_t* item;
    // Serves as the lookup's result limit, and the row is met if the item is anywhere among the
    // hits returned. The test does not look at the position itself, so with 3 a hit in third place
    // counts as much as one in first.
    std::size_t within;  // 1: must come first; 3: among the first three
};

// The corpus brings no alias table; these lines are the usual built-in aliases.
inline constexpr char kAliasTable[] =
    "gci Get-ChildItem\ndir Get-ChildItem\nls Get-ChildItem\ncd Set-Location\n"
    "ft Format-Table\n? Where-Object\n% ForEach-Object\nicm Invoke-Command\n";

using C = Category;
// The length follows from the rows, so a new row needs no other change unless it brings a new
// category or an alias. Alias queries such as "gci", "?" and "%" rely on their lines in
// kAliasTable, which the quality test writes to disk before it initialises the manager. Each row
// is judged by itself, and close queries may carry different bounds: "copy file" accepts Copy-Item
// among the first three, "copy files" only in first place. A failing row does not stop the rest,
// so one run reports them all.
inline constexpr Row kRows[] = {
    // Exact names in any case, and aliases.
    {C::Names, u"get-childitem", u"Get-ChildItem", 1},
    {C::Names, u"GET-ITEM", u"Get-Item", 1},
    {C::Names, u"set-location", u"Set-Location", 1},
    {C::Names, u"Invoke-Sqlcmd", u"Invoke-Sqlcmd", 1},
    {C::Names, u"Set-PSReadLineOption", u"Set-PSReadlineOption", 1},
    {C::Names, u"about_arrays", u"about_Arrays", 1},
    {C::Names, u"gci", u"Get-ChildItem", 1},
    {C::Names, u"dir", u"Get-ChildItem", 1},
    {C::Names, u"cd", u"Set-Location", 1},
    {C::Names, u"ft", u"Format-Table", 1},
    {C::Names, u"?", u"Where-Object", 1},
    {C::Names, u"%", u"ForEach-Object", 1},
    // Nouns and verbs of names.
    {C::Nouns, u"ChildItem", u"Get-ChildItem", 1},
    {C::Nouns, u"ExecutionPolicy", u"Get-ExecutionPolicy", 3},
    {C::Nouns, u"Item", u"New-Item", 3},
    {C::Nouns, u"select", u"Select-Object", 3},
    {C::Nouns, u"measure", u"Measure-Object", 3},
    // About topics by theme.
    {C::AboutThemes, u"pipelines", u"about_Pipelines", 1},
    {C::AboutThemes, u"pipeline", u"about_Pipelines", 1},
    {C::AboutThemes, u"arrays", u"about_Arrays", 1},
    {C::AboutThemes, u"redirection", u"about_Redirection", 1},
    {C::AboutThemes, u"splatting", u"about_Splatting", 1},
    {C::AboutThemes, u"wildcards", u"about_Wildcards", 1},
    {C::AboutThemes, u"profiles", u"about_Profiles", 1},
    {C::AboutThemes, u"providers", u"about_Providers", 1},
    {C::AboutThemes, u"variables", u"about_Variables", 1},
    {C::AboutThemes, u"modules", u"about_Modules", 1},
    {C::AboutThemes, u"functions", u"about_Functions", 1},
    {C::AboutThemes, u"operators", u"about_Operators", 1},
    {C::AboutThemes, u"foreach", u"about_ForEach", 1},
    {C::AboutThemes, u"Pester", u"about_Pester", 1},
    {C::AboutThemes, u"PSReadLine", u"about_PSReadLine", 3},
    {C::AboutThemes, u"regex", u"about_Regular_Expressions", 1},
    {C::AboutThemes, u"try catch", u"about_Try_Catch_Finally", 1},
    {C::AboutThemes, u"loop through array", u"about_ForEach", 3},
    {C::AboutThemes, u"if statement", u"about_If", 3},
    {C::AboutThemes, u"what is a pipeline", u"about_Pipelines", 1},
    // Parameters.
    {C::Parameters, u"-ComputerName", u"Invoke-Command", 1},
    {C::Parameters, u"ComputerName", u"Invoke-Command", 1},
    {C::Parameters, u"-AsHashtable", u"Group-Object", 1},
    {C::Parameters, u"-Recurse", u"Get-ChildItem", 1},
    // Misspellings.
    {C::Typos, u"Get-ChildItm", u"Get-ChildItem", 1},
    {C::Typos, u"Invok-Command", u"Invoke-Command", 1},
    {C::Typos, u"about_Pipline", u"about_Pipelines", 1},
    {C::Typos, u"Get-Procss", u"Get-Process", 1},
    {C::Typos, u"Get-Servce", u"Get-Service", 1},
    {C::Typos, u"Stop-Proces", u"Stop-Process", 1},
    {C::Typos, u"Where-Objet", u"Where-Object", 1},
    {C::Typos, u"about_Arays", u"about_Arrays", 1},
    {C::Typos, u"about_Hash_Tabels", u"about_Hash_Tables", 1},
    // Several words.
    {C::Phrases, u"comparison operators", u"about_Comparison_Operators", 1},
    {C::Phrases, u"hash table", u"about_Hash_Tables", 1},
    {C::Phrases, u"regular expression", u"about_Regular_Expressions", 1},
    {C::Phrases, u"script block", u"about_Script_Blocks", 1},
    {C::Phrases, u"advanced functions", u"about_Functions_Advanced", 1},
    {C::Phrases, u"environment variable", u"about_Environment_Variables", 1},
    {C::Phrases, u"sort objects", u"Sort-Object", 1},
    {C::Phrases, u"format table", u"Format-Table", 1},
    {C::Phrases, u"copy file", u"Copy-Item", 3},
    {C::Phrases, u"out file", u"Out-File", 1},
    {C::Phrases, u"execution policy", u"about_Execution_Policies", 3},
    {C::Phrases, u"remote session", u"about_PSSessions", 3},
    {C::Phrases, u"scheduled job", u"Start-Job", 3},
    {C::Phrases, u"background job", u"Start-Job", 3},
    // Task questions, as people ask them. Deleting:
    {C::TaskQuestions, u"delete file", u"Remove-Item", 1},
    {C::TaskQuestions, u"how to delete a folder", u"Remove-Item", 1},
    {C::TaskQuestions, u"remove directory", u"Remove-Item", 1},
    // Listing:
    {C::TaskQuestions, u"list files in folder", u"Get-ChildItem", 3},
    {C::TaskQuestions, u"list files recursively", u"Get-ChildItem", 3},
    {C::TaskQuestions, u"show running processes", u"Get-Process", 1},
    {C::TaskQuestions, u"how do i list all running services", u"Get-Service", 1},
    {C::TaskQuestions, u"list aliases", u"Get-Alias", 1},
    {C::TaskQuestions, u"get installed modules", u"Get-Module", 1},
    // Reading and writing files and data:
    {C::TaskQuestions, u"read csv", u"Import-Csv", 1},
    {C::TaskQuestions, u"read a text file", u"Get-Content", 3},
    {C::TaskQuestions, u"get the content of a file", u"Get-Content", 1},
    {C::TaskQuestions, u"write text to file", u"Out-File", 3},
    {C::TaskQuestions, u"save output to file", u"Out-File", 1},
    {C::TaskQuestions, u"export to csv", u"Export-Csv", 1},
    {C::TaskQuestions, u"convert to json", u"ConvertTo-Json", 3},
    {C::TaskQuestions, u"parse json", u"ConvertFrom-Json", 3},
    {C::TaskQuestions, u"create a new folder", u"New-Item", 1},
    {C::TaskQuestions, u"copy files", u"Copy-Item", 1},
    {C::TaskQuestions, u"rename a file", u"Rename-Item", 1},
    {C::TaskQuestions, u"check if file exists", u"Test-Path", 3},
    {C::TaskQuestions, u"download file from url", u"Invoke-WebRequest", 1},
    // Archives:
    {C::TaskQuestions, u"unzip file", u"Expand-Archive", 1},
    {C::TaskQuestions, u"extract zip archive", u"Expand-Archive", 1},
    {C::TaskQuestions, u"create zip file", u"Compress-Archive", 1},
    {C::TaskQuestions, u"compress folder", u"Compress-Archive", 1},
    // Processes and services:
    {C::TaskQuestions, u"kill process", u"Stop-Process", 1},
    {C::TaskQuestions, u"stop a process by name", u"Stop-Process", 1},
    {C::TaskQuestions, u"start a program", u"Start-Process", 1},
    {C::TaskQuestions, u"wait for a process", u"Wait-Process", 1},
    {C::TaskQuestions, u"get process by id", u"Get-Process", 1},
    {C::TaskQuestions, u"restart service", u"Restart-Service", 1},
    {C::TaskQuestions, u"run script in background", u"Start-Job", 1},
    // Remoting:
    {C::TaskQuestions, u"run command on remote computer", u"Invoke-Command", 1},
    {C::TaskQuestions, u"connect to remote computer", u"Enter-PSSession", 3},
    {C::TaskQuestions, u"ping computer", u"Test-Connection", 1},
    {C::TaskQuestions, u"restart computer", u"Restart-Computer", 1},
    // Timing:
    {C::TaskQuestions, u"measure how long a command takes", u"Measure-Command", 1},
    {C::TaskQuestions, u"sleep for 5 seconds", u"Start-Sleep", 1},
    {C::TaskQuestions, u"pause a script", u"Start-Sleep", 3},
    {C::TaskQuestions, u"get current date", u"Get-Date", 1},
    // Elevation:
    {C::TaskQuestions, u"run as administrator", u"Start-Process", 1},
    {C::TaskQuestions, u"run as admin", u"Start-Process", 1},
    // Text and patterns:
    {C::TaskQuestions, u"search string in file", u"Select-String", 1},
    {C::TaskQuestions, u"grep", u"Select-String", 1},
    {C::TaskQuestions, u"split string", u"about_Split", 3},
    // Settings and objects:
    {C::TaskQuestions, u"set execution policy", u"Set-ExecutionPolicy", 1},
    {C::TaskQuestions, u"sort by property", u"Sort-Object", 1},
    {C::TaskQuestions, u"filter objects", u"Where-Object", 1},
    {C::TaskQuestions, u"format output as table", u"Format-Table", 1},
    {C::TaskQuestions, u"create alias", u"New-Alias", 1},
    {C::TaskQuestions, u"install module", u"Install-Module", 1},
};

}  // namespace lookup_quality
}  // namespace pshelp
