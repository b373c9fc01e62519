/*
 * Checks formEncode on parameter values parsed from JSON: a null or empty object gives an empty
 * body, and keys come out sorted by byte value. Anything but unreserved characters is
 * percent-encoded as UTF-8, arrays repeat name[], and objects nest as name[key]. Null gives a bare
 * key, booleans give 1 and 0, and whole doubles lose their fraction.
 */
#include "kit/net/FormEncoding.h"

#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

TEST(FormEncoding, FollowsTheServiceFormRules)
{
    struct Case {
        const char* parameters; // JSON
        const char* body;
    };
    // "B" sorts before "a" because the order is by byte value. A null nested under an array still
    // writes its full bracket path with no '='. An empty array adds nothing, so it gives an empty
    // body.
    const Case cases[] = {
        {"null", ""},
        {"{}", ""},
        {R"({"rn":"20","pn":"0"})", "pn=0&rn=20"},
        {R"({"b":1,"B":2,"a":3})", "B=2&a=3&b=1"},
        {R"({"q":"玉米 病害"})", "q=%E7%8E%89%E7%B1%B3%20%E7%97%85%E5%AE%B3"},
        {R"({"v":":/?&=;+!@#$()',*"})", "v=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {R"({"v":"a-b_c.d~e%f"})", "v=a-b_c.d~e%25f"},
        {R"({"v":"[x]"})", "v=%5Bx%5D"},
        {R"({"a b.c":"1"})", "a%20b.c=1"},
        {R"({"pics":["k1","k2"]})", "pics[]=k1&pics[]=k2"},
        {R"({"pics":[]})", ""},
        {R"({"user":{"name":"x","age":3}})", "user[age]=3&user[name]=x"},
        {R"({"a":{"b":["x",{"c":null}]}})", "a[b][]=x&a[b][][c]"},
        {R"({"flag":null,"empty":""})", "empty=&flag"},
        {R"({"n":20,"f":1.5,"t":true,"z":false,"w":2.0,"lat":-12.25})", "f=1.5&lat=-12.25&n=20&t=1&w=2&z=0"},
    };
    // Each case parses its JSON, encodes it, and compares the whole body text.
    for (const auto& c : cases)
        EXPECT_EQ(kit::formEncode(kit::Value::parse(c.parameters)), c.body) << c.parameters;
}
