// task_words.h: the lookup's table of task words (task_words.txt): the words people ask
// with, mapped to the words PowerShell's help uses, and the words a question carries no
// meaning in. Words are upper-cased token runs, as the index holds them.
//
//   const TaskWords& words = TaskWords::Builtin();
//   if (words.IsIgnored(u"HOW")) ...;
//   const TaskWords::Entry* unzip = words.Find({u"UNZIP"}, 0);  // alternatives {"EXPAND"}
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pshelp/types.h"

namespace pshelp {

class TaskWords {
  public:
    struct Entry {
        StringArray key;           // one or more words, in a row
        StringArray alternatives;  // each one or more words, blank-separated
    };

    // The table of `text` in the format of task_words.txt; lines that do not parse are
    // left out.
    static TaskWords Parse(const std::string& utf8);
    // The table compiled into the library.
    static const TaskWords& Builtin();

    bool IsIgnored(const String& word) const;
    // The longest entry whose key is words[at, at + n), or null.
    const Entry* Find(const StringArray& words, std::size_t at) const;

    const std::vector<Entry>& Entries() const { return m_Entries; }

  private:
    std::vector<Entry> m_Entries;
    StringArray m_Ignored;  // sorted
};

}  // namespace pshelp
