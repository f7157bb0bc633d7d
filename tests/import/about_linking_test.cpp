// about_linking_test.cpp: the linking rules on small pages, and the production linker
// against the reference sequence on generated pages and large pages.
#include "import/about_linking.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "import/about_import.h"
#include "platform/platform.h"
#include "support/bytes.h"
#include "text/case.h"

namespace pshelp {
namespace {

using test_support::Utf8;

// Target and visible text share one spelling, so the argument must be the form the linker shows:
// About_Bar for the known name about_Bar.
String Link(const char16_t* name) {
    return String(u"<a href=\"QuendraHelp://") + name + u"\">" + name + u"</a>";
}

String WebLink(const char16_t* address) {
    return String(u"<a href=\"") + address + u"\">" + address + u"</a>";
}

// Takes the page by value, as LinkedByProduction does, because both linkers change it in place and
// must start from the same text.
String LinkedByReference(String page, const StringArray& names, const String& excluded) {
    LinkAboutPageReference(page, names, excluded);
    return page;
}

String LinkedByProduction(String page, const StringArray& names, const String& excluded) {
    CAboutLinker(names).LinkPage(page, excluded);
    return page;
}

// Each row runs through both linkers. Two traces for the name aa: in "aaaa " the second pair is
// linked first, since a space follows, and the "<" of that link is then a delimiter for the first
// pair, which is linked too. In "aaa " the occurrence at the start is followed by a letter and the
// search goes on behind it, where one letter is left, so nothing is linked.
TEST(AboutLinkingTest, Rules_Table) {
    struct Case {
        const char* what;
        // The order decides, as the linkers do not sort. With Get-Item before Item the whole word
        // is linked and the Item inside it is left alone; the other way round Item would be linked
        // by itself, as in the row for the end of a longer word.
        StringArray names;  // in list order
        // Lower-case name of the page's own topic, or empty for none. It holds back about_Foo and
        // about_foo, but not about_Foo with a comma behind it, which is a different word to the
        // about_ rule.
        const char16_t* excluded;
        String page;
        String linked;
    } cases[] = {
        {"followed by a delimiter",
         {u"Get-Item"},
         u"",
         u"Get-Item x\tGet-Item\nGet-Item(Get-Item)Get-Item<",
         Link(u"Get-Item") + u" x\t" + Link(u"Get-Item") + u"\n" + Link(u"Get-Item") + u"(" +
             Link(u"Get-Item") + u")" + Link(u"Get-Item") + u"<"},
        {"not followed by a delimiter",
         {u"Get-Item"},
         u"",
         u"Get-Item, Get-Item. Get-Items ",
         u"Get-Item, Get-Item. Get-Items "},
        {"at the end of the page", {u"Get-Item"}, u"", u"Get-Item", u"Get-Item"},
        {"end of a longer word", {u"Item"}, u"", u"Get-Item ", u"Get-" + Link(u"Item") + u" "},
        {"lower-case form shows the name",
         {u"about_Bar"},
         u"",
         u"see about_bar ",
         u"see " + Link(u"About_Bar") + u" "},
        {"every about_ in the shown form",
         {u"about_x_about_y"},
         u"",
         u"about_x_about_y ",
         Link(u"About_x_About_y") + u" "},
        {"longer name first, no link inside a link",
         {u"Get-ItemProperty", u"Get-Item"},
         u"",
         u"Get-ItemProperty Get-Item ",
         Link(u"Get-ItemProperty") + u" " + Link(u"Get-Item") + u" "},
        {"no link inside the markup of a link",
         {u"Get-Item", u"Item", u"QuendraHelp"},
         u"",
         u"Get-Item ",
         Link(u"Get-Item") + u" "},
        {"an earlier link counts as \"<\" after a name",
         {u"Item", u"Get-"},
         u"",
         u"Get-Item ",
         Link(u"Get-") + Link(u"Item") + u" "},
        {"the lower-case pass sees links of the exact pass",
         {u"Ab"},
         u"",
         u"abAb ",
         Link(u"Ab") + Link(u"Ab") + u" "},
        {"an occurrence over a link is passed over, not searched past",
         {u"xa", u"a a"},
         u"",
         u"xa a a ",
         Link(u"xa") + u" " + Link(u"a a") + u" "},
        {"the search goes on after an occurrence",
         {u"aa"},
         u"",
         u"aaa aaaa ",
         u"aaa " + Link(u"aa") + Link(u"aa") + u" "},
        {"the page's own topic is not linked",
         {u"about_Foo"},
         u"about_foo",
         u"about_Foo about_foo about_Foo, ",
         u"about_Foo about_foo " + Link(u"about_Foo,") + u" "},
        {"about_ words with their punctuation",
         {},
         u"",
         u"about_a,b( about_x.y. about_\"q\" (about_z)",
         Link(u"about_a,b") + u"( " + Link(u"about_x.y") + u". " + Link(u"about_\"q\"") + u" (" +
             Link(u"about_z") + u")"},
        {"about_ alone and a known name equal to about_",
         {u"about_"},
         u"",
         u"about_ about_. about_x ",
         Link(u"About_") + u" " + Link(u"about_") + u". " + Link(u"about_x") + u" "},
        {"web addresses",
         {},
         u"",
         u"http://a.b/c. https://d.e http://f\n",
         WebLink(u"http://a.b/c") + u". https://d.e " + WebLink(u"http://f") + u"\n"},
        {"an about_ word inside an address is linked first",
         {},
         u"",
         u"http://h/about_x ",
         WebLink(u"http://h/") + Link(u"about_x") + u" "},
        {"no address link inside a name link",
         {u"http://x"},
         u"",
         u"http://x ",
         Link(u"http://x") + u" "},
        {"regex and HTML characters are plain text",
         {u"a.b*", u"[x]|$", u"A&amp;B"},
         u"",
         u"a.b* axb* [x]|$ A&amp;B ",
         Link(u"a.b*") + u" axb* " + Link(u"[x]|$") + u" " + Link(u"A&amp;B") + u" "},
        {"an empty name links nothing",
         {u"", u"Get-Item"},
         u"",
         u"Get-Item ",
         Link(u"Get-Item") + u" "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(LinkedByReference(c.page, c.names, c.excluded)), Utf8(c.linked)) << c.what;
        EXPECT_EQ(Utf8(LinkedByProduction(c.page, c.names, c.excluded)), Utf8(c.linked)) << c.what;
    }
}

// By code unit the first letters rank E9, 67 (g), 61 (a), 5A (Z), 47 (G), so lower case comes
// before upper case. about_Foo_Bar comes before about_Foo, its own beginning. Get-Item and
// get-item differ in case and both stay.
TEST(AboutLinkingTest, SortKnownNames_DescendingByCodeUnitsWithoutExactDuplicates) {
    StringArray names = {u"about_Foo", u"Get-Item",      u"about_Foo_Bar", u"get-item",
                         u"Get-Item",  u"\u00e9t\u00e9", u"about_Foo",     u"Z"};
    SortKnownNames(names);
    const StringArray expected = {u"\u00e9t\u00e9", u"get-item", u"about_Foo_Bar",
                                  u"about_Foo",     u"Z",        u"Get-Item"};
    EXPECT_EQ(names, expected);
}

// A name with "<" or ">" sends the page to the reference sequence; quotes, "&", ";" and "#" do
// not. The last row shows that the answer depends on the excluded topic as well, so it belongs to
// a page and not to the linker alone.
TEST(AboutLinkingTest, MarkupNames_UseReference_OtherNamesDoNot) {
    struct Case {
        StringArray names;
        const char16_t* excluded;
        bool usesReference;
    } cases[] = {
        {{u"Get-Item", u"about_A b-c_d.e:f", u"x=\"/y&;#@"}, u"", false},
        {{u"Get-Item", u"a<b"}, u"", true},
        {{u"a>b"}, u"", true},
        {{u"a>b"}, u"a>b", false},  // the excluded topic takes no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAboutLinker(c.names).UsesReference(c.excluded), c.usesReference)
            << Utf8(c.names.back());
    }
}

// Random pages and names. The wide kind mixes delimiters, markup characters and pieces of
// names, prefixes and addresses; the dense kind uses three letters and two delimiters, so
// that names repeat inside themselves and overlap each other and their links everywhere.
class RandomPages {
  public:
    explicit RandomPages(unsigned seed) : m_Random(seed) {}

