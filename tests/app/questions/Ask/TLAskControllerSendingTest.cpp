/*
 * Tests how the ask form sends a question while a user is signed in. Blank titles are refused.
 * Photos are uploaded to the bucket first and their keys sent with the create request. Failed
 * uploads and refused creates let the user retry. A form cancelled mid-send stays alive until its
 * request ends. Unsent questions are kept, restored or, when damaged, removed. HeldPhotoLibrary
 * replaces the device library so full pictures can be blocked until release, which lets a submit
 * happen while picked photos are still being fitted.
 */
#include "app/people/PeopleScreens.h"
#include "tests/app/questions/Ask/AskFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// The device's photo library, whose full pictures can be held back, as a slow read would.
class HeldPhotoLibrary : public kit::LocalPhotoLibrary {
public:
    // Makes later fullImage calls wait until release.
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Clears the flag under the lock and then wakes every waiting reader. The predicate wait also
    // returns at once if release came before the wait.
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    // Blocks the calling thread while held_ is set, then defers to the real library. The lock is
    // dropped before the read, so hold and release never wait on it.
    std::optional<kit::Image> fullImage(const kit::PhotoAsset& photo) override
    {
        {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !held_; });
        }
        return LocalPhotoLibrary::fullImage(photo);
    }

private:
    std::mutex mutex_;
    // Signalled by release; readers wait on it with mutex_.
    std::condition_variable released_;
    // Guarded by mutex_.
    bool held_ = false;
};

class AskSendingTest : public AskFixture {
protected:
    void SetUp() override
    {
        AskFixture::SetUp();
        // Each test starts signed in. The sign-in gate test signs out itself.
        signIn();
    }
};

} // namespace

TEST_F(AskSendingTest, BlankTitleIsRefusedAndNothingGoes)
{
    // Both an empty title and one of only spaces, a newline and an ideographic space (U+3000) are
    // refused.
    for (const char* title : {"", " \n\u3000 "}) {
        SCOPED_TRACE(title);
        auto form = open();
        typeTitle(*form, title);
        pressSubmit(*form);
        EXPECT_EQ(overlay().mark(), kit::StatusOverlay::Mark::Error);
        EXPECT_EQ(overlay().text(), "请填写提问内容");
        // After the refusal, focus returns to the title field and submit stays enabled.
        EXPECT_TRUE(form->titleField()->isFirstResponder());
        EXPECT_TRUE(form->submitButton()->isEnabled());
        base->dismissViewController(false);
        settle();
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AskSendingTest, TitleOnlyQuestionSendsEmptyTextsAndBareKeys)
{
    auto form = open();
    // Surrounding spaces and the newline are trimmed before sending.
    typeTitle(*form, "  叶子发黄怎么办 \n");
    pressSubmit(*form);
    waitFor([&] { return requestsTo(TLAskController::createPath) == 1; }, "the question sent");
    auto sent = service.lastRequest(TLAskController::createPath);
    EXPECT_EQ(sent->field("content"), "叶子发黄怎么办");
    // Seven parts in all, including the six listed: extra and crop with empty values, and
    // district, lat, lon and pics with no value.
    const auto parts = sentParts();
    for (const char* part : {"extra=", "crop=", "district", "lat", "lon", "pics"})
        EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end()) << part;
    EXPECT_EQ(parts.size(), 7u);
    EXPECT_EQ(uploads(), 0u) << "no photos, no upload";
}

TEST_F(AskSendingTest, SuccessKeepsSubmitOffUntilTheFormHasGone)
{
    auto form = open();
    typeTitle(*form, "番茄裂果");
    pressSubmit(*form);
    waitFor([&] { return overlay().mark() == kit::StatusOverlay::Mark::Success; }, "the success mark");
    EXPECT_EQ(overlay().text(), "提问成功");
    EXPECT_TRUE(form->hasSubmit());
    EXPECT_FALSE(form->submitButton()->isEnabled());
    // A second submit during the success period sends nothing more; the create count below stays
    // at 1.
    form->submit(); // however it is asked, within the 0.7 s
    // At 0.5 s the form is still shown; at 1.0 s, past the 0.7 s delay, it is gone.
    kit::testing::advance(0.5);
    EXPECT_TRUE(base->presentedViewController());
    kit::testing::advance(0.5);
    settle();
    EXPECT_FALSE(base->presentedViewController()) << "dismissed 0.7 s after success";
    EXPECT_EQ(requestsTo(TLAskController::createPath), 1u);

    // Checks that nothing else keeps the form alive once it is dismissed and released.
    std::weak_ptr<TLAskController> gone = form;
    form.reset();
    kit::testing::runUntilIdle();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(stored()) << "a sent question is no longer kept";
}

