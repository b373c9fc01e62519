/*
 * Checks the profile editor's table against the fake service: what each row shows for a signed-in
 * user, layout on several screen widths, and how edits are saved. The edits covered are name,
 * signature, introduction and sex. Each test signs in through the fixture, opens the editor and
 * taps a row by its section and row constants. It then reads labels, or submits the pushed input
 * or sex choice and waits for the update request. Saves are sent one at a time in the order they
 * were asked for. The labels, the current user record and the announcement count change only after
 * a successful answer.
 */
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/people/Profile/DDSexSelectController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/Screen.h"
#include "tests/app/people/Profile/EditorFixture.h"

#include <algorithm>

namespace profileeditor {

using Form = std::vector<std::pair<std::string, std::string>>;
using Editor = DDMineEditInfoController;

// Sorts form pairs so requests compare equal whatever order their fields were written in.
Form sorted(Form form)
{
    std::sort(form.begin(), form.end());
    return form;
}

class ProfileEditorTest : public EditorFixture {};

TEST_F(ProfileEditorTest, ShowsTheUserWithTheFallbacksForEmptyFields)
{
    struct Case {
        const char* name;
        kit::Value fields;
        std::vector<std::string> texts; // phone, sex, place, signature, occupation, introduction
    };
    // Texts follow the order of the labels array below. Empty fields fall back to 暂未绑定, 还未设置,
    // 这个人很懒，什么都没留下... and 未填写. Sex 2 shows 女 and sex 1 shows 男.
    const Case cases[] = {
        {"empty fields", {{"sex", 2}},
            {"暂未绑定", "女", "还未设置", "这个人很懒，什么都没留下...", "还未设置", "未填写"}},
        {"filled fields",
            {{"phone", "13800000000"}, {"sex", 1}, {"haunt", "河南省 郑州市"}, {"express", "种好地"},
                {"character", "农技员"}, {"intro", "二十年种植经验"}},
            {"13800000000", "男", "河南省 郑州市", "种好地", "农技员", "二十年种植经验"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.fields);
        open();
        EXPECT_EQ(editor->nickNameLabel()->text(), "老王");
        const std::shared_ptr<kit::Label> labels[] = {editor->phoneLabel(), editor->sexLabel(), editor->locationLabel(),
            editor->signLabel(), editor->careerLabel(), editor->infoLabel()};
        // The index is streamed so a failure names which label differed.
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(labels[i]->text(), c.texts[i]) << i;
        EXPECT_EQ(editor->avatarView()->cornerRadius(), 37.5);
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

// Every value stands clear of its row's caption, the longest one ("常出没地点") too, on narrow
// phones and wide ones.
TEST_F(ProfileEditorTest, ValuesStandClearOfTheirCaptionsOnEveryPhone)
{
    // The current device is remembered and restored at the end, so later tests keep the default
    // screen.
    const std::string device = kit::Screen::main().deviceName();
    signIn({{"phone", "13800001001"}, {"sex", 1}, {"haunt", "湖南省长沙市宁乡县"}, {"express", "种了二十年水稻"},
        {"character", "种粮大户"}, {"intro", "二十年种植经验"}});
    for (const char* phone : {"iphone4", "iphone6", "iphone6plus"}) { // 320, 375 and 414 points wide
        SCOPED_TRACE(phone);
        ASSERT_TRUE(kit::Screen::main().selectDevice(phone));
        // The window takes the selected screen's bounds, so the editor lays out at that width.
        window->setFrame(kit::Screen::main().bounds());
        open();
        const std::pair<const char*, std::shared_ptr<kit::Label>> cases[] = {
            {"手机号", editor->phoneLabel()},
            {"昵称", editor->nickNameLabel()},
            {"性别", editor->sexLabel()},
            {"常出没地点", editor->locationLabel()},
            {"个性签名", editor->signLabel()},
            {"职业", editor->careerLabel()},
            {"简介", editor->infoLabel()},
        };
        for (const auto& [caption, value] : cases) {
            SCOPED_TRACE(caption);
            ASSERT_NE(value->superview(), nullptr);
            // The row is laid out before frames are read; rows off screen may not have been laid
            // out yet.
            value->superview()->layoutIfNeeded();
            // The caption is the value's sibling; rows below the screen count too.
            const auto& siblings = value->superview()->subviews();
            auto captionLabel =
                std::find_if(siblings.begin(), siblings.end(), [&, caption = caption](const auto& view) {
                    auto label = std::dynamic_pointer_cast<kit::Label>(view);
                    return label && label->text() == caption;
                });
            ASSERT_NE(captionLabel, siblings.end());
            // The value must start at least 15 points right of its caption's right edge.
            EXPECT_GE(value->frame().minX(), (*captionLabel)->frame().maxX() + 15);
        }
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
    kit::Screen::main().selectDevice(device);
}

// A signature of its full 36 characters, a long place or occupation stays inside its fixed row on
// the narrowest phone instead of running over the rows below.
TEST_F(ProfileEditorTest, LongValuesStayInsideTheirFixedRows)
{
    const std::string device = kit::Screen::main().deviceName();
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone4"));
    window->setFrame(kit::Screen::main().bounds());
    // The long signature and the long name, place and occupation below are meant to overflow a
    // fixed-height row on the 320-point screen.
    const std::string signature = "种了二十年水稻，还在学。这是一段特别长的个性签名文字，看看会不会把";
    signIn({{"name", "张大山农场种粮专业合作社"}, {"haunt", "湖南省长沙市宁乡县双江口镇桃林村"}, {"express", signature},
        {"character", "种粮大户兼农机手兼农技员"}});
    open();
    for (const auto& value :
        {editor->nickNameLabel(), editor->locationLabel(), editor->signLabel(), editor->careerLabel()}) {
        SCOPED_TRACE(value->text());
        auto* row = value->superview();
        ASSERT_NE(row, nullptr);
        row->layoutIfNeeded();
        // The label's bottom must stay within its row's height.
        EXPECT_LE(value->frame().maxY(), row->bounds().height());
    }
    stack->popToRootViewController(false);
    kit::testing::runUntilIdle();
    kit::Screen::main().selectDevice(device);
}

TEST_F(ProfileEditorTest, PhoneRowOpensBindingOnlyWithoutABoundPhone)
{
    struct BindingStandIn : kit::ViewController {};
    kit::Storyboard::registerFactory("Main", "TLBoundingController", [] { return std::make_shared<BindingStandIn>(); });
    for (const char* phone : {"", "13800000000"}) {
        SCOPED_TRACE(phone);
        signIn({{"phone", phone}});
        open();
        tapRow(Editor::AccountSection, Editor::PhoneRow);
        // The binding screen is expected only when the phone is empty.
        EXPECT_EQ(dynamic_cast<BindingStandIn*>(stack->topViewController()) != nullptr, *phone == '\0');
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(ProfileEditorTest, SavedNameIsSetAnnouncedAndShownAndTheInputCloses)
{
    signIn({});
    open();
    tapRow(Editor::AccountSection, Editor::NameRow);
    ASSERT_TRUE(input());
    EXPECT_EQ(input()->title(), "昵称");
    EXPECT_EQ(input()->inputField()->text(), "老王");
    // The name input is limited to 11.
    EXPECT_EQ(input()->maxLength(), 11);
    kit::testing::typeText("头");
    submit();
    waitForUpdates(1);
    // A field save sends the field's value plus modifies naming that field.
    EXPECT_EQ(sorted(lastUpdate()), (Form{{"modifies", "name"}, {"name", "老王头"}}));
    EXPECT_EQ(user()->name, "老王头");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(editor->nickNameLabel()->text(), "老王头");
    // After a successful save the editor pops the input itself, leaving the editor on top.
    EXPECT_EQ(stack->topViewController(), editor.get());
}

TEST_F(ProfileEditorTest, FailedSaveChangesNothingAndTheUserCanRetry)
{
    signIn({});
    open();
    // With the refusal answer, the overlay shows an error and the name, the label and the
    // announcement count stay as they were.
    service.answerJSON(kUpdate, kRefusal);
    tapRow(Editor::AccountSection, Editor::NameRow);
    kit::testing::typeText("头");
    submit();
    waitForUpdates(1);
    EXPECT_EQ(overlay().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay().text(), "服务器忙");
    EXPECT_EQ(user()->name, "老王");
    EXPECT_EQ(editor->nickNameLabel()->text(), "老王");
    EXPECT_EQ(announced, 0);
    ASSERT_TRUE(input()) << "the input stays open";

    // The same submit is tried again with a success answer and goes through.
    service.answerJSON(kUpdate, R"({"errNo":0})");
    submit();
    waitForUpdates(2);
    EXPECT_EQ(user()->name, "老王头");
    EXPECT_EQ(stack->topViewController(), editor.get());
}

// A second field's save while the first is still out waits its turn, and each answer closes only the
// form that asked for it, while that form is on top.
TEST_F(ProfileEditorTest, OneFieldSaveIsOutAtATime)
{
    signIn({});
    open();
    // Counts update requests the service has received, held or not.
    auto received = [&] { return service.requests(kUpdate).size(); };
    service.hold(kUpdate);
    tapRow(Editor::AccountSection, Editor::NameRow);
    kit::testing::typeText("头");
    submit();
    waitFor([&] { return received() == 1; }, "the name's save");
    // Pops the name input by hand while its save is still held.
    stack->popViewController(false); // back, the name's save still out
    settle();

    tapRow(Editor::DetailSection, Editor::SignRow);
    auto* signature = input();
    ASSERT_TRUE(signature);
    signature->textView()->setText("种地的");
    submit();
    settle();
    // The signature's save is queued behind the name's and not yet sent.
    EXPECT_EQ(received(), 1u) << "one save out at a time";

    service.release(kUpdate);
    waitFor([&] { return user()->name == "老王头"; }, "the name saved");
    settle();
    // The name's answer closes only its own form, which is already gone, so the signature input
    // stays on top.
    EXPECT_EQ(stack->topViewController(), signature) << "the name's answer leaves the signature open";
    waitFor([&] { return received() == 2; }, "the signature's save, next");
    // The queued signature save goes out only after the name's answer.
    EXPECT_EQ(sorted(lastUpdate()), (Form{{"express", "种地的"}, {"modifies", "express"}}));

    service.release(kUpdate);
    waitFor([&] { return user()->express() == "种地的"; }, "the signature saved");
    settle();
    EXPECT_EQ(editor->signLabel()->text(), "种地的");
    EXPECT_EQ(stack->topViewController(), editor.get());
}

// An empty signature or introduction opens with the text the record answers for it; handed back
// untouched it is no change: the input closes and nothing is saved.
TEST_F(ProfileEditorTest, EmptySignatureAndIntroductionOpenWithTheFallbackWhichIsNeverSaved)
{
    struct Case {
        int section, row;
        const char* title;
        std::int64_t max;
        const char* key;
        const char* fallback;
    };
    // The introduction is row 0 of its own section. Each fallback is the text the record answers
    // for an empty field, and the maximum is that input's limit.
    const Case cases[] = {
        {Editor::DetailSection, Editor::SignRow, "个性签名", 36, "express", "这个人很懒，什么都没留下..."},
        {Editor::IntroSection, 0, "简介", 200, "intro", "未填写"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        signIn({});
        open();
        // Clears any overlay first, so the visibility check below sees only what this submit
        // shows.
        overlay().dismiss();
        const auto sentBefore = service.requests(kUpdate).size();
        tapRow(c.section, c.row);
        ASSERT_TRUE(input());
        EXPECT_EQ(input()->title(), c.title);
        EXPECT_EQ(input()->maxLength(), c.max);
        EXPECT_EQ(input()->textView()->text(), c.fallback);
        // The fallback handed back untouched counts as no change: the input closes and no request
        // is sent.
        submit();
        EXPECT_EQ(stack->topViewController(), editor.get()) << "unchanged: the input closes";
        EXPECT_FALSE(overlay().isVisible());
        EXPECT_EQ(announced, 0);

        tapRow(c.section, c.row);
        ASSERT_TRUE(input());
        input()->textView()->setText("种好地");
        const auto answeredBefore = service.answered(kUpdate);
        submit();
        waitForUpdates(answeredBefore + 1);
        const auto sent = service.requests(kUpdate);
        // Only the changed text was sent, one request over the count before.
        ASSERT_EQ(sent.size(), sentBefore + 1) << "only the changed text went";
        EXPECT_EQ(sorted(sent.back().form), sorted(Form{{c.key, "种好地"}, {"modifies", c.key}}));
        EXPECT_EQ(c.key == std::string("express") ? user()->express() : user()->intro(), "种好地");
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(ProfileEditorTest, IntroductionRowGrowsWithItsTextAndAnEmptySaveLeavesTheLabelEmpty)
{
    signIn({{"intro", "二十年种植经验"}});
    open();
    auto& table = *editor->tableView();
    // Height of the one-line introduction row, used as the baseline.
    const double oneLine = table.rectForRowAtIndexPath({Editor::IntroSection, 0}).height();
    tapRow(Editor::IntroSection, 0);
    EXPECT_EQ(input()->textView()->text(), "二十年种植经验");
    // Sixty characters plus two more lines must make the row more than 30 points taller.
    input()->textView()->setText(std::string(60, 'w') + "\n第二行\n第三行");
    submit();
    waitForUpdates(1);
    kit::testing::runUntilIdle();
    EXPECT_GT(table.rectForRowAtIndexPath({Editor::IntroSection, 0}).height(), oneLine + 30);

    tapRow(Editor::IntroSection, 0);
    // Saving an empty introduction leaves the label empty, while the record answers its 未填写
    // fallback and the row goes back to one-line height.
    input()->textView()->setText("");
    submit();
    waitForUpdates(2);
    EXPECT_EQ(editor->infoLabel()->text(), "");
    EXPECT_EQ(user()->intro(), "未填写");
    EXPECT_EQ(table.rectForRowAtIndexPath({Editor::IntroSection, 0}).height(), oneLine) << "as tall as 未填写";
}

// Two quick taps: each is saved, in tap order, and the editor and the record end on the last.
TEST_F(ProfileEditorTest, TwoQuickSexTapsAreBothSavedInTapOrder)
{
    signIn({{"sex", 1}});
    open();
    // Holds updates so both taps happen while the first save is out.
    service.hold(kUpdate);
    tapRow(Editor::DetailSection, Editor::SexRow);
    kit::testing::tap(*findOnScreen("女"));
    kit::testing::tap(*findOnScreen("保密"));
    // While held, only the first tap's save (sex 2) has been sent.
    waitFor([&] { return service.requests(kUpdate).size() == 1; }, "the first tap's save");
    service.release(kUpdate);
    waitFor([&] { return service.requests(kUpdate).size() == 2; }, "the second tap's save");
    service.release(kUpdate);
    // Waits until both saves are answered and the record ends on the second tap's 0.
    waitFor([&] { return service.answered(kUpdate) == 2 && user()->sex() == 0; }, "both saved");
    settle();
    const auto sent = service.requests(kUpdate);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("sex"), "2");
    EXPECT_EQ(sent[1].field("sex"), "0");
    EXPECT_EQ(editor->sexLabel()->text(), "保密");
    EXPECT_EQ(stack->topViewController(), editor.get());
}

TEST_F(ProfileEditorTest, EverySexChoiceIsSavedAndClosesTheChoice)
{
    signIn({{"sex", 1}});
    open();
    tapRow(Editor::DetailSection, Editor::SexRow);
    auto choice = dynamic_cast<DDSexSelectController*>(stack->topViewController());
    ASSERT_TRUE(choice);
    // The choice opens on the user's current sex, 1.
    EXPECT_EQ(choice->sex(), 1u);
    kit::testing::tap(*findOnScreen("女"));
    waitForUpdates(1);
    EXPECT_EQ(sorted(lastUpdate()), (Form{{"modifies", "sex"}, {"sex", "2"}}));
    EXPECT_EQ(user()->sex(), 2u);
    EXPECT_EQ(editor->sexLabel()->text(), "女");
    EXPECT_EQ(stack->topViewController(), editor.get());

    // The current sex again is saved again.
    tapRow(Editor::DetailSection, Editor::SexRow);
    kit::testing::tap(*findOnScreen("女"));
    waitForUpdates(2);
    // Re-saving the same sex still reports success and announces the user again, so the count
    // reaches 2.
    EXPECT_EQ(overlay().text(), "更新成功");
    EXPECT_EQ(announced, 2);
}

} // namespace profileeditor
