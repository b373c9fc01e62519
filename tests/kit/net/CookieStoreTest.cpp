/*
 * Exercises the shared cookie store through its three ways in: setCookie for cookies built by
 * hand, takeSetCookie for Set-Cookie header text taken from an answer's URL, and deleteCookie.
 * Each test then reads the store back through cookiesForHost, allCookies and the Cookie header the
 * store would build for a URL. There is a single shared store, so every test picks host names that
 * no other test uses, and cookies kept by earlier tests cannot reach its assertions. Tests on
 * expiry first set the main run loop's manual clock and then move it on, and the store's expiry
 * follows that clock.
 */
#include "kit/net/CookieStore.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result without checking it, so every address passed in must be one that
// parses.
kit::URL url(const char* text)
{
    return *kit::URL::parse(text);
}

// Domain and origin get the same text. The tests below find that a cookie whose domain has no
// leading dot goes only to that exact host. Fields not set here keep their defaults; the first
// test expects version "0".
kit::Cookie cookie(const char* name, const char* value, const char* domain, const char* path = "/")
{
    kit::Cookie c;
    c.name = name;
    c.value = value;
    c.domain = domain;
    c.origin = domain;
    c.path = path;
    return c;
}

// The value of the Cookie header the shared store would attach to a request for the address; an
// empty string means no cookie would go.
std::string sent(const char* address)
{
    return kit::CookieStore::shared().cookieHeaderFor(url(address));
}

} // namespace

TEST(CookieStore, ReplacesByNameDomainAndPath)
{
    auto& store = kit::CookieStore::shared();
    store.setCookie(cookie("token", "old", "replace.test"));
    store.setCookie(cookie("fr", "ios", "replace.test"));
    // The domain differs only in letter case, so this replaces the first token instead of adding a
    // fourth cookie.
    store.setCookie(cookie("token", "new", "REPLACE.test"));
    // Same name and domain but another path, so this is a separate cookie, which makes three in
    // all.
    store.setCookie(cookie("token", "other-path", "replace.test", "/user"));

    auto cookies = store.cookiesForHost("replace.test");
    ASSERT_EQ(cookies.size(), 3u);
    // The replaced token stays first in the host's list: replacing keeps its place.
    EXPECT_EQ(cookies[0].value, "new");
    EXPECT_EQ(cookies[0].version, "0");
    // This path is not under /user, so only the two root-path cookies go, in the order they were
    // created.
    EXPECT_EQ(sent("http://replace.test/question/latest2"), "token=new; fr=ios");
    // Under /user the longer path goes first, and the replaced token still comes ahead of fr.
    EXPECT_EQ(sent("http://replace.test/user/expertinfo"), "token=other-path; token=new; fr=ios");
}

TEST(CookieStore, DeletesOnlyTheCookieOfTheSameNameDomainAndPath)
{
    auto& store = kit::CookieStore::shared();
    store.setCookie(cookie("token", "root", "delete.test"));
    store.setCookie(cookie("token", "deeper", "delete.test", "/user"));
    store.setCookie(cookie("fr", "ios", "delete.test"));
    store.setCookie(cookie("token", "elsewhere", "other-delete.test"));
    int changes = 0;
    store.setChangeObserver([&] { ++changes; });

    // The domain matches regardless of letter case, but the path must match exactly, so the /user
    // token and the other host's token stay.
    store.deleteCookie("token", "DELETE.test", "/");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sent("http://delete.test/user/x"), "token=deeper; fr=ios");
    EXPECT_EQ(sent("http://other-delete.test/"), "token=elsewhere");

    store.deleteCookie("token", "delete.test", "/"); // gone already: nothing changes
    EXPECT_EQ(changes, 1);
    // The observer captures a local counter, and the shared store outlives this test, so it is
    // cleared before the counter goes away.
    store.setChangeObserver(nullptr);
}

