// serve_pages_test.cpp: the markup of `pshelp serve` without a server: the digest its
// Content-Security-Policy names styles by, addresses, escaping, a stored page made ready for
// the browser, the search answer, and the Host and token checks.
#include "serve_pages.h"

#include <gtest/gtest.h>

#include "serve_security.h"
#include "sha256.h"

namespace pshelp {
namespace {

// Sha256 returns raw bytes; this writes each as two lowercase digits, high half first, to match
// the published digests.
std::string Hex(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte E3 would be -29, and shifting it would give
        // a negative index. As unsigned it gives 14 and 3, so "e3".
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

TEST(ServePages, Sha256AndBase64GiveTheStandardValues) {
    // The published test vectors, and lengths on either side of the one-block padding limit.
    struct Case {
        // Padding takes at least 9 bytes of a 64-byte block, so 55 bytes are the most that fit in
        // one. The 56-byte row therefore needs a second block, and 1000 bytes run over many.
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(Hex(cli::Sha256(c.input)), c.digest);
    }
    // Three bytes become four characters, so one byte left over takes two padding signs, two bytes
    // take one, and three take none.
    EXPECT_EQ(cli::Base64(""), "");
    EXPECT_EQ(cli::Base64("f"), "Zg==");
    EXPECT_EQ(cli::Base64("fo"), "Zm8=");
    EXPECT_EQ(cli::Base64("foo"), "Zm9v");
}

TEST(ServePages, AddressesAndEscapes) {
    EXPECT_EQ(cli::ShowAddress("Get-LarkItem"), "/show/Get-LarkItem");
    // The slash inside a name is encoded, so the name stays one path segment and its dots cannot
    // act as a step to the parent. An unencoded ? or # would cut the name short.
    EXPECT_EQ(cli::ShowAddress("Guide\\Chapter 1/../x?y#z"),
              "/show/Guide%5CChapter%201%2F..%2Fx%3Fy%23z");
    // One letter, but two bytes in UTF-8, and each byte is encoded by itself.
    EXPECT_EQ(cli::ShowAddress("\xC3\xA9"), "/show/%C3%A9");
    EXPECT_EQ(cli::HtmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    EXPECT_EQ(cli::JsonString("a\"b\\c\n</script>"), "\"a\\\"b\\\\c\\u000A\\u003C/script\\u003E\"");
}

TEST(ServePages, StoredPageKeepsItsMarkupWithHelpLinksAsAddresses) {
    // The first link spells the scheme in mixed case and must still be rewritten; the second has a
    // scheme that is only similar and must stay as it is.
    const String page =
        u"<HTML><HEAD><TITLE>T</TITLE><STYLE>P { color: red }\r\n</STYLE></HEAD>\n<BODY>\n"
        u"<a href=\"QuendraHelp://Get-Lark&amp;Item\">Get-Lark&amp;Item</a>\n"
        u"<a href=\"questdrahelp://x\">x</a>\n"
        u"<a href=\"quendrahelp://about_Larkspur\">about</a>\n"
        u"<a href=\"https://larkspur.example.org/help?a=1&amp;b=2\">web</a>\n"
        u"</BODY>\n</HTML>\n";
    const cli::BrowserPage served = cli::StoredPageForBrowser(page, "T", "<p>tail</p>");
    // The entity in the address is decoded before encoding: &amp; becomes & and then %26. The link
    // text keeps its entity.
    EXPECT_NE(served.html.find("<a href=\"/show/Get-Lark%26Item\">Get-Lark&amp;Item</a>"),
              std::string::npos);
    EXPECT_NE(served.html.find("<a href=\"/show/about_Larkspur\">about</a>"), std::string::npos);
    EXPECT_NE(served.html.find("<a href=\"questdrahelp://x\">"), std::string::npos);
    EXPECT_NE(served.html.find("<a href=\"https://larkspur.example.org/help?a=1&amp;b=2\">web"),
              std::string::npos);
    // Our stylesheet and script in the head, the bar after BODY, the tail before its end.
    const std::size_t head = served.html.find("</HEAD>");
    EXPECT_LT(served.html.find("/assets/pshelp.css"), head);
    EXPECT_LT(served.html.find("/assets/pshelp.js"), head);
    EXPECT_GT(served.html.find("pshelp-bar"), served.html.find("<BODY>"));
    EXPECT_LT(served.html.find("<p>tail</p>"), served.html.find("</BODY>"));
    // The style block by the hash of its text as a browser reads it (CR LF as LF).
    ASSERT_EQ(served.styleHashes.size(), 1u);
    // The stored style ends its line with CR LF but the hash is taken over LF. A hash of the
    // stored bytes would not match the browser's, and the browser would then drop the style.
    EXPECT_EQ(served.styleHashes[0], "sha256-" + cli::Base64(cli::Sha256("P { color: red }\n")));
    EXPECT_NE(cli::SecurityPolicy(served.styleHashes)
                  .find("style-src 'self' '" + served.styleHashes[0] + "'"),
              std::string::npos);
}

TEST(ServePages, TextThatIsNotAPageIsEscapedInAFrame) {
    const cli::BrowserPage served =
        cli::StoredPageForBrowser(u"Plain <script>alert(1)</script> text", "T", "");
    // Both halves are needed: the tag must not survive as markup, and its text must still be
    // shown.
    EXPECT_EQ(served.html.find("<script>alert"), std::string::npos);
    EXPECT_NE(served.html.find("&lt;script&gt;alert(1)"), std::string::npos);
    EXPECT_TRUE(served.styleHashes.empty());
}

TEST(ServePages, SearchAnswerIsAJsonArray) {
    LookupHit command;
    command.kind = LookupKind::Command;
    command.name = u"Get-LarkItem";
    command.synopsis = u"Gets \"items\".";
    // The synopsis is left unset on purpose: the answer must give it as an empty string and not
    // drop the key. The backslash in the name is doubled in the JSON text but becomes %5C in the
    // address.
    LookupHit chapter;
    chapter.kind = LookupKind::Chapter;
    chapter.name = u"Guide\\Intro";
    EXPECT_EQ(cli::SearchJson({}), "[]");
    EXPECT_EQ(cli::SearchJson({command, chapter}),
              "[{\"kind\":\"command\",\"name\":\"Get-LarkItem\",\"synopsis\":\"Gets "
              "\\\"items\\\".\",\"url\":\"/show/Get-LarkItem\"},{\"kind\":\"chapter\",\"name\":"
              "\"Guide\\\\Intro\",\"synopsis\":\"\",\"url\":\"/show/Guide%5CIntro\"}]");
}

TEST(ServePages, HostAndTokenChecks) {
    const std::vector<std::string> hosts = {"127.0.0.1:8123", "localhost:8123", "[::1]:8123"};
    struct Case {
        const char* host;
        bool allowed;
    } cases[] = {
        {"127.0.0.1:8123", true},
        {"LOCALHOST:8123", true},
        {"[::1]:8123", true},
        {"127.0.0.1", false},
        {"127.0.0.1:8124", false},
        {"evil.example:8123", false},
        {"localhost.evil.example:8123", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The whole host must match, port included and case ignored. A name that only starts with
        // localhost is refused, and so is an empty one.
        EXPECT_EQ(cli::HostAllowed(c.host, hosts), c.allowed);
    }
    const std::string token = cli::NewToken();
    EXPECT_EQ(token.size(), 32u);
    // Two calls must differ, so a fixed token would fail here.
    EXPECT_NE(token, cli::NewToken());
    EXPECT_TRUE(cli::SameToken(token, token));
    // A token short of its first character checks unequal lengths; the zeros below check equal
    // length with other content.
    EXPECT_FALSE(cli::SameToken(token, token.substr(1)));
    EXPECT_FALSE(cli::SameToken(token, std::string(32, '0')));
    // Two empty tokens are equal as strings but do not count as a match, so an empty field cannot
    // stand for a token that was never set.
    EXPECT_FALSE(cli::SameToken("", ""));
}

}  // namespace
}  // namespace pshelp
