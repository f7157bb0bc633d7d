// process_state_test.cpp: the process state that owns the process-wide caches: one cache per
// type, a reset that reaches every cache, the platform's own caches (profile files, code
// page converters) answering after a reset exactly as before it, and caches used while the
// process exits, after the state was freed.
#include "platform/process_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/paths.h"
#include "support/temp_folder.h"
#include "text/utf8.h"

namespace pshelp {
namespace platform {
namespace {

struct CountingCache final : ProcessCache {
    int resets = 0;
    void Reset() override { ++resets; }
};

struct OtherCache final : ProcessCache {
    int resets = 0;
    void Reset() override { ++resets; }
};

TEST(ProcessState, OneCachePerType_ResetReachesEachAndKeepsIt) {
    CountingCache& counting = ProcessCacheOf<CountingCache>();
    OtherCache& other = ProcessCacheOf<OtherCache>();
    EXPECT_NE(static_cast<void*>(&counting), static_cast<void*>(&other));
    EXPECT_EQ(&ProcessCacheOf<CountingCache>(), &counting);
    const int countingResets = counting.resets;
    const int otherResets = other.resets;
    ResetProcessCaches();
    EXPECT_EQ(counting.resets, countingResets + 1);
    EXPECT_EQ(other.resets, otherResets + 1);
    // A reset empties a cache; it does not replace it.
    EXPECT_EQ(&ProcessCacheOf<CountingCache>(), &counting);
    EXPECT_EQ(&ProcessCacheOf<OtherCache>(), &other);
}

TEST(ProcessState, CodePageConverters_ConvertTheSameAfterAReset) {
    // Single-byte tables, a multi-byte iconv pair, and a stateful one (UTF-7).
    struct Case {
        std::uint32_t codePage;
        std::string bytes;
        String text;
    } cases[] = {
        {866, "\x8F\xE0\xA8", u"\u041f\u0440\u0438"},
        {932, "\x82\xA0", u"\u3042"},
        {65000, "Hi +AOk-", u"Hi \u00e9"},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.codePage) + " round " + std::to_string(round));
            String text;
            ASSERT_TRUE(MultiByteToWide(c.codePage, c.bytes.data(), c.bytes.size(), text));
            EXPECT_EQ(text, c.text);
            std::string bytes;
            ASSERT_TRUE(WideToMultiByte(c.codePage, c.text, bytes));
            EXPECT_EQ(bytes, c.bytes);
        }
        ResetProcessCaches();
    }
    String text = u"stale";
    EXPECT_FALSE(MultiByteToWide(12345, "abc", 3, text));
}

TEST(ProcessState, ProfileCache_RebuiltFromTheFileAfterAReset) {
    // The cache holds this process's own copy of a file it just wrote; after a reset the file
    // is read again, and writes and changes by other writers still come out right.
    test_support::TempFolder dir;
    const String file = dir.Write("x.ini", "[A]\r\nk=1\r\n");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"1");
    ASSERT_TRUE(WriteProfileValue(u"A", u"j", u"2", file));
    ResetProcessCaches();
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"1");
    EXPECT_EQ(ReadProfileString(u"A", u"j", u"", file), u"2");
    ResetProcessCaches();
    ASSERT_TRUE(WriteProfileValue(u"A", u"k", u"3", file));
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"3");
    // Same size, rewritten in place right after the reset and the write: only the bytes tell.
    ResetProcessCaches();
    dir.Write("x.ini", "[A]\r\nk=4\r\nj=2\r\n");
    EXPECT_EQ(ReadProfileString(u"A", u"k", u"", file), u"4");
    ASSERT_TRUE(WriteProfileValue(u"B", u"m", u"5", file));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes, "[A]\r\nk=4\r\nj=2\r\n[B]\r\nm=5\r\n");
}

// The folder of the exit test; a global, so it outlives the exit handler that reads it.
std::filesystem::path g_ExitFolder;

void UseCachesWhileExiting() {
    String text;
    const bool converted = MultiByteToWide(932, "\x82\xA0", 2, text) && text == u"\u3042";
    const String value =
        ReadProfileString(u"\u00c4", u"k", u"", test_support::WidePath(g_ExitFolder / "x.ini"));
    std::error_code ignored;
    std::filesystem::remove_all(g_ExitFolder, ignored);
    std::fprintf(stderr, "at exit: k=%s, %s\n", text::Utf16ToUtf8(value).c_str(),
                 converted ? "converted" : "not converted");
}

TEST(ProcessStateDeathTest, CachesUsableWhileTheProcessExits) {
    // A fresh process, so that the state is made inside the statement: the handler registered
    // before it runs after the state was freed, as a static object made before it would be
    // destroyed. Under the address sanitizer a use of a freed cache fails the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(UseCachesWhileExiting);
            // Left to the handler to remove: std::exit destroys no local object.
            test_support::TempFolder dir;
            g_ExitFolder = dir.Path();
            // A section name that needs the case tables, not only ASCII.
            const String file = dir.Write("x.ini", "[\xC3\x84]\r\nk=1\r\n");
            String text;
            if (ReadProfileString(u"\u00e4", u"k", u"", file) != u"1" ||
                !MultiByteToWide(932, "\x82\xA0", 2, text))
                std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "at exit: k=1, converted");
}

}  // namespace
}  // namespace platform
}  // namespace pshelp