TEST(CookieStore, NeverSendsOneHostsCookieToAnother)
{
    auto& store = kit::CookieStore::shared();
    store.setCookie(cookie("aid", "A1", "api.farm.test"));
    // None of these is the exact host: a parent, a child, names that merely begin or end with the
    // same text, and an address.
    for (const char* other : {"http://farm.test/", "http://www.api.farm.test/", "http://evilapi.farm.test/",
             "http://api.farm.test.evil/", "http://127.0.0.1/"})
        EXPECT_EQ(sent(other), "") << other;
    // A port does not change the host, so the cookie still goes.
    EXPECT_EQ(sent("http://api.farm.test:8642/entrance"), "aid=A1");
    // A lookup by host is exact: the parent host has nothing of its own.
    EXPECT_TRUE(store.cookiesForHost("farm.test").empty());
}

TEST(CookieStore, RefusesCookiesThatWouldBreakTheHeader)
{
    auto& store = kit::CookieStore::shared();
    // A CR LF in the value would start a new header line, and a semicolon would split off a second
    // cookie; both are refused.
    store.setCookie(cookie("token", "a\r\nX-Injected: 1", "unsafe.test"));
    store.setCookie(cookie("token", "a; admin=1", "unsafe.test"));
    // An '=' in the name and an empty name are refused too, so the host ends up with no cookie at
    // all.
    store.setCookie(cookie("to=ken", "a", "unsafe.test"));
    store.setCookie(cookie("", "a", "unsafe.test"));
    EXPECT_TRUE(store.cookiesForHost("unsafe.test").empty());
}

TEST(CookieStore, TakesSetCookieHeadersOfAnswers)
{
    auto& store = kit::CookieStore::shared();
    kit::URL from = url("http://api.example.test/user/submit/login");

    // No Domain attribute, so the cookie is bound to the answering host.
    store.takeSetCookie("sid=abc; Path=/; HttpOnly", from);
    // A Domain naming a parent of the answering host is taken and later reaches a sibling host.
    store.takeSetCookie("shared=1; Domain=example.test; Path=/", from);
    // A Domain that does not contain the answering host is dropped; nothing is kept for it.
    store.takeSetCookie("stolen=1; Domain=other.test", from);
    // Path=/user makes this cookie go only under /user, ahead of the root-path cookies.
    store.takeSetCookie("scoped=1; Path=/user", from);
    // Secure is taken here because the answer came over https; the cookie then goes only to https.
    store.takeSetCookie("secret=1; Secure; Path=/", url("https://api.example.test/user/submit/login"));
    // Text with no '=' makes no cookie: it never shows up in any header below.
    store.takeSetCookie("novalue", from);

    auto cookies = store.cookiesForHost("api.example.test");
    ASSERT_FALSE(cookies.empty());
    // The first kept cookie is the host-bound one, with both domain and origin set to the
    // answering host.
    EXPECT_EQ(cookies[0].domain, "api.example.test");
    EXPECT_EQ(cookies[0].origin, "api.example.test");
    EXPECT_EQ(sent("http://api.example.test/question/latest2"), "sid=abc; shared=1");
    EXPECT_EQ(sent("http://api.example.test/user/expertinfo"), "scoped=1; sid=abc; shared=1");
    EXPECT_EQ(sent("https://api.example.test/"), "sid=abc; shared=1; secret=1");
    EXPECT_EQ(sent("http://www.example.test/"), "shared=1");
    EXPECT_TRUE(store.cookiesForHost("other.test").empty());
    EXPECT_TRUE(cookies[0].httpOnly);
    // The next kept cookie carries no HttpOnly, so the flag is per cookie.
    EXPECT_FALSE(cookies[1].httpOnly);
}

