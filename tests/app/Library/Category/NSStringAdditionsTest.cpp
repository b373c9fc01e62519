/*
 * Checks the string helpers from two headers with table-driven cases: validity, containment, the
 * small-image address, turning text into an address, and trimming. Each table row is a plain
 * struct run in a loop. The row's input is streamed into the failure message, so a failing row
 * names itself. converToURL returns something that tests as a boolean and dereferences to an
 * object with string().
 */
#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+trim.h"

#include <gtest/gtest.h>

TEST(NSStringAdditions, ValidityAndContainment)
{
    // An empty literal and an empty std::string both count as invalid, while a single space counts
    // as valid, so validity here means non-empty rather than non-blank.
    EXPECT_FALSE(NSString::dd_isValid(""));
    EXPECT_FALSE(NSString::dd_isValid(std::string()));
    EXPECT_TRUE(NSString::dd_isValid(" "));

    struct Case {
        const char* self;
        const char* other;
        bool expected;
    };
    // Containment is case-sensitive, and an empty needle gives false even inside a non-empty text,
    // so "" cannot serve as a match-everything value.
    const Case cases[] = {
        {"玉米叶子发黄", "叶子", true},
        {"玉米叶子发黄", "", false},
        {"", "", false},
        {"Corn", "corn", false},
        {"Corn", "Corn", true},
        {"短", "更长的文字", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::dd_containString(c.self, c.other), c.expected) << c.self << " / " << c.other;
}

TEST(NSStringAdditions, SmallImageAddressIsTheAddressItself)
{
    EXPECT_EQ(NSString::dd_smallImgUrl("http://img.example.com/a.jpg?x=1"), "http://img.example.com/a.jpg?x=1");
}

TEST(NSStringAdditions, ConverToURLEscapesOnceAndKeepsAddressCharacters)
{
    struct Case {
        const char* text;
        const char* expected; // empty: no address
    };
    const Case cases[] = {
        {"http://h.example.com/a b.jpg", "http://h.example.com/a+b.jpg"},
        {"http://h/图片/玉米.jpg", "http://h/%E5%9B%BE%E7%89%87/%E7%8E%89%E7%B1%B3.jpg"},
        // An escaped address stays as it is instead of turning "%20" into "%2520".
        {"http://h/a%20b%E7%8E%89.jpg", "http://h/a%20b%E7%8E%89.jpg"},
        {"http://h/100%.jpg", "http://h/100%25.jpg"},
        {"http://h/50%zz", "http://h/50%25zz"},
        {"http://h/end%4", "http://h/end%254"},
        {"http://u:p@h:8080/p;x/-_.!~*'()?a=1&b=$,@:+#frag", "http://u:p@h:8080/p;x/-_.!~*'()?a=1&b=$,@:+#frag"},
        {"http://h/a|b\"c<d>e{f}g^h`i\\j[k]", "http://h/a%7Cb%22c%3Cd%3Ee%7Bf%7Dg%5Eh%60i%5Cj%5Bk%5D"},
        {"http://h/tab\there", "http://h/tab%09here"},
        {"tillor://closeWebView", "tillor://closeWebView"},
        {"", ""},
        {"just words", ""},
        {"http://h/a#b#c", ""},
    };
    for (const auto& c : cases) {
        auto url = NSString::converToURL(c.text);
        // The first character of the expected text tells the rows apart: an empty expectation
        // means no address must come back. ASSERT ends the test before url is dereferenced when
        // nothing was returned.
        if (*c.expected) {
            ASSERT_TRUE(url) << c.text;
            EXPECT_EQ(url->string(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(url) << c.text;
        }
    }
}

TEST(NSStringTrim, RemovesBlanksAndLineBreaksAtBothEndsOnly)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Trimming removes ASCII blanks and line breaks and Unicode spaces such as the ideographic
    // space, no-break space, em space, next line and the line and paragraph separators, but only
    // at the ends. Inner breaks stay, a zero-width space stays, and an invalid byte is kept rather
    // than dropped.
    const Case cases[] = {
        {"  玉米 \n", "玉米"}, {" \t\r\n\v\f", ""}, {"", ""}, {"a b\nc", "a b\nc"},
        {"\u3000全角空格\u3000", "全角空格"}, {"\u00A0nbsp\u2028\u2029\u0085", "nbsp"}, {"\u2003em\u202F", "em"},
        {"\u200Bzero-width", "\u200Bzero-width"}, // not white space on the platform either
        {"x", "x"}, {" \xFF ", "\xFF"}, // a broken byte is kept, not swallowed
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::trim(c.text), c.expected) << c.text;
}
