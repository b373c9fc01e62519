/*
 * Checks the weak-binding helpers. weakCallback and bindWeak turn a member function, or a lambda
 * that takes the object by reference, into a plain callable that holds the object without owning
 * it. The callable runs its body only while some shared_ptr still owns the object and does nothing
 * afterwards. bindWeakOr works the same way but answers a fallback once the object is gone.
 * sharedFrom and weakFrom recover a pointer of the derived type from a raw this, even when the
 * shared ownership comes from a base class. Each test binds, calls while the object lives, resets
 * the last owner, and calls again.
 */
#include "kit/foundation/BindWeak.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Records every call that reaches it, so a test can compare the order and the arguments of the
// calls that ran.
struct Screen : std::enable_shared_from_this<Screen> {
    std::vector<std::string> heard;
    void closeAction() { heard.push_back("close"); }
    void didPick(int index, const std::string& title) { heard.push_back(std::to_string(index) + title); }
};

// Shared from a base, as every view and screen is: shared_from_this() answers the base.
struct Base : std::enable_shared_from_this<Base> {
    virtual ~Base() = default;
    int base = 1;
};

struct Field : Base {
    std::string text = "玉米";
    // sharedFrom answers shared_ptr<Field>, not shared_ptr<Base>, although only Base derives from
    // enable_shared_from_this; the static_assert below and the ownership test rely on that.
    std::shared_ptr<Field> self() { return kit::sharedFrom(this); }
    std::shared_ptr<const Field> self() const { return kit::sharedFrom(this); }
    std::weak_ptr<Field> weakSelf() { return kit::weakFrom(this); }
};

static_assert(std::is_same_v<decltype(std::declval<Field&>().self()), std::shared_ptr<Field>>);

} // namespace

TEST(BindWeak, CallsWhileTheObjectLivesAndDoesNothingAfter)
{
    auto screen = std::make_shared<Screen>();
    std::function<void(int, const std::string&)> picked = kit::weakCallback(screen.get(), &Screen::didPick);
    // closeAction takes no arguments, yet the callable has the signature void(int): the int it is
    // called with is accepted and not passed on.
    std::function<void(int)> tapped = kit::weakCallback(screen.get(), &Screen::closeAction); // the sender is dropped
    int calls = 0;
    std::function<void(const std::string&)> said =
        kit::bindWeak(screen.get(), [&calls](Screen& self, const std::string& text) {
            ++calls;
            self.heard.push_back(text);
        });
    picked(1, "拍照");
    tapped(7);
    said("hello");
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"1拍照", "close", "hello"}));

    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired()) << "the callbacks do not keep it alive";
    // Each call below runs after the Screen is freed; calls stays at 1 because the lambda body
    // never runs again.
    picked(2, "相册");
    tapped(7);
    said("nobody hears");
    EXPECT_EQ(calls, 1); // and under the sanitizer, nothing touched the freed screen
}

TEST(BindWeak, HoldsAPlainSharedObjectWeaklyToo)
{
    struct State {
        int taken = 0;
    };
    auto state = std::make_shared<State>();
    // bindWeak also accepts a shared_ptr directly, and it still does not own the object, as the
    // expiry check after the reset shows.
    std::function<void(int)> take = kit::bindWeak(state, [](State& self, int count) { self.taken += count; });
    take(2);
    take(3);
    // 2 + 3 = 5: both calls add to the same live State.
    EXPECT_EQ(state->taken, 5);

    std::weak_ptr<State> gone = state;
    state.reset();
    EXPECT_TRUE(gone.expired()) << "the callback does not keep it alive";
    take(4); // under the sanitizer, nothing touches the freed state
}

TEST(BindWeak, AnswersTheBodysResultWhileTheObjectLivesAndTheFallbackAfter)
{
    auto field = std::make_shared<Field>();
    std::function<bool(const std::string&)> accepts =
        kit::bindWeakOr(field.get(), false, [](Field& self, const std::string& text) { return text == self.text; });
    // The fallback is converted to the body's result type.
    std::function<std::string(int)> repeated = kit::bindWeakOr(field.get(), "gone", [](Field& self, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += self.text;
        return out;
    });
    // A fallback that is not the result type's empty value, so a "do nothing" answer shows.
    std::function<int()> count = kit::bindWeakOr(field.get(), -1, [](Field& self) { return self.base; });

    EXPECT_TRUE(accepts("玉米"));
    EXPECT_FALSE(accepts("小麦"));
    EXPECT_EQ(repeated(2), "玉米玉米");
    // Zero repetitions give the empty string while the object lives, which is distinct from the
    // "gone" fallback used after it is freed.
    EXPECT_EQ(repeated(0), "");
    field->base = 0;
    // Setting base to 0 makes the live answer 0, so it cannot be mistaken for the -1 fallback
    // checked later.
    EXPECT_EQ(count(), 0);

    std::weak_ptr<Field> gone = field;
    field.reset();
    EXPECT_TRUE(gone.expired()) << "the callbacks do not keep it alive";
    EXPECT_FALSE(accepts("玉米"));
    EXPECT_EQ(repeated(2), "gone");
    EXPECT_EQ(count(), -1);
}

TEST(BindWeak, SharedFromAnswersTheObjectsOwnTypeAndSharesItsOwnership)
{
    auto field = std::make_shared<Field>();
    std::shared_ptr<Base> owner = field;
    field.reset();

    // Only owner holds the object now; the cast reaches Field, and self() must join owner's
    // ownership rather than start a second one.
    std::shared_ptr<Field> self = static_cast<Field&>(*owner).self();
    EXPECT_EQ(self.get(), owner.get());
    EXPECT_EQ(self->text, "玉米");
    // field was reset at the start, so the two owners are owner and self; a count of 2 shows that
    // they share a single ownership.
    EXPECT_EQ(owner.use_count(), 2) << "one ownership, shared";
    const Field& constant = *self;
    // The const overload answers shared_ptr<const Field> pointing at the same object.
    std::shared_ptr<const Field> constSelf = constant.self();
    EXPECT_EQ(constSelf.get(), self.get());

    std::weak_ptr<Field> weak = self->weakSelf();
    EXPECT_EQ(weak.lock(), self);
    // The weak pointer expires only once all three owners are gone.
    self.reset();
    constSelf.reset();
    owner.reset();
    EXPECT_TRUE(weak.expired()) << "the weak one does not keep it alive";
}

TEST(BindWeak, AnObjectNoSharedPtrHoldsHasNoneToShare)
{
    Field loose;
    // sharedFrom on an object that no shared_ptr owns throws std::bad_weak_ptr, as
    // shared_from_this does. weakFrom answers an already expired pointer.
    EXPECT_THROW(loose.self(), std::bad_weak_ptr);
    EXPECT_TRUE(loose.weakSelf().expired());
    // A callback bound to it never runs, and answers its fallback.
    bool ran = false;
    auto callback = kit::bindWeak(&loose, [&ran](Field&) { ran = true; });
    callback();
    EXPECT_FALSE(ran);
    // The fallback 7 comes back instead of the body's 1 because the body never runs.
    EXPECT_EQ(kit::bindWeakOr(&loose, 7, [](Field&) { return 1; })(), 7);
}