TEST(CookieStore, AnExpiredSetCookieRemovesItsNamesake)
{
    auto& store = kit::CookieStore::shared();
    kit::URL from = url("http://expiry.test/entrance");
    store.takeSetCookie("a=1", from);
    store.takeSetCookie("b=1", from);
    store.takeSetCookie("c=1", from);
    // Max-Age=0 removes the cookie of the same name.
    store.takeSetCookie("a=; Max-Age=0", from);
    // An Expires in the past removes its namesake as well.
    store.takeSetCookie("b=; Expires=Thu, 01 Jan 1970 00:00:00 GMT", from);
    // Max-Age wins over the past Expires, so c is replaced by c=2 and kept.
    store.takeSetCookie("c=2; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=3600", from);
    EXPECT_EQ(sent("http://expiry.test/"), "c=2");
}

TEST(CookieStore, TellsItsObserverOfEveryChange)
{
    auto& store = kit::CookieStore::shared();
    kit::URL from = url("http://observed.test/");
    int changes = 0;
    store.setChangeObserver([&] { ++changes; });
    store.setCookie(cookie("a", "1", "observed.test"));
    store.takeSetCookie("b=1", from);
    store.takeSetCookie("a=; Max-Age=0", from);
    // A ';' in the name is refused, and a refusal does not notify.
    store.setCookie(cookie("bad;name", "1", "observed.test")); // refused: no change
    // An empty function stops notification, so the set on the next line is not counted.
    store.setChangeObserver({});
    store.setCookie(cookie("c", "1", "observed.test"));
    // Three changes: setting a, taking b, and the Max-Age=0 that removes a.
    EXPECT_EQ(changes, 3);
    std::vector<kit::Cookie> kept = store.allCookies();
    // allCookies holds other tests' cookies too, so only this host's cookies are compared.
    std::erase_if(kept, [](const kit::Cookie& c) { return c.domain != "observed.test"; });
    // The cookie taken from "b=1" compares equal to one built by the helper: path "/" comes from
    // the answer's root URL, and every other field has the same default.
    EXPECT_EQ(kept, (std::vector<kit::Cookie>{cookie("b", "1", "observed.test"), cookie("c", "1", "observed.test")}));
}