TEST_F(AskSendingTest, FailedCreateShowsWhyAndLetsTheUserRetry)
{
    // A non-zero errNo is a refusal, and its errmsg becomes the overlay text.
    service.answerJSON(TLAskController::createPath, R"({"errNo":1,"errmsg":"服务器忙"})");
    auto form = open();
    typeTitle(*form, "玉米叶斑");
    pressSubmit(*form);
    waitFor([&] { return form->submitButton()->isEnabled(); }, "the submit button back");
    EXPECT_EQ(overlay().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay().text(), "服务器忙");
    EXPECT_TRUE(base->presentedViewController());
    // The typed title survives the refusal, so the retry sends it again.
    EXPECT_EQ(form->titleField()->text(), "玉米叶斑");

    service.answerJSON(TLAskController::createPath, R"({"errNo":0})");
    pressSubmit(*form);
    waitFor([&] { return form->hasSubmit(); }, "the form's submit");
    EXPECT_EQ(requestsTo(TLAskController::createPath), 2u);
}

TEST_F(AskSendingTest, ThreePhotosGoToTheStoreThenAsTheirKeys)
{
    auto form = open(3);
    pick(*form, {1, 2, 3});
    ASSERT_EQ(form->imageContainerView()->images().size(), 3u);
    // Each photo in the row has a longer side of at most 960.
    for (const auto& image : form->imageContainerView()->images())
        EXPECT_LE(std::max(image->size().width, image->size().height), 960);
    typeTitle(*form, "三张照片");
    pressSubmit(*form);
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_TRUE(overlay().isVisible()) << "the spinner while uploading";
    waitFor([&] { return form->hasSubmit(); }, "the form's submit");

    // Every row image's key must exist as an object in the bucket.
    auto keys = rowKeys(*form);
    for (const auto& key : keys)
        EXPECT_TRUE(service.object(DDSettings::ossBucket(), key)) << key;
    auto pics = kit::Value::parse(*service.lastRequest(TLAskController::createPath)->field("pics"));
    auto sentKeys = pics.get<std::vector<std::string>>();
    // Keys arrive in completion order, so both lists are sorted and compared as sets.
    std::sort(keys.begin(), keys.end());
    std::sort(sentKeys.begin(), sentKeys.end());
    EXPECT_EQ(sentKeys, keys) << "every photo, in the order the uploads completed";
}

TEST_F(AskSendingTest, FailedUploadSaysHowManyAndCreatesNothing)
{
    auto form = open(3);
    pick(*form, {1, 2, 3});
    const auto keys = rowKeys(*form);
    // One photo's put returns 403, so the message counts one failed photo and no create request
    // goes out.
    service.setPutStatus(keys[1], 403);
    typeTitle(*form, "一张传不上去");
    pressSubmit(*form);
    waitFor([&] { return form->submitButton()->isEnabled(); }, "the submit button back");
    EXPECT_EQ(overlay().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay().text(), "1张图片上传失败，请重新提交");
    EXPECT_EQ(requestsTo(TLAskController::createPath), 0u);
    EXPECT_EQ(form->imageContainerView()->images().size(), 3u) << "the form stays as it was";
    // The failed attempt leaves pics unset in the model.
    EXPECT_FALSE(form->askContentModel()->pics);

    // The retry, with the put allowed, uploads and sends all three keys.
    service.setPutStatus(keys[1], 200);
    pressSubmit(*form);
    waitFor([&] { return form->hasSubmit(); }, "the form's submit");
    auto pics = kit::Value::parse(*service.lastRequest(TLAskController::createPath)->field("pics"));
    EXPECT_EQ(pics.size(), 3u);
}

