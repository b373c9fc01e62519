#include "app/people/Share/TLShareView.h"

#include "app/resources/DDImages.h"
#include "tests/app/Library/Base/ScreenFixture.h"

namespace {

class ShareSheetTest : public ScreenFixture {};

TEST_F(ShareSheetTest, KeepsWhatIsSharedWithEitherImageForm)
{
    auto icon = DDImages::imageNamed("appIcon");
    ASSERT_TRUE(icon);
    const TLShareView::ShareImage images[] = {icon, std::string("http://pics.example/t1.jpg")};
    for (const auto& image : images) {
        auto sheet = TLShareView::initWithShareContent("叶子发黄", "玉米怎么了", "http://web/q?id=7", image);
        EXPECT_EQ(sheet->content(), "叶子发黄");
        EXPECT_EQ(sheet->title(), "玉米怎么了");
        EXPECT_EQ(sheet->url(), "http://web/q?id=7");
        EXPECT_EQ(sheet->image(), image);
    }
}

TEST_F(ShareSheetTest, ShowsOverTheWindowAndClosesOnATouchOutside)
{
    auto screen = std::make_shared<kit::ViewController>();
    show(screen);
    auto sheet = TLShareView::initWithShareContent("", "", "", std::string());
    sheet->showInView(*screen->view());
    settle();
    EXPECT_EQ(sheet->superview(), window.get());
    EXPECT_EQ(sheet->frame(), window->bounds());
    kit::testing::tap(*sheet->bgView());
    settle();
    EXPECT_EQ(sheet->superview(), nullptr);
}

} // namespace
