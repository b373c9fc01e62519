/*
 * Drives the promotion-code screen against a fake service. Each test may first feed a start-up
 * answer through the user manager, then pushes the screen onto a navigation stack. It types a
 * code, taps the use button, answers the confirmation and checks the status overlay and the
 * requests made to kPath. The fixture sets the web base URL and a success answer for kPath before
 * the screen fixture starts, so a confirmed code succeeds unless a test answers otherwise. Other
 * tests cover the note's layout, the activity card and its pop-up, the shop bar button and closing
 * the keyboard.
 */
#include "app/discovery/Promotion/DDPromotionController.h"

#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDShopController.h"
#include "app/discovery/Promotion/DDActivityCardAlertView.h"
#include "app/discovery/Promotion/DDActivityHeaderView.h"
#include "kit/graphics/Image.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>

namespace promotions {

using Mark = kit::StatusOverlay::Mark;

// Taken from the controller itself, so the fake answers and request counts follow whatever path
// the controller sends codes to.
constexpr const char* kPath = DDPromotionController::kVcodePath;
// A start-up answer with token tk-9 and an event whose picThumbs list is empty. Tests rely on the
// empty list to see the placeholder picture, and splice a thumbnail URL or a longer title into
// this text.
constexpr const char* kEntrance =
    R"({"errNo":0,"token":"tk-9","userinfo":null,"event":{"id":"7001","title":"春耕备耕专家直播",)"
    R"("description":"十位农技专家在线答疑","url":"http://web.example/h5/7001","picThumbs":[]}})";

class PromotionTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // Set before the fixture and the screen exist, because the shop test expects the market
        // URL to be built on this base.
        setenv("TILLORA_WEB_BASE_URL", "http://web.example", 1);
        // The default kPath answer is errNo 0, so any confirmed code gets the success tip unless a
        // test replaces the answer.
        service.answerJSON(kPath, R"({"errNo":0})");
        ScreenFixture::SetUp();
        // The stack's root is a blank controller, and open() pushes the screen on top of it.
        show(stack);
    }

    // The start-up answer, taken in by the user manager.
    void startUp(const std::string& body)
    {
        service.answerJSON("/entrance", body);
        auto& users = DDUserManager::sharedInstance();
        // Snapshot of the current answer. The wait ends only when appinfo() differs from it, and
        // the idle run lets work queued by the load finish before the test goes on.
        const auto before = users.appinfo();
        users.loadAppInfo();
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return users.appinfo() != before; }, tillora::test::kExchangeGuardSeconds));
        kit::testing::runUntilIdle();
    }

    void open()
    {
        // Pushed without animation and settled, so layout and appearance have run before any frame
        // or label is checked.
        stack->pushViewController(screen, false);
        settle();
    }

    void apply(const std::string& typed)
    {
        // Sets the field's text directly and taps use; the caller decides how to answer the
        // confirmation this raises.
        screen->promoCodeField()->setText(typed);
        kit::testing::tap(*screen->useBtn());
    }

    static std::shared_ptr<kit::View> confirmation(const std::string& message) { return findOnScreen(message); }
    // Any earlier tip goes first, so the next one seen is the answer's.
    static void answerConfirmation(const char* button)
    {
        kit::StatusOverlay::shared().dismiss();
        kit::testing::tap(*findOnScreen(button));
    }

    void waitForAnswers(std::size_t count)
    {
        // Needs both conditions because answered() counts all answers since the start of the test.
        // Callers pass the running total, such as 1 and then 2, and the visible overlay shows that
        // the answer's tip is up.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered(kPath) >= count && kit::StatusOverlay::shared().isVisible(); },
            tillora::test::kExchangeGuardSeconds));
    }

    static void expectTip(Mark mark, const std::string& text)
    {
        EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), mark);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), text);
    }

    // Both are made fresh for each test; some tests replace or reset screen to make a new
    // controller or to let it go.
    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDPromotionController> screen = std::make_shared<DDPromotionController>();
};

