#include "kit/foundation/URL.h"

#include <gtest/gtest.h>

TEST(URL, ParsesTheParts)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        const char* query;
        const char* fragment;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/question/detail2", "http", "127.0.0.1", 8080, "/question/detail2", "", ""},
        {"https://img.example.com/a%20b.jpg?x=1#top", "https", "img.example.com", 0, "/a%20b.jpg", "x=1", "top"},
        {"tillor://closeWebView", "tillor", "closeWebView", 0, "", "", ""},
        {"tillor://anything/q?id=42", "tillor", "anything", 0, "/q", "id=42", ""},
        {"tillor:/q?id=7", "tillor", "", 0, "/q", "id=7", ""},
        {"mailto:someone@example.com", "mailto", "", 0, "someone@example.com", "", ""},
        {"http://user:secret@host:81/", "http", "host", 81, "/", "", ""},
        {"http://[::1]:9000/x", "http", "[::1]", 9000, "/x", "", ""},
        {"http://h/p#frag?not-query", "http", "h", 0, "/p", "", "frag?not-query"},
        {"http://h:/p", "http", "h", 0, "/p", "", ""},
        {"http://h?q", "http", "h", 0, "", "q", ""},
    };
    for (const auto& c : cases) {
        auto url = kit::URL::parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->string(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
    }
}

TEST(URL, RejectsTextThatIsNoAddress)
{
    const char* cases[] = {
        "",
        "http://a b/",
        "http://h/玉米",
        "http://h/\n",
        "http://h/\x7f",
        "http://h/50%",
        "http://h/%zz",
        "http://h/%4",
        "http://h/a|b",
        "http://h/{x}",
        "http://h/a#b#c",
        "/relative/path",
        "no-scheme",
        ":nothing",
        "1http://h/",
        "ht tp://h/",
        "http://h:80x/",
        "http://h:70000/",
        "http://[::1/",
    };
    for (const char* text : cases)
        EXPECT_FALSE(kit::URL::parse(text)) << text;
}

TEST(URL, QueryItemsAreDecodedButKeepPlus)
{
    auto url = kit::URL::parse("http://h/s?t=%E7%8E%89%E7%B1%B3&h=a+b&flag&&url=http%3A%2F%2Fx%2Fy&t=second");
    ASSERT_TRUE(url);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"t", "玉米"}, {"h", "a+b"}, {"flag", ""}, {"url", "http://x/y"}, {"t", "second"}};
    EXPECT_EQ(url->queryItems(), expected);
    EXPECT_EQ(url->queryItem("t"), "玉米");
    EXPECT_EQ(url->queryItem("flag"), "");
    EXPECT_EQ(url->queryItem("missing"), std::nullopt);
    EXPECT_TRUE(kit::URL::parse("tillor://closeWebView")->queryItems().empty());
}

// Compared with what a page's location.origin says, so written the way the page writes it.
TEST(URL, OriginIsWrittenAsAPageWritesIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://web.example/activity?id=1", "http://web.example"},
        {"http://web.example:80/activity", "http://web.example"},
        {"https://web.example:443/", "https://web.example"},
        {"https://web.example:80/", "https://web.example:80"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080"},
        {"HTTP://Web.Example:8443", "http://web.example:8443"},
    };
    for (const auto& [address, origin] : cases)
        EXPECT_EQ(kit::URL::parse(address)->origin(), origin) << address;
}
