#include "kit/ui/View.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;

namespace {

std::vector<std::string> journal;

struct Logged : View {
    explicit Logged(std::string name) : name(std::move(name)) {}
    void layoutSubviews() override { journal.push_back(name); }
    std::string name;
};

struct Hooked : ::testing::Test {
    ~Hooked() override { View::setLayoutHooks(constraintLayoutHooks()); }
};

} // namespace

TEST(LayoutPass, RunsTopDownFromTheHighestViewThatNeedsIt)
{
    journal.clear();
    auto root = std::make_shared<Logged>("root");
    auto mid = std::make_shared<Logged>("mid");
    auto leaf = std::make_shared<Logged>("leaf");
    root->addSubview(mid);
    mid->addSubview(leaf);
    leaf->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"root", "mid", "leaf"}));

    journal.clear();
    root->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());

    leaf->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf"}));

    // A size change asks for layout; a move does not.
    journal.clear();
    mid->setCenter({5, 5});
    root->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());
    mid->setFrame({0, 0, 30, 30});
    root->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"mid"}));
}

TEST_F(Hooked, ConstraintHookRunsJustBeforeEachLayoutSubviews)
{
    journal.clear();
    View::setLayoutHooks({.beforeLayoutSubviews = [](View& v) {
        journal.push_back("hook:" + static_cast<Logged&>(v).name);
    }});
    auto root = std::make_shared<Logged>("root");
    auto leaf = std::make_shared<Logged>("leaf");
    root->addSubview(leaf);
    root->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"hook:root", "root", "hook:leaf", "leaf"}));
}

TEST_F(Hooked, TreeAndSizeHooksSeeTheirViews)
{
    std::vector<std::string> seen;
    View::setLayoutHooks({
        .boundsSizeChanged = [&](View& v, Size old) {
            seen.push_back("size " + std::to_string(int(old.width)) + "->" + std::to_string(int(v.bounds().width())));
        },
        .intrinsicContentSizeChanged = [&](View&) { seen.push_back("intrinsic"); },
        .willRemoveFromSuperview = [&](View& v) { seen.push_back(v.superview() ? "removing" : "orphan"); },
    });
    auto root = std::make_shared<View>();
    auto child = std::make_shared<View>(Rect{0, 0, 10, 10});
    root->addSubview(child);
    child->setFrame({0, 0, 20, 10});
    child->invalidateIntrinsicContentSize();
    child->removeFromSuperview();
    EXPECT_EQ(seen, (std::vector<std::string>{"size 10->20", "intrinsic", "removing"}));
}

TEST(LayoutPass, WindowLaysOutAtTheEndOfTheTurn)
{
    journal.clear();
    auto window = std::make_shared<Window>();
    auto content = std::make_shared<Logged>("content");
    window->addSubview(content);
    window->makeKeyAndVisible();
    EXPECT_TRUE(journal.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"content"}));
    content->setNeedsLayout();
    content->setNeedsLayout();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"content", "content"}));
}

TEST(LayoutPass, SizeToFitUsesSizeThatFitsAndKeepsOrigin)
{
    struct Fixed : View {
        Size sizeThatFits(Size) const override { return {42, 17}; }
    };
    auto view = std::make_shared<Fixed>();
    view->setFrame({5, 6, 100, 100});
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (Rect{5, 6, 42, 17}));
}