TEST_F(PromotionTest, BlankCodesAreRefusedAndACodeIsSentAsTyped)
{
    startUp(kEntrance);
    open();
    EXPECT_NE(findOnScreen("优惠活动"), nullptr);
    EXPECT_EQ(screen->promoCodeField()->placeholder(), "输入优惠码");
    // Three kinds of blank: empty, spaces only, and spaces with newline and tab. Each must give
    // the info tip and no confirmation.
    for (const char* blank : {"", "   ", " \n\t"}) {
        SCOPED_TRACE(std::string("[") + blank + "]");
        apply(blank);
        expectTip(Mark::Info, "请输入正确的优惠码");
        EXPECT_EQ(confirmation("提示"), nullptr);
        settle();
    }
    // Not one blank reached the service.
    EXPECT_EQ(service.answered(kPath), 0u);

    // Leading spaces and a trailing newline: the confirmation quotes the code trimmed to ab12, but
    // the request carries it untouched.
    apply("  ab12 \n");
    ASSERT_NE(confirmation("确定要提交邀请\"ab12\"吗?"), nullptr);
    answerConfirmation("确定");
    waitForAnswers(1);
    auto sent = service.lastRequest(kPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("code"), "  ab12 \n") << "as typed, though the confirmation shows it trimmed";
    EXPECT_EQ(sent->field("token"), "tk-9");
    expectTip(Mark::Success, "提交成功");
    // A successful send leaves the typed text in the field.
    EXPECT_EQ(screen->promoCodeField()->text(), "  ab12 \n");
}

TEST_F(PromotionTest, AnEmptyNoteSitsAboveTheField)
{
    // No start-up answer is needed for layout.
    open();
    auto note = screen->noteLabel();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "");
    EXPECT_EQ(note->numberOfLines(), 2);
    // The note is inset 17 from the left and 35 from the right. With a 375-wide superview, for
    // example, it spans x 17 to 340, and the field starts exactly at the note's bottom edge.
    EXPECT_DOUBLE_EQ(note->frame().minX(), 17);
    EXPECT_DOUBLE_EQ(note->frame().minY(), 15);
    EXPECT_DOUBLE_EQ(note->frame().maxX(), note->superview()->bounds().width() - 35);
    EXPECT_DOUBLE_EQ(screen->promoCodeField()->frame().minY(), note->frame().maxY());
}

TEST_F(PromotionTest, CancelSendsNothingAndTheNextApplyAsksAgain)
{
    startUp(kEntrance);
    open();
    apply("ab12");
    // Cancel closes the confirmation and sends nothing.
    answerConfirmation("取消");
    settle();
    EXPECT_EQ(confirmation("确定要提交邀请\"ab12\"吗?"), nullptr);
    EXPECT_EQ(service.answered(kPath), 0u);

    // A new code after a cancel brings a new confirmation that quotes it.
    apply("cd34");
    EXPECT_NE(confirmation("确定要提交邀请\"cd34\"吗?"), nullptr);
}

TEST_F(PromotionTest, OneCodeAtATimeWhateverTheTaps)
{
    startUp(kEntrance);
    open();
    // The kPath answer is held back, so the request stays out until release().
    service.hold(kPath);
    apply("ab12");
    // A second tap while the first confirmation is still up.
    kit::testing::tap(*screen->useBtn());
    answerConfirmation("确定");
    settle();
    EXPECT_EQ(confirmation("提示"), nullptr) << "the second tap asked no second confirmation";

    // Waits until the request has been made while its answer is still held. From here on the code
    // is on its way.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.lastRequest(kPath).has_value(); }, tillora::test::kExchangeGuardSeconds));
    kit::testing::tap(*screen->useBtn());
    EXPECT_EQ(confirmation("提示"), nullptr) << "a code on its way: nothing more is asked";

    service.release(kPath);
    waitForAnswers(1);
    expectTip(Mark::Success, "提交成功");
    settle();
    // Only after the answer may a tap raise a confirmation again, and still just one request was
    // answered.
    apply("ab12");
    EXPECT_NE(confirmation("提示"), nullptr) << "answered: the next code may go";
    EXPECT_EQ(service.answered(kPath), 1u);
}

TEST_F(PromotionTest, ApplyIsOffWhileACodeIsOnItsWayWhateverItsAnswer)
{
    struct Case {
        const char* answer;
        Mark mark;
        const char* tip;
    };
    // A success and a refusal. The refusal's tip is its errmsg with the Info mark.
    const Case cases[] = {
        {R"({"errNo":0})", Mark::Success, "提交成功"},
        {R"({"errNo":100801,"errmsg":"优惠码不存在"})", Mark::Info, "优惠码不存在"},
    };
    startUp(kEntrance);
    open();
    // Running total of answers across cases, because the service's count does not reset between
    // them.
    std::size_t answered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // The answer is set before hold(), so the held request gets it when released.
        service.answerJSON(kPath, c.answer);
        service.hold(kPath);
        apply("ab12");
        answerConfirmation("确定");
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.requests(kPath).size() > answered; }, tillora::test::kExchangeGuardSeconds));
        settle();
        EXPECT_FALSE(screen->useBtn()->isEnabled()) << "no second code can be pressed in meanwhile";

        service.release(kPath);
        waitForAnswers(++answered);
        expectTip(c.mark, c.tip);
        // The button comes back on after either kind of answer.
        EXPECT_TRUE(screen->useBtn()->isEnabled());
        settle();
    }
}