TEST(CookieStore, TakesADomainOnlyWhereItMayReach)
{
    // Each case sets one cookie from an answer of `from`; it must reach these and miss those.
    struct Case {
        const char* header;
        const char* from;
        std::vector<const char*> reaches;
        std::vector<const char*> missed;
    };
    // Cases share hosts but not cookie names, so an earlier case's cookie cannot appear in a later
    // case's expected header.
    const Case cases[] = {
        // A public suffix names every site under it: refused.
        {"tld=1; Domain=com", "http://api.tillora.com/entrance", {},
            {"http://evil.com/", "http://api.tillora.com/", "http://com/"}},
        {"dottld=1; Domain=.com", "http://api.tillora.com/", {}, {"http://evil.com/"}},
        {"uk=1; Domain=co.uk", "http://shop.farm.co.uk/", {}, {"http://evil.co.uk/", "http://shop.farm.co.uk/"}},
        {"private=1; Domain=github.io", "http://farm.github.io/", {}, {"http://evil.github.io/"}},
        // The site's own registrable domain is fine.
        {"site=1; Domain=tillora.com", "http://api.tillora.com/",
            {"http://api.tillora.com/", "http://tillora.com/", "http://www.tillora.com/"}, {"http://evil.com/"}},
        // A suffix that is the host itself keeps the cookie to that host.
        {"self=1; Domain=localhost", "http://localhost:8642/", {"http://localhost/"}, {"http://a.localhost/"}},
        // An address has no parent domain, and its cookies stay its own.
        {"ip=1; Domain=0.0.1", "http://10.0.0.1/", {}, {"http://10.0.0.1/", "http://20.0.0.1/"}},
        {"ipsame=1; Domain=10.0.0.2", "http://10.0.0.2/", {"http://10.0.0.2/"}, {"http://110.0.0.2/"}},
        {"ipv6=1; Domain=::1", "http://[fe80::1]/", {}, {"http://[fe80::1]/"}},
        {"hostonly=1", "http://10.0.0.3/", {"http://10.0.0.3/"}, {"http://110.0.0.3/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        kit::CookieStore::shared().takeSetCookie(c.header, url(c.from));
        const std::string header = c.header;
        // The cookie name is the header text up to its first '='. Every case sets the value 1, so
        // a host it reaches gets exactly "name=1".
        const std::string name = header.substr(0, header.find('='));
        for (const char* address : c.reaches)
            EXPECT_EQ(sent(address), name + "=1") << address;
        for (const char* address : c.missed)
            EXPECT_EQ(sent(address), "") << address;
    }
}

TEST(CookieStore, NeverKeepsADomainCookieForASuffixOrAnAddress)
{
    auto& store = kit::CookieStore::shared();
    // setCookie applies the same refusals as headers: a leading-dot domain that is a suffix, part
    // of an address, or just a dot is not kept, while a registrable domain is kept.
    store.setCookie(cookie("a", "1", ".com"));
    store.setCookie(cookie("b", "1", ".0.0.1"));
    store.setCookie(cookie("c", "1", "."));
    store.setCookie(cookie("d", "1", ".farm.com"));
    EXPECT_EQ(sent("http://evil.com/"), "");
    EXPECT_EQ(sent("http://10.0.0.1/"), "");
    // The leading dot makes this a domain cookie, so it reaches a subdomain.
    EXPECT_EQ(sent("http://www.farm.com/"), "d=1");
}

TEST(CookieStore, SendsLongerPathsFirstThenTheEarlierCreated)
{
    auto& store = kit::CookieStore::shared();
    kit::URL from = url("http://order.test/user/expert/info");
    // Creation order is late, deep, mid, later; the replacement on the last line keeps late's
    // original creation.
    store.takeSetCookie("late=1; Path=/", from);
    store.takeSetCookie("deep=1; Path=/user/expert", from);
    store.takeSetCookie("mid=1; Path=/user", from);
    store.takeSetCookie("later=1; Path=/", from);
    store.takeSetCookie("late=2; Path=/", from); // replaced: keeps its creation
    // Longest path first (deep, then mid), then root-path cookies by creation: late was created
    // before later, so it goes first even though it was replaced last.
    EXPECT_EQ(sent("http://order.test/user/expert/info"), "deep=1; mid=1; late=2; later=1");
}

TEST(CookieStore, KeepsTheRulesOfSecureCookiesExpiryPrefixesAndPaths)
{
    // Each case takes Set-Cookie headers from their answers at the same moment, moves the clock on,
    // then looks at what goes to each address. Every case has hosts of its own.
    struct Answer {
        const char* header;
        const char* from;
    };
    struct Sent {
        const char* to;
        const char* cookies;
    };
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        double later;
        std::vector<Sent> sent;
    };
    // These cases run on the main loop's manual clock, so expiry depends only on the advance each
    // case asks for.
    kit::RunLoop& loop = kit::RunLoop::main();
    const double start = 1'700'000'000; // Tue, 14 Nov 2023 22:13:20 GMT
    // Expiry is reached at the exact second. For example, m with Max-Age=60 has expired at start +
    // 60 while n with Max-Age=61 remains, and e expires one minute after start while f expires 61
    // seconds after. Max-Age wins in both orders: w lasts an hour despite an earlier Expires, and
    // x ends at 60 s despite a later one.
    const Case cases[] = {
        {"Secure comes only over https", {{"s=1; Secure", "http://secure.test/"}}, 0, {{"https://secure.test/", ""}}},
        {"a plain answer neither replaces nor removes a Secure cookie",
            {{"s=1; Secure", "https://secure2.test/"}, {"s=2", "http://secure2.test/"},
                {"s=3; Path=/user", "http://secure2.test/user/info"}, {"s=; Max-Age=0", "http://secure2.test/"}},
            0, {{"https://secure2.test/user/x", "s=1"}, {"http://secure2.test/", ""}}},
        {"https may replace it", {{"s=1; Secure", "https://secure3.test/"}, {"s=2", "https://secure3.test/"}}, 0,
            {{"http://secure3.test/", "s=2"}}},
        {"Max-Age lasts its seconds",
            {{"m=1; Max-Age=60", "http://age.test/"}, {"n=1; Max-Age=61", "http://age.test/"}}, 60,
            {{"http://age.test/", "n=1"}}},
        {"Expires is a date",
            {{"e=1; Expires=Tue, 14 Nov 2023 22:14:20 GMT", "http://date.test/"},
                {"f=1; Expires=Tue, 14 Nov 2023 22:14:21 GMT", "http://date.test/"}},
            60, {{"http://date.test/", "f=1"}}},
        {"Max-Age wins over Expires",
            {{"w=1; Expires=Tue, 14 Nov 2023 22:14:20 GMT; Max-Age=3600", "http://wins.test/"},
                {"x=1; Max-Age=60; Expires=Wed, 15 Nov 2023 22:13:20 GMT", "http://wins.test/"}},
            120, {{"http://wins.test/", "w=1"}}},
        {"__Secure- names need Secure",
            {{"__Secure-a=1", "https://prefix.test/"}, {"__secure-b=1", "https://prefix.test/"},
                {"__Secure-c=1; Secure", "https://prefix.test/"}},
            0, {{"https://prefix.test/", "__Secure-c=1"}}},
        {"__Host- names need Secure, no Domain and Path=/",
            {{"__Host-a=1; Secure; Path=/; Domain=host.test", "https://www.host.test/"},
                {"__Host-b=1; Secure", "https://www.host.test/"}, {"__Host-c=1; Path=/", "https://www.host.test/"},
                {"__Host-d=1; Secure; Path=/user", "https://www.host.test/user/x"},
                {"__HOST-e=1; Path=/", "https://www.host.test/"},
                {"__Host-f=1; Secure; Path=/", "https://www.host.test/user/x"}},
            0, {{"https://www.host.test/user/y", "__Host-f=1"}}},
        {"without a Path, the answer's folder",
            {{"d=1", "http://path.test/user/submit/login"}, {"r=1", "http://path.test/entrance"},
                {"b=1; Path=user", "http://path.test/user/info"}},
            0,
            {{"http://path.test/user/submit/x", "d=1; b=1; r=1"}, {"http://path.test/user/info", "b=1; r=1"},
                {"http://path.test/question/latest2", "r=1"}}},
        {"SameSite=None needs Secure",
            {{"n=1; SameSite=None", "https://none.test/"}, {"l=1; samesite=none", "http://none.test/"},
                {"s=1; SameSite=None; Secure", "https://none.test/"}, {"u=1; SameSite=Lax", "http://none.test/"}},
            0, {{"https://none.test/", "s=1; u=1"}, {"http://none.test/", "u=1"}}},
        {"a refused SameSite=None leaves its namesake",
            {{"k=1", "https://none2.test/"}, {"k=2; SameSite=None", "https://none2.test/"}}, 0,
            {{"https://none2.test/", "k=1"}}},
        {"the demo service's sign-in over plain http",
            {{"token=t1; Path=/; HttpOnly; SameSite=Lax", "http://demo.test/user/submit/login"}}, 0,
            {{"http://demo.test/question/latest2", "token=t1"}}},
    };
    // The clock is set back to start for every case, so each case's Max-Age and Expires count from
    // the same moment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loop.useManualClock(start);
        for (const Answer& answer : c.answers)
            kit::CookieStore::shared().takeSetCookie(answer.header, url(answer.from));
        // Moved on only after all of the case's answers are taken, so every cookie in a case is
        // created at start.
        loop.advance(c.later);
        for (const Sent& expected : c.sent)
            EXPECT_EQ(sent(expected.to), expected.cookies) << expected.to;
    }

    // What the web engine is handed keeps the same-site rule and the expiry.
    kit::CookieStore::shared().takeSetCookie("lax=1; SameSite=Lax; Max-Age=60", url("http://handed.test/"));
    // After the last case the clock is still at start, because that case asks for no advance.
    kit::CookieStore::shared().takeSetCookie("strict=1; SameSite=strict", url("http://handed.test/"));
    const auto handed = kit::CookieStore::shared().cookiesForHost("handed.test");
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].sameSite, kit::SameSite::Lax);
    // A Max-Age is kept as an absolute time: the clock's current seconds plus 60.
    EXPECT_EQ(handed[0].expires, loop.now() + 60);
    EXPECT_EQ(handed[1].sameSite, kit::SameSite::Strict);
    // No Max-Age and no Expires: the cookie is kept without an expiry.
    EXPECT_EQ(handed[1].expires, std::nullopt);
}

