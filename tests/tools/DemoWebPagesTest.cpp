// The demo service's web pages: each page the app opens is there, speaks through the bridge, and an
// unknown page is missing rather than answered by something else.
#include "tests/tools/DemoServiceFixture.h"

namespace demowebpages {

class DemoWebPagesTest : public DemoServiceTest {};

TEST_F(DemoWebPagesTest, EachPageIsServedWithItsBridgeMessages)
{
    struct Case {
        const char* path;
        const char* title;
        const char* message;
    } cases[] = {
        {"/h5/user/terms?fr=ios", "<title>用户协议</title>", "send({page: 'terms'"},
        {"/market", "<title>商城</title>", "tillora.postMessage('tillor://closeWebView')"},
        {"/h5/activity?id=7001", "<title>春耕备耕专家直播</title>", "send('tillor://share?t='"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto page = fetch(service.baseURL() + c.path);
        ASSERT_TRUE(page);
        EXPECT_NE(page->find(c.title), std::string::npos);
        EXPECT_NE(page->find(c.message), std::string::npos);
    }
    EXPECT_NE(fetch(service.baseURL() + "/h5/activity?id=7001")->find(service.baseURL() + "/h5/activity?id=7001"),
        std::string::npos)
        << "the page shares its own address";
    EXPECT_FALSE(fetch(service.baseURL() + "/h5/activity?id=9999"));
    EXPECT_FALSE(fetch(service.baseURL() + "/h5/nosuchpage"));
}

} // namespace demowebpages
