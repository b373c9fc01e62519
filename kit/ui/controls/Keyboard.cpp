#include "kit/ui/controls/Keyboard.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/ui/Window.h"

#include <string>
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

struct Cap {
    std::string text; // empty: a gap, no key
    double width = 1; // in letter keys
};
using Rows = std::vector<std::vector<Cap>>;

const char* returnTitle(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Go:
        return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Search:
    case ReturnKeyType::Yahoo:
        return "搜索";
    case ReturnKeyType::Join:
        return "加入";
    case ReturnKeyType::Next:
        return "下一项";
    case ReturnKeyType::Route:
        return "路线";
    case ReturnKeyType::Send:
        return "发送";
    case ReturnKeyType::Done:
        return "完成";
    case ReturnKeyType::EmergencyCall:
        return "紧急呼叫";
    case ReturnKeyType::Default:
        break;
    }
    return "换行";
}

// The keys for the input: digits and delete on a number pad, else letters with the input's return key.
Rows rowsFor(const TextInput& input)
{
    constexpr double third = 10.0 / 3;
    if (input.keyboardType() == KeyboardType::NumberPad)
        return {{{"1", third}, {"2", third}, {"3", third}}, {{"4", third}, {"5", third}, {"6", third}},
            {{"7", third}, {"8", third}, {"9", third}}, {{"", third}, {"0", third}, {"⌫", third}}};
    return {{{"Q"}, {"W"}, {"E"}, {"R"}, {"T"}, {"Y"}, {"U"}, {"I"}, {"O"}, {"P"}},
        {{"A"}, {"S"}, {"D"}, {"F"}, {"G"}, {"H"}, {"J"}, {"K"}, {"L"}},
        {{"⇧"}, {"Z"}, {"X"}, {"C"}, {"V"}, {"B"}, {"N"}, {"M"}, {"⌫"}},
        {{"123", 1.25}, {"空格", 6.25}, {returnTitle(input.returnKeyType()), 2.5}}};
}

// White keys on grey, with their caps, enough to read as a keyboard in pictures of the screen.
class Keys : public View {
public:
    explicit Keys(const Rect& frame) : View(frame)
    {
        setBackgroundColor({0.82, 0.84, 0.86, 1});
        setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    }

    const Rows& rows() const { return rows_; }
    void setRows(Rows rows)
    {
        rows_ = std::move(rows);
        setNeedsDisplay();
    }

    void draw(Canvas& canvas, const Rect&) override
    {
        if (rows_.empty())
            return;
        const double rowHeight = bounds().height() / static_cast<double>(rows_.size());
        const double keyWidth = bounds().width() / 10;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            double x = bounds().width() / 2;
            for (const Cap& cap : rows_[row])
                x -= cap.width * keyWidth / 2;
            for (const Cap& cap : rows_[row]) {
                const Rect key{
                    x + 3, static_cast<double>(row) * rowHeight + 6, cap.width * keyWidth - 6, rowHeight - 12};
                if (!cap.text.empty()) {
                    // A letter, digit or sign large; a word ("空格", "123") smaller.
                    const bool word = utf16::length(cap.text) > 1;
                    const TextStyle style{Font::systemFont(word ? 15 : 21), {0, 0, 0, 1}, TextAlignment::Center, 1};
                    const double textHeight = style.font.lineHeight();
                    canvas.fill(Path::roundedRect(key, 5), {1, 1, 1, 1});
                    canvas.drawText(
                        cap.text, {key.minX(), key.midY() - textHeight / 2, key.width(), textHeight}, style);
                }
                x += cap.width * keyWidth;
            }
        }
    }

private:
    Rows rows_;
};

TextInput* textInput(const std::shared_ptr<View>& view)
{
    return view && view->isFirstResponder() ? dynamic_cast<TextInput*>(view.get()) : nullptr;
}

// Keys go where the platform sends them, to the key window's first responder; so they reach it even
// from a keyboard made after the input took the focus.
TextInput* focusedInput()
{
    Window* window = Window::keyWindow();
    return window ? dynamic_cast<TextInput*>(window->firstResponder()) : nullptr;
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
    keys_ = std::make_shared<Keys>(Rect{0, 0, shownFrame().width(), height});
    window_->addSubview(keys_);
    setFirstResponderObserver([this](View& view, bool isFirstResponder) { focusChanged(view, isFirstResponder); });
    for (const char* name : {TextFieldTextDidChangeNotification, TextViewTextDidChangeNotification})
        textChanges_ +=
            NotificationCenter::defaultCenter().addObserver(name, [this](const Notification&) { queueReveal(); });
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
        static_cast<Keys&>(*keys_).setRows(rowsFor(dynamic_cast<TextInput&>(view)));
        if (!visible_)
            move(true);
        queueReveal(); // after what the screens queued on hearing of the keyboard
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

// The screens lay themselves out for the keyboard (or for the grown text) first.
void Keyboard::queueReveal()
{
    if (revealQueued_)
        return;
    revealQueued_ = true;
    RunLoop::main().post([this, alive = std::weak_ptr<Window>(window_)] {
        if (alive.lock())
            reveal();
    });
}

void Keyboard::reveal()
{
    revealQueued_ = false;
    auto view = input_.lock();
    auto* input = textInput(view);
    if (!input || !visible_ || input->typingRect().isEmpty())
        return;
    if (Window* window = view->window())
        window->layoutIfNeeded();
    inSight_.reveal(*view, input->typingRect(), shownFrame());
}

void Keyboard::move(bool show)
{
    visible_ = show;
    if (!show)
        inSight_.release();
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
    auto* input = focusedInput();
    if (input)
        input->insertText(utf8);
    return input;
}

bool Keyboard::deleteBackward()
{
    auto* input = focusedInput();
    if (input)
        input->deleteBackward();
    return input;
}

std::vector<std::vector<std::string>> Keyboard::keyCaps() const
{
    std::vector<std::vector<std::string>> caps;
    for (const auto& row : static_cast<const Keys&>(*keys_).rows()) {
        caps.emplace_back();
        for (const Cap& cap : row)
            caps.back().push_back(cap.text);
    }
    return caps;
}

bool Keyboard::pressReturn()
{
    return type("\n");
}

} // namespace kit