    String Name(bool dense) {
        // The pieces hold no "<" or ">", the characters that send a page to the reference. The
        // wide pages do hold both.
        static const char16_t* const wide[] = {
            u"a", u"b",  u"A", u"ab",    u"Ab",      u"-", u"_", u".",    u"about_", u"About_",
            u"=", u"\"", u"/", u"&amp;", u"http://", u" ", u"(", u"Item", u"item",   u"Get-"};
        static const char16_t* const narrow[] = {u"a", u"a", u"b", u"A", u" ", u"("};
        String name;
        const int count = 1 + Pick(dense ? 5 : 4);
        for (int i = 0; i < count; ++i) {
            name += dense ? narrow[Pick(std::size(narrow))] : wide[Pick(std::size(wide))];
        }
        return name;
    }

    String Page(const StringArray& names, bool dense) {
        static const char16_t* const wide[] = {
            u" ", u"\n", u"\t", u"(",      u")",       u"<",    u">",  u",",  u".", u"a",
            u"b", u"A",  u"_",  u"about_", u"http://", u"<BR>", u"\r", u"\"", u"="};
        static const char16_t* const narrow[] = {u"a", u"b", u"A", u" ", u"("};
        String page;
        const int count = Pick(dense ? 30 : 60);
        for (int i = 0; i < count; ++i) {
            // The check for an empty list comes first because Pick needs a count of at least 1.
            // About a third of the pieces are whole names, so that there is something to link.
            if (!names.empty() && Pick(3) == 0) {
                page += names[Pick(names.size())];
            } else {
                page += dense ? narrow[Pick(std::size(narrow))] : wide[Pick(std::size(wide))];
            }
        }
        return page;
    }

