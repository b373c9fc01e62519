#include "kit/ui/controls/Keyboard.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/ui/Window.h"

#include <vector>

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

// White keys on grey in four rows, with their caps, enough to read as a keyboard in pictures of the
// screen.
class Keys : public View {
public:
    explicit Keys(const Rect& frame) : View(frame)
    {
        setBackgroundColor({0.82, 0.84, 0.86, 1});
        setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    }

    void draw(Canvas& canvas, const Rect&) override
    {
        struct Cap {
            const char* text;
            double width = 1; // in letter keys
        };
        static const std::vector<std::vector<Cap>> rows = {
            {{"Q"}, {"W"}, {"E"}, {"R"}, {"T"}, {"Y"}, {"U"}, {"I"}, {"O"}, {"P"}},
            {{"A"}, {"S"}, {"D"}, {"F"}, {"G"}, {"H"}, {"J"}, {"K"}, {"L"}},
            {{"⇧"}, {"Z"}, {"X"}, {"C"}, {"V"}, {"B"}, {"N"}, {"M"}, {"⌫"}},
            {{"123", 1.25}, {"空格", 6.25}, {"换行", 2.5}},
        };
        const double rowHeight = bounds().height() / static_cast<double>(rows.size());
        const double keyWidth = bounds().width() / 10;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            double x = bounds().width() / 2;
            for (const Cap& cap : rows[row])
                x -= cap.width * keyWidth / 2;
            const TextStyle style{
                Font::systemFont(row + 1 == rows.size() ? 15 : 21), {0, 0, 0, 1}, TextAlignment::Center, 1};
            const double textHeight = style.font.lineHeight();
            for (const Cap& cap : rows[row]) {
                const Rect key{
                    x + 3, static_cast<double>(row) * rowHeight + 6, cap.width * keyWidth - 6, rowHeight - 12};
                canvas.fill(Path::roundedRect(key, 5), {1, 1, 1, 1});
                canvas.drawText(cap.text, {key.minX(), key.midY() - textHeight / 2, key.width(), textHeight}, style);
                x += cap.width * keyWidth;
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
    // For the process, as the platform's.
    static auto* keyboard = new Remade<Keyboard>([] { return std::unique_ptr<Keyboard>(new Keyboard); });
    return keyboard->get();
}

Keyboard::Keyboard() : window_(std::make_shared<Window>(hiddenFrame()))
{
    window_->setWindowLevel(keyboardLevel);
    window_->addSubview(std::make_shared<Keys>(Rect{0, 0, shownFrame().width(), height}));
    setFirstResponderObserver([this](View& view, bool isFirstResponder) { focusChanged(view, isFirstResponder); });
}

Keyboard::~Keyboard()
{
    setFirstResponderObserver({});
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
    // Its window lives as long as the keyboard, which a reset between tests may remove by then.
    RunLoop::main().post([this, alive = std::weak_ptr<Window>(window_)] {
        if (alive.lock())
            hideUnlessFocused();
    });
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