TEST_F(PromotionTest, ACodeOnItsWayIsAnsweredAfterTheScreenIsGone)
{
    startUp(kEntrance);
    open();
    service.hold(kPath);
    apply("ab12");
    answerConfirmation("确定");
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.lastRequest(kPath).has_value(); }, tillora::test::kExchangeGuardSeconds));

    // A weak pointer proves the controller is really destroyed once the stack and the fixture let
    // it go.
    std::weak_ptr<DDPromotionController> gone = screen;
    stack->popViewController(false);
    screen.reset();
    settle();
    ASSERT_TRUE(gone.expired());

    service.release(kPath);
    waitForAnswers(1);
    // The tip still appears with no screen alive, so completing the request does not need the
    // controller.
    expectTip(Mark::Success, "提交成功");
}

TEST_F(PromotionTest, AFailureIsAnInformationTipAndTheCodeCanBeSentAgain)
{
    startUp(kEntrance);
    open();
    service.answerJSON(kPath, R"({"errNo":100801,"errmsg":"优惠码不存在"})");
    apply("ab12");
    answerConfirmation("确定");
    waitForAnswers(1);
    expectTip(Mark::Info, "优惠码不存在");
    // A refusal leaves the code in the field.
    EXPECT_EQ(screen->promoCodeField()->text(), "ab12");
    settle();

    service.answerJSON(kPath, R"({"errNo":0})");
    // Taps use directly and sends the code still in the field; waitForAnswers(2) because the count
    // includes the earlier refusal.
    kit::testing::tap(*screen->useBtn());
    answerConfirmation("确定");
    waitForAnswers(2);
    expectTip(Mark::Success, "提交成功");
}

TEST_F(PromotionTest, WithoutAStartUpAnswerOrItsTokenNothingIsSentAndTheTipSaysSo)
{
    open();
    const std::string noToken = R"({"errNo":0,"token":"","userinfo":null})";
    // First no start-up answer at all, then one with an empty token. Both must refuse locally.
    const std::function<void()> steps[] = {[] {}, [&] { startUp(noToken); }};
    for (const auto& before : steps) {
        before();
        apply("ab12");
        answerConfirmation("确定");
        // The tip is checked without waiting for an answer: it comes straight from the controller,
        // and no request is made.
        expectTip(Mark::Info, "暂时无法提交优惠码, 请稍后再试");
        settle();
    }
    EXPECT_EQ(service.answered(kPath), 0u);

    startUp(kEntrance);
    apply("ab12");
    answerConfirmation("确定");
    waitForAnswers(1);
    // Once a real token is present, the same code goes out with it.
    EXPECT_EQ(service.lastRequest(kPath)->field("token"), "tk-9");
}

// The start-up answer is replaced without being announced: a screen shows the activity of the
// answer present when it loaded, and a later answer only on a screen made after it.
TEST_F(PromotionTest, TheActivitySectionShowsTheAnswerPresentWhenTheScreenLoaded)
{
    open();
    EXPECT_TRUE(screen->activityView()->isHidden()) << "no start-up answer yet";
    startUp(kEntrance);
    EXPECT_TRUE(screen->activityView()->isHidden()) << "the later answer is not announced";

    // Popping to the root and building a new controller makes it read whatever start-up answer is
    // current when it loads.
    auto reopen = [&] {
        stack->popToRootViewController(false);
        screen = std::make_shared<DDPromotionController>();
        open();
    };
    reopen();
    ASSERT_FALSE(screen->activityView()->isHidden());
    EXPECT_NE(findOnScreen("当前活动"), nullptr);
    auto card = screen->activityCard();
    EXPECT_EQ(card->titleLabel()->text(), "春耕备耕专家直播");
    // An empty picThumbs list leaves the placeholder image in the card.
    EXPECT_EQ(card->pictureView()->image(), UIImage::dd_placeHolderImg()) << "no thumbnail: the placeholder";

    // An answer whose event is null.
    startUp(R"({"errNo":0,"token":"tk-9","userinfo":null,"event":null})");
    EXPECT_FALSE(screen->activityView()->isHidden()) << "keeps the activity it was shown";
    reopen();
    EXPECT_TRUE(screen->activityView()->isHidden()) << "an answer without an activity";

    // A 20 by 20 picture filled with one colour, served as PNG at /thumb.png.
    kit::Image picture(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, {200, 40, 40, 255});
    const auto png = picture.encodePNG();
    service.answer("/thumb.png", tillora::test::answer(std::string(png.begin(), png.end()), 200, "image/png"));
    // Replaces the 14-character "picThumbs":[] in the start-up text with a list holding the
    // thumbnail's URL on the fake service.
    startUp(std::string(kEntrance).replace(std::string(kEntrance).find("\"picThumbs\":[]"), 14,
        "\"picThumbs\":[\"" + service.baseURL() + "/thumb.png\"]"));
    reopen();
    card = screen->activityCard();
    // The picture loads after the card is shown, so the test waits until it is no longer the
    // placeholder.
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return card->pictureView()->image() != UIImage::dd_placeHolderImg(); },
            tillora::test::kExchangeGuardSeconds));
    // The centre pixel (10, 10) matches the fill colour, which shows the served picture is the one
    // displayed.
    EXPECT_EQ(card->pictureView()->image()->pixel(10, 10), (kit::Pixel{200, 40, 40, 255}));
}