    int Pick(std::size_t count) {
        // The range is inclusive, hence count - 1. A count of 0 would wrap to the largest size_t
        // and give an index far out of range.
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(m_Random));
    }

  private:
    std::mt19937 m_Random;
};

TEST(AboutLinkingTest, Production_EqualsReference_OnRandomPages) {
    RandomPages random(20240611);
    int fastPages = 0;
    for (int round = 0; round < 8000; ++round) {
        const bool dense = round % 2 == 0;
        StringArray names;
        const int nameCount = random.Pick(8);
        for (int i = 0; i < nameCount; ++i) names.push_back(random.Name(dense));
        // round % 2 chooses the kind and round % 4 the sorting: rounds 0 to 3 are dense sorted,
        // wide sorted, dense unsorted and wide unsorted.
        if (round % 4 < 2) SortKnownNames(names);  // as the import hands them, and unsorted
        const String page = random.Page(names, dense);
        // About a third of the rounds with names exclude one of them, in the lower case that the
        // linkers expect. The empty list is ruled out first, as Pick cannot take a count of 0.
        const String excluded = names.empty() || random.Pick(3) != 0
                                    ? String()
                                    : text::ToLower(names[random.Pick(names.size())]);
        const CAboutLinker linker(names);
        if (!linker.UsesReference(excluded)) ++fastPages;
        String production = page;
        linker.LinkPage(production, excluded);
        const String reference = LinkedByReference(page, names, excluded);
        // Stops at the first difference, since thousands of rounds could fail for one cause.
        ASSERT_EQ(Utf8(production), Utf8(reference)) << "round " << round << " page " << Utf8(page);
    }
    EXPECT_GT(fastPages, 7000);  // the comparison is about the fast path, not the fallback
}

TEST(AboutLinkingTest, LargePage_ManyLinks_LinearAndExact) {
    // A 5 MB page with half a million links: the in-place sequence would move the page for
    // each of them.
    String page;
    String expected;
    for (int i = 0; i < 250000; ++i) {
        // Ten code units a round: 250,000 rounds give 2.5 million units, or 5 MB. The a inside
        // about_b is followed by b and stays unlinked; about_b itself is no known name and falls
        // to the about_ rule.
        page += u"a about_b ";
        expected += Link(u"a") + u" " + Link(u"about_b") + u" ";
    }
    CAboutLinker({u"a", u"zz"}).LinkPage(page, String());
    // Compared as a bool, because EXPECT_EQ would print both huge strings on a failure.
    EXPECT_TRUE(page == expected);
}

}  // namespace
}  // namespace pshelp
