#include "kit/ui/controls/Keyboard.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

// Above the screens, below alerts and the status overlay.
constexpr WindowLevel keyboardLevel = WindowLevelAlert - 1;

Rect hiddenFrame()
{
    Rect r = Keyboard::shownFrame();
    r.origin.y = Screen::main().bounds().height();
    return r;
}

Value toValue(const Rect& r)
{
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

Rect rectAt(const Value& userInfo, const char* key)
{
    if (!userInfo.is_object() || !userInfo.contains(key) || !userInfo[key].is_object())
        return {};
    const Value& v = userInfo[key];
    return {v.value("x", 0.0), v.value("y", 0.0), v.value("width", 0.0), v.value("height", 0.0)};
}

// Grey keys in four rows, enough to read as a keyboard in pictures of the screen.
class Keys : public View {
public:
    explicit Keys(const Rect& frame) : View(frame)
    {
        setBackgroundColor({0.82, 0.84, 0.86, 1});
        setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    }

    void draw(Canvas& canvas, const Rect&) override
    {
        const int perRow[] = {10, 9, 9, 3};
        const double rowHeight = bounds().height() / 4;
        const double keyWidth = bounds().width() / 10;
        for (int row = 0; row < 4; ++row) {
            const int count = perRow[row];
            const double width = row == 3 ? bounds().width() / 4 : keyWidth;
            const double gap = row == 3 ? bounds().width() / 8 : keyWidth;
            const double left = (bounds().width() - (count - 1) * gap - width) / 2;
            for (int i = 0; i < count; ++i) {
                const double w = row == 3 && i == 1 ? width * 1.6 : width;
                const double x = left + i * gap + (width - w) / 2;
                const Rect key{x + 3, row * rowHeight + 6, w - 6, rowHeight - 12};
                canvas.fill(Path::roundedRect(key, 5), {1, 1, 1, 1});
            }
        }
    }
};

TextInput* textInput(const std::shared_ptr<View>& view)
{
    return view && view->isFirstResponder() ? dynamic_cast<TextInput*>(view.get()) : nullptr;
}

} // namespace

Rect keyboardFrameBegin(const Value& userInfo)
{
    return rectAt(userInfo, KeyboardFrameBeginUserInfoKey);
}
Rect keyboardFrameEnd(const Value& userInfo)
{
    return rectAt(userInfo, KeyboardFrameEndUserInfoKey);
}

double keyboardAnimationDuration(const Value& userInfo)
{
    if (!userInfo.is_object() || !userInfo.contains(KeyboardAnimationDurationUserInfoKey))
        return 0;
    return userInfo[KeyboardAnimationDurationUserInfoKey].get<double>();
}

Rect Keyboard::shownFrame()
{
    const Rect screen = Screen::main().bounds();
    return {0, screen.height() - height, screen.width(), height};
}

Keyboard& Keyboard::shared()
{
    static Keyboard* keyboard = new Keyboard; // for the process, as the platform's
    return *keyboard;
}

Keyboard::Keyboard() : window_(std::make_shared<Window>(hiddenFrame()))
{
    window_->setWindowLevel(keyboardLevel);
    window_->addSubview(std::make_shared<Keys>(Rect{0, 0, shownFrame().width(), height}));
    setFirstResponderObserver([this](View& view, bool isFirstResponder) { focusChanged(view, isFirstResponder); });
}

void Keyboard::focusChanged(View& view, bool isFirstResponder)
{
    if (!dynamic_cast<TextInput*>(&view))
        return;
    if (isFirstResponder) {
        input_ = view.weak_from_this();
        if (!visible_)
            move(true);
        return;
    }
    // Focus moving from one field to the next resigns, then begins: the keyboard stays up unless
    // nothing has taken the focus by the next turn of the loop.
    RunLoop::main().post([this] { hideUnlessFocused(); });
}

void Keyboard::hideUnlessFocused()
{
    if (visible_ && !textInput(input_.lock()))
        move(false);
}

void Keyboard::move(bool show)
{
    visible_ = show;
    const Rect to = show ? shownFrame() : hiddenFrame();
    const Value userInfo = {
        {KeyboardFrameBeginUserInfoKey, toValue(show ? hiddenFrame() : shownFrame())},
        {KeyboardFrameEndUserInfoKey, toValue(to)},
        {KeyboardAnimationDurationUserInfoKey, animationDuration},
    };
    window_->removeAllAnimations();
    NotificationCenter::defaultCenter().post(
        show ? KeyboardWillShowNotification : KeyboardWillHideNotification, userInfo);
    window_->setHidden(false);
    View::animate(
        animationDuration, [this, to] { window_->setFrame(to); },
        [this, show, userInfo](bool finished) {
            if (!finished)
                return; // turned back half way: the newer move reports
            if (!show)
                window_->setHidden(true);
            NotificationCenter::defaultCenter().post(
                show ? KeyboardDidShowNotification : KeyboardDidHideNotification, userInfo);
        });
}

bool Keyboard::type(std::string_view utf8)
{
    auto* input = textInput(input_.lock());
    if (input)
        input->insertText(utf8);
    return input;
}

bool Keyboard::deleteBackward()
{
    auto* input = textInput(input_.lock());
    if (input)
        input->deleteBackward();
    return input;
}

bool Keyboard::pressReturn()
{
    return type("\n");
}

} // namespace kit