TEST_F(AskSendingTest, OnlyThePhotosTheFormShowsAreSent)
{
    // An earlier attempt left keys behind; the user then removed every photo.
    auto form = open(1);
    pick(*form, {1});
    typeTitle(*form, "换了照片");
    // A stale key left in the model by an earlier attempt.
    form->askContentModel()->pics = R"(["0123456789abcdef0123456789abcdef"])";
    pick(*form, {1}); // unpicked: the row is empty again
    ASSERT_TRUE(form->imageContainerView()->images().empty());
    pressSubmit(*form);
    waitFor([&] { return form->hasSubmit(); }, "the form's submit");
    const auto parts = sentParts();
    // The bare "pics" part means nothing was sent for it, not even the stale key.
    EXPECT_NE(std::find(parts.begin(), parts.end(), "pics"), parts.end()) << "no photos, no keys";
}

TEST_F(AskSendingTest, UnwritableQuestionIsNotSent)
{
    auto form = open();
    typeTitle(*form, "标题");
    // An extra the form cannot write out: submit shows the error and keeps the button enabled.
    form->askContentModel()->extra = std::string("\xff\xfe");
    pressSubmit(*form);
    kit::testing::runUntilIdle();
    EXPECT_EQ(overlay().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay().text(), "提问内容有误，无法提交");
    EXPECT_TRUE(form->submitButton()->isEnabled());
    // A second passes, so any delayed send would show in the count.
    kit::testing::advance(1);
    EXPECT_EQ(requestsTo(TLAskController::createPath), 0u);
}

TEST_F(AskSendingTest, CancelledFormBehindTheSignInGateSendsNothing)
{
    registerPeopleScreens();
    // Signs out, so submit opens the sign-in screen instead of sending.
    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    auto form = open();
    typeTitle(*form, "没登录就提问");
    pressSubmit(*form);
    settle();
    ASSERT_TRUE(form->presentedViewController()) << "the sign-in screen";
    EXPECT_TRUE(form->submitButton()->isEnabled());
    form->dismissViewController(false); // sign-in closed without signing in
    settle();
    form->cancel();
    settle();
    EXPECT_FALSE(base->presentedViewController());
    std::weak_ptr<TLAskController> gone = form;
    form.reset();
    // Dropping the last reference frees the cancelled form, so the held sign-in action keeps no
    // strong hold on it.
    EXPECT_TRUE(gone.expired()) << "the held action lets go of a cancelled form";

    signIn();
    // Completing sign-in later does not send the cancelled question, but it stays stored.
    DDUserManager::sharedInstance().callLoginFinishBLock();
    settle();
    EXPECT_TRUE(service.requests().empty());
    ASSERT_TRUE(stored());
    EXPECT_EQ((*stored())["content"], "没登录就提问") << "the unsent question is kept";
}