TEST(CookieStore, TakesAMaxAgeOnlyWhenItIsWholeSeconds)
{
    // Each value once alone and once after an Expires an hour on: a Max-Age that is not an optional
    // '-' and digits is left out, and the cookie keeps the expiry it has without it.
    struct Case {
        const char* maxAge;
        std::optional<double> lasts; // seconds; none: the Max-Age is ignored
    };
    // A " 2" is taken as 2 once its blanks are trimmed. A sign, a fraction or stray characters
    // make the Max-Age ignored. "-1" and "0" both give 0, meaning the cookie is removed.
    const Case cases[] = {
        {"2x", std::nullopt},
        {"", std::nullopt},
        {" 2", 2}, // blanks around a value are no part of it
        {"2.5", std::nullopt},
        {"+2", std::nullopt},
        {"-", std::nullopt},
        {"-1", 0},
        {"0", 0},
        {"60", 60},
    };
    kit::RunLoop& loop = kit::RunLoop::main();
    const double start = 1'700'000'000;
    // One fixed moment for every case, so an Expires an hour on is always start + 3600.
    loop.useManualClock(start);
    auto& store = kit::CookieStore::shared();
    const kit::URL from = url("http://maxage.test/");
    for (const Case& c : cases) {
        for (const bool withExpires : {false, true}) {
            // With Expires, the header puts it before the Max-Age, so an ignored Max-Age leaves
            // the Expires in force.
            const std::string header = std::string("m=1") +
                (withExpires ? "; Expires=Tue, 14 Nov 2023 23:13:20 GMT" : "") + "; Max-Age=" + c.maxAge;
            SCOPED_TRACE(header);
            store.takeSetCookie(header, from);
            const auto kept = store.cookiesForHost("maxage.test");
            // A zero lifetime removes the cookie at once, so nothing is kept and there is nothing
            // to delete before the next round.
            if (c.lasts == 0) {
                EXPECT_TRUE(kept.empty());
                continue;
            }
            ASSERT_EQ(kept.size(), 1u);
            // What an ignored Max-Age leaves: the Expires hour when there is one, else no expiry.
            const std::optional<double> otherwise = withExpires ? std::optional(start + 3600) : std::nullopt;
            // The cookie expires at start plus the seconds when the Max-Age is taken; with " 2"
            // that is start + 2, both with and without Expires.
            EXPECT_EQ(kept[0].expires, c.lasts ? std::optional(start + *c.lasts) : otherwise);
            // Deleted on the root path that the answer's URL gives, so each round starts with no m
            // cookie.
            store.deleteCookie("m", "maxage.test", "/");
        }
    }

    // More digits than a number holds: as long as can be, not an overflow.
    store.takeSetCookie("m=1; Max-Age=99999999999999999999999", from);
    // The huge Max-Age still keeps the cookie, with an expiry beyond start + 1e18 instead of a
    // wrapped or negative time.
    const auto kept = store.cookiesForHost("maxage.test");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_GT(kept[0].expires.value_or(0), start + 1e18);
}