TEST_F(PromotionTest, ALongActivityTitleWrapsWithinTheCardOverThePicture)
{
    std::string entrance = kEntrance;
    // Replaces the short title with a much longer one so it must wrap.
    entrance.replace(entrance.find("春耕备耕专家直播"), std::string("春耕备耕专家直播").size(),
        "春耕备耕专家直播：十位农技专家在线答疑，教你科学备耕，还有有机肥大礼包等你来拿");
    startUp(entrance);
    open();
    auto card = screen->activityCard();
    const kit::Rect title = card->titleLabel()->frame();
    const kit::Rect picture = card->pictureView()->frame();
    EXPECT_GT(title.maxX(), picture.minX()) << "the title runs over the picture";
    // The title's right edge stops 5 short of the picture's right edge, so it runs over the
    // picture but not past it.
    EXPECT_DOUBLE_EQ(title.maxX(), picture.maxX() - 5);
    EXPECT_LE(title.maxY(), card->control()->bounds().height());
    const double oneLine = card->titleLabel()->font().lineHeight();
    // Measured against a 1000-high bound, so the height is unclipped. More than 1.5 line heights
    // means the title takes at least two lines.
    EXPECT_GT(card->titleLabel()->sizeThatFits({title.width(), 1000}).height, 1.5 * oneLine) << "it wraps";
}

TEST_F(PromotionTest, TheCardOpensThePopUpWhoseLinkOpensTheActivityPage)
{
    startUp(kEntrance);
    open();
    kit::testing::tap(*screen->activityCard()->control());
    auto alert = screen->activityAlert();
    ASSERT_TRUE(alert);
    // The pop-up is given the screen's view to show in and the very event held by the current
    // start-up answer.
    EXPECT_EQ(alert->showToView(), screen->view());
    EXPECT_EQ(alert->event(), DDUserManager::sharedInstance().appinfo()->event);
    settle();
    EXPECT_EQ(alert->superview(), screen->view().get());
    EXPECT_NE(findOnScreen("十位农技专家在线答疑"), nullptr);

    // Tapping the pop-up's link pushes the activity page with that event and the event's url.
    kit::testing::tap(*findOnScreen("点击这里, 闪电直达"));
    settle();
    auto* page = dynamic_cast<DDActivityWebViewController*>(stack->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->activityModel(), alert->event());
    EXPECT_EQ(page->url(), "http://web.example/h5/7001");
    EXPECT_EQ(alert->superview(), nullptr) << "the pop-up fell away";

    stack->popViewController(false);
    settle();
    kit::testing::tap(*screen->activityCard()->control());
    // Each tap on the card builds a fresh alert object instead of reusing the one shown before.
    EXPECT_NE(screen->activityAlert(), alert) << "each tap makes a new card";
}

TEST_F(PromotionTest, TheShopOpensFromTheBar)
{
    open();
    // The bar item's title text is enough to find the button.
    kit::testing::tap(*findOnScreen("商城"));
    settle();
    auto* shop = dynamic_cast<DDShopController*>(stack->topViewController());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->url(), "http://web.example/market");
    EXPECT_EQ(shop->titleStr(), "商城");
}

TEST_F(PromotionTest, ATapOnTheScreenClosesTheKeyboardAndTheTappedButtonStillWorks)
{
    startUp(kEntrance);
    open();
    auto field = screen->promoCodeField();
    kit::testing::tap(*field);
    kit::testing::typeText("ab12");
    ASSERT_TRUE(field->isFirstResponder());

    // Tapping a plain label ends editing.
    kit::testing::tap(*findOnScreen("当前活动"));
    EXPECT_FALSE(field->isFirstResponder());

    // Editing is started again, so the use button's tap both closes the keyboard and raises the
    // confirmation.
    field->becomeFirstResponder();
    kit::testing::tap(*screen->useBtn());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_NE(confirmation("确定要提交邀请\"ab12\"吗?"), nullptr);
}

} // namespace promotions
