// The task-word table: its text format, the longest key in a row, and the table built in.
#include "search/lookup/task_words.h"

#include <gtest/gtest.h>

namespace pshelp {
namespace {

TEST(TaskWords, ParseTakesEntriesAndIgnoredWordsAndSkipsWhatDoesNotParse) {
    const TaskWords table = TaskWords::Parse(
        "# a comment = not an entry\n"
        "ignore: how  to\tA\r\n"
        "delete = remove, clear\n"
        "how long = measure command, time\n"
        "no equals sign here\n"
        " = nothing before\n"
        "empty =  , \n"
        "Unzip=Expand\n");
    ASSERT_EQ(table.Entries().size(), 3u);
    EXPECT_TRUE(table.IsIgnored(u"HOW"));
    EXPECT_TRUE(table.IsIgnored(u"A"));
    EXPECT_FALSE(table.IsIgnored(u"DELETE"));
    const TaskWords::Entry* unzip = table.Find({u"UNZIP"}, 0);
    ASSERT_NE(unzip, nullptr);
    EXPECT_EQ(unzip->alternatives, StringArray{u"EXPAND"});
    // The longest key that the words hold in a row, from the given word on.
    const StringArray words{u"MEASURE", u"HOW", u"LONG"};
    EXPECT_EQ(table.Find(words, 0), nullptr);
    const TaskWords::Entry* howLong = table.Find(words, 1);
    ASSERT_NE(howLong, nullptr);
    EXPECT_EQ(howLong->alternatives, (StringArray{u"MEASURE COMMAND", u"TIME"}));
    EXPECT_EQ(table.Find({u"HOW"}, 0), nullptr);
    EXPECT_EQ(table.Find(words, 3), nullptr);
}

TEST(TaskWords, BuiltinTableHoldsVerbsNounsAndIgnoredWords) {
    const TaskWords& table = TaskWords::Builtin();
    EXPECT_TRUE(table.IsIgnored(u"THE"));
    for (const char16_t* word : {u"DELETE", u"UNZIP", u"KILL", u"FOLDER", u"REGEX", u"ADMIN"})
        EXPECT_NE(table.Find({word}, 0), nullptr) << static_cast<char>(word[0]);
    for (const TaskWords::Entry& entry : table.Entries()) {
        EXPECT_FALSE(entry.key.empty());
        EXPECT_FALSE(entry.alternatives.empty());
    }
}

}  // namespace
}  // namespace pshelp