TEST_F(AskSendingTest, CancelWhileSendingLetsTheQuestionGoToItsEnd)
{
    struct Case {
        const char* name;
        int photos;
        const char* answer; // the create request's
        bool signOutWhileOut;
        bool keptUnsent;
        const char* shown;
    };
    // The held request is either the photo's upload or the create request. A refusal keeps the
    // question stored, even if the user signs out while the request is out.
    const Case cases[] = {
        {"held in the upload", 1, R"({"errNo":0})", false, false, "提问成功"},
        {"held in the create request", 0, R"({"errNo":0})", false, false, "提问成功"},
        {"refused", 0, R"({"errNo":1,"errmsg":"服务器忙"})", false, true, "服务器忙"},
        {"refused after the user signed out", 0, R"({"errNo":1,"errmsg":"服务器忙"})", true, true, "服务器忙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::UserDefaults::standard().remove(TLAskController::storeKey);
        service.answerJSON(TLAskController::createPath, c.answer);
        const std::size_t createsBefore = requestsTo(TLAskController::createPath);
        auto form = open(c.photos);
        if (c.photos)
            pick(*form, {1});
        // A photo's upload goes to "/bucket/key"; without photos the create path is held instead.
        const std::string held =
            c.photos ? "/" + DDSettings::ossBucket() + "/" + rowKeys(*form).at(0) : TLAskController::createPath;
        const std::size_t heldBefore = requestsTo(held);
        service.hold(held);
        typeTitle(*form, "取消了还在发");
        pressSubmit(*form);
        waitFor([&] { return requestsTo(held) == heldBefore + 1; }, "the held request");
        form->submit(); // a second "提交" while it is out, however it is asked
        // Cancel closes the form at once, even with a request out.
        form->cancel();
        settle();
        EXPECT_FALSE(base->presentedViewController()) << "closed at once";
        std::weak_ptr<TLAskController> gone = form;
        // The test's reference is dropped while the request is out; the sending keeps the form
        // alive until it ends.
        form.reset();
        if (c.signOutWhileOut)
            DDUserManager::sharedInstance().logout();

        service.release(held);
        waitFor([&] { return overlay().isVisible() && overlay().text() == c.shown; }, "the answer's tip");
        settle();
        // Exactly one create request went out, despite the second submit and the cancel.
        EXPECT_EQ(requestsTo(TLAskController::createPath), createsBefore + 1);
        EXPECT_TRUE(gone.expired()) << "the sending has ended, and with it the form";
        EXPECT_EQ(stored().has_value(), c.keptUnsent);
        // Within 6 s the overlay's message is gone.
        kit::testing::advance(6);
        EXPECT_FALSE(overlay().isVisible());
    }
}

// A form cancelled while its photo still uploads lives on with its grid until the sending ends; a
// form opened meanwhile has picks of its own.
TEST_F(AskSendingTest, AFormOpenedWhileAnotherStillSendsKeepsItsOwnPicks)
{
    // Reads tile 1 of the form's own grid: it counts as marked when the cell is a DDImageCell with
    // its selection button selected.
    const auto tileMarked = [](TLAskController& form) {
        auto tile =
            std::dynamic_pointer_cast<DDImageCell>(form.assetView()->collectionView().cellForItemAtIndexPath({0, 1}));
        return tile && tile->selectionBtn()->isSelected();
    };
    auto sending = open(1);
    pick(*sending, {1});
    const std::string held = "/" + DDSettings::ossBucket() + "/" + rowKeys(*sending).at(0);
    const std::size_t heldBefore = requestsTo(held);
    service.hold(held);
    typeTitle(*sending, "取消了还在上传");
    pressSubmit(*sending);
    waitFor([&] { return requestsTo(held) == heldBefore + 1; }, "the held request");
    // The cancelled form lives on until its held upload is released.
    sending->cancel();
    settle();
    std::weak_ptr<TLAskController> gone = sending;
    sending.reset();

    auto form = open();
    // The sending form's pick of tile 1 does not show in the new form's grid.
    EXPECT_FALSE(tileMarked(*form)) << "a new form's grid starts clean";
    pick(*form, {1});
    ASSERT_EQ(form->imageContainerView()->imageViewArr().size(), 1u);

    service.release(held);
    waitFor([&] { return gone.expired(); }, "the form gone");
    settle();
    EXPECT_TRUE(tileMarked(*form)) << "the ended form's grid cleared only its own marks";
    pick(*form, {1});
    // Tapping the marked tile unpicks it, so the same photo is never in the row twice.
    EXPECT_TRUE(form->imageContainerView()->imageViewArr().empty()) << "a second tap unpicks: never one photo twice";
    EXPECT_EQ(form->assetView()->currentSelectedCount(), 0);
}

TEST_F(AskSendingTest, UnsentQuestionIsRestoredIntoTheFields)
{
    // The new form does not locate, so the old position restored from the store is what is sent.
    writeDeviceJson({{"location", {{"enabled", true}, {"authorization", "notDetermined"}}}});
    auto first = open();
    typeTitle(*first, "旧问题");
    first->contentTextView()->becomeFirstResponder();
    kit::testing::typeText("详细");
    // Fills the model directly, then cancel stores the unsent question.
    first->askContentModel()->lat = "34.75";
    first->askContentModel()->lon = "113.62";
    first->askContentModel()->district = "河南省 金水区";
    first->askContentModel()->pics = R"(["0123456789abcdef0123456789abcdef"])";
    first->cancel();
    settle();
    first.reset();
    // Runs until idle after the release, so the store is written before it is checked.
    kit::testing::runUntilIdle();
    ASSERT_TRUE(stored());

    auto form = open();
    EXPECT_EQ(form->titleField()->text(), "旧问题");
    EXPECT_EQ(form->contentTextView()->text(), "详细");
    // The crop field was never typed into, so it comes back empty.
    EXPECT_EQ(form->cropField()->text(), "");
    EXPECT_EQ(form->locationLabel()->currentTitle(), TLAskController::locationTitle) << "the line is not restored";
    pressSubmit(*form);
    waitFor([&] { return form->hasSubmit(); }, "the form's submit");
    auto sent = service.lastRequest(TLAskController::createPath);
    EXPECT_EQ(sent->field("content"), "旧问题");
    EXPECT_EQ(sent->field("lat"), "34.75") << "the old position goes with it";
    EXPECT_EQ(sent->field("district"), "河南省 金水区");
    const auto parts = sentParts();
    // Only the bare "pics" part is sent; the stored key is not restored.
    EXPECT_NE(std::find(parts.begin(), parts.end(), "pics"), parts.end()) << "not the old keys";
}

TEST_F(AskSendingTest, DamagedStoredQuestionIsRemoved)
{
    // A string, an array and a number: none is a stored question, so each is removed and the form
    // opens empty.
    for (const kit::Value& damaged : {kit::Value("not a question"), kit::Value::array({1, 2}), kit::Value(42)}) {
        SCOPED_TRACE(damaged.dump());
        kit::UserDefaults::standard().set(TLAskController::storeKey, damaged);
        auto form = open();
        EXPECT_EQ(form->titleField()->text(), "");
        EXPECT_FALSE(form->askContentModel()->content.value_or("").size());
        EXPECT_FALSE(stored());
        base->dismissViewController(false);
        settle();
        std::weak_ptr<TLAskController> gone = form;
        form.reset();
        // The previous form must be gone before the next case writes its damaged value.
        ASSERT_TRUE(gone.expired()) << "its store of the unsent question is done before the next case";
    }
}

TEST_F(AskSendingTest, PhotosStillBeingFittedGoWithTheQuestion)
{
    struct Case {
        const char* name;
        std::vector<int> fitted; // picked and in the row before the hold
        std::vector<int> held; // picked while their pictures are held
        std::size_t sent;
    };
    // fitted photos are in the row before the hold. held photos are picked while their full
    // pictures are blocked, and sent counts every photo that must go out.
    const Case cases[] = {
        {"the only photo", {}, {1}, 1},
        {"the last of three", {1, 2}, {3}, 3},
        {"two at once", {}, {2, 1}, 2},
    };
    auto library = std::make_shared<HeldPhotoLibrary>();
    // Every full-picture read in these cases goes through the holdable library; the library is
    // reset to nullptr at the end.
    kit::PhotoLibrary::setCurrent(library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t putsBefore = uploads(), createsBefore = requestsTo(TLAskController::createPath);
        auto form = open(3);
        pick(*form, c.fitted);
        typeTitle(*form, "刚选的照片");
        // From here on, full-picture reads block until release.
        library->hold();
        auto grid = form->assetView();
        for (int item : c.held)
            grid->didSelectItemAtIndexPath(grid->collectionView(), {0, item});
        pressSubmit(*form);
        settle(); // the main loop goes on while the pictures are held
        // Submit waits for the photos still being fitted, with the spinner up and nothing uploaded
        // or created.
        EXPECT_FALSE(form->submitButton()->isEnabled());
        EXPECT_TRUE(overlay().isVisible()) << "the spinner at once";
        EXPECT_EQ(requestsTo(TLAskController::createPath), createsBefore) << "not sent without them";
        EXPECT_EQ(uploads(), putsBefore);

        library->release();
        waitFor([&] { return form->hasSubmit(); }, "the form's submit");
        // A missing or empty pics field counts as zero photos.
        const auto pics = service.lastRequest(TLAskController::createPath)->field("pics").value_or("");
        EXPECT_EQ(pics.empty() ? 0u : kit::Value::parse(pics).size(), c.sent) << "every photo picked";
        EXPECT_EQ(uploads(), putsBefore + c.sent);
        EXPECT_EQ(form->imageContainerView()->images().size(), c.sent);
        // Moves the clock past the success delay before the form is released.
        kit::testing::advance(1);
        settle();
        form.reset(); // its grid goes, and with it every mark
        settle();
    }
    kit::PhotoLibrary::setCurrent(nullptr);
}
