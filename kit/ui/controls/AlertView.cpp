/*
 * Builds alerts and action sheets and shows them in their own alert-level window: a dimming
 * control over the screen and a panel that is either a centred card or a sheet rising from the
 * bottom. Buttons keep the indices that addButton returned, and the handler gets those, whatever
 * the on-screen order. show() puts the alert in a static list that holds it while it is on screen.
 * A tap goes to dismissWithClickedButtonIndex, which calls the handler and then close(); close()
 * animates out, then hides the window, drops the views and removes the list entry.
 */
#include "kit/ui/controls/AlertView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/SharedState.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr double alertWidth = 270;
constexpr double alertButtonHeight = 44;
constexpr double sheetButtonHeight = 57;
constexpr double sheetMargin = 8;
constexpr double padding = 16;
constexpr double showDuration = 0.3;
constexpr double hideDuration = 0.2;
const Color blue{0, 0.478, 1, 1};
const Color red{1, 0.231, 0.188, 1};
const Color cardColor{0.97, 0.97, 0.97, 1};
const Color lineColor{0.8, 0.8, 0.8, 1};

// Alerts on screen keep themselves alive until they close.
std::vector<std::shared_ptr<AlertView>>& shownAlerts()
{
    static auto* alerts = [] {
        auto* made = new std::vector<std::shared_ptr<AlertView>>; // outlives views kept to exit
        // Left open, they go without a button: nothing answers them any more.
        onSharedStateReset([made] { std::vector<std::shared_ptr<AlertView>>().swap(*made); });
        return made;
    }();
    return *alerts;
}

std::shared_ptr<View> hairline(double x, double y, double width, double height)
{
    auto line = std::make_shared<View>(Rect{x, y, width, height});
    line->setBackgroundColor(lineColor);
    return line;
}

// One device pixel in points, e.g. 0.5 at scale 2, so hairlines stay one pixel thick.
double onePixel()
{
    return 1 / Screen::main().scale();
}

// A centred label of the given width, as tall as its text; answers the y below it.
double addLabel(View& into, const std::string& text, Font font, Color color, double y, double width)
{
    // An empty text adds no label and returns y unchanged, so a missing title or message takes no
    // room.
    if (text.empty())
        return y;
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    // The huge height leaves the label free to wrap; the height it needs is rounded up to whole
    // points.
    const Size size = label->sizeThatFits({width, 1e6});
    label->setFrame({(into.bounds().width() - width) / 2, y, width, std::ceil(size.height)});
    into.addSubview(label);
    return y + std::ceil(size.height);
}

std::shared_ptr<View> roundedCard(double width)
{
    auto card = std::make_shared<View>(Rect{0, 0, width, 0});
    card->setBackgroundColor(cardColor);
    card->setCornerRadius(13);
    card->setClipsToBounds(true);
    return card;
}

void setHeight(View& view, double height)
{
    Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

} // namespace

std::shared_ptr<AlertView> AlertView::alert(std::string title, std::string message, std::string cancelTitle,
    std::vector<std::string> otherTitles, Handler handler)
{
    auto alert = std::make_shared<AlertView>(Style::Alert, std::move(title), std::move(message));
    // Cancel, when given, is added first and takes index 0; the other titles follow from 1.
    if (!cancelTitle.empty())
        alert->setCancelButtonIndex(alert->addButton(std::move(cancelTitle)));
    for (auto& other : otherTitles)
        alert->addButton(std::move(other));
    alert->setHandler(std::move(handler));
    return alert;
}

std::shared_ptr<AlertView> AlertView::actionSheet(std::string title, std::string cancelTitle,
    std::string destructiveTitle, std::vector<std::string> otherTitles, Handler handler)
{
    // Order for sheets: destructive first, then the others, cancel last.
    auto sheet = std::make_shared<AlertView>(Style::ActionSheet, std::move(title), std::string());
    if (!destructiveTitle.empty())
        sheet->setDestructiveButtonIndex(sheet->addButton(std::move(destructiveTitle)));
    for (auto& other : otherTitles)
        sheet->addButton(std::move(other));
    if (!cancelTitle.empty())
        sheet->setCancelButtonIndex(sheet->addButton(std::move(cancelTitle)));
    sheet->setHandler(std::move(handler));
    return sheet;
}

AlertView::AlertView(Style style, std::string title, std::string message)
    : style_(style), title_(std::move(title)), message_(std::move(message))
{
}

AlertView::~AlertView() = default;

int AlertView::addButton(std::string title)
{
    titles_.push_back(std::move(title));
    return int(titles_.size()) - 1;
}

std::string AlertView::buttonTitle(int index) const
{
    // Indices out of range, including -1, give an empty title.
    return index >= 0 && index < numberOfButtons() ? titles_[std::size_t(index)] : std::string();
}

std::shared_ptr<View> AlertView::makeButton(int index, double width, double height, bool bold)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, width, height});
    button->setTitle(titles_[std::size_t(index)], ControlState::Normal);
    button->setTitleColor(index == destructiveIndex_ ? red : blue, ControlState::Normal);
    button->setTitleColor(Color{0.6, 0.6, 0.6, 1}, ControlState::Highlighted);
    button->titleLabel()->setFont({17, bold});
    // The tap reports this button's index, not its position on screen.
    button->addTarget(bindWeak(this, [index](AlertView& self, Control&) { self.dismissWithClickedButtonIndex(index); }),
        ControlEvents::TouchUpInside);
    return button;
}

std::shared_ptr<View> AlertView::makeCard(double width)
{
    auto card = roundedCard(width);
    // y runs down the card: 20 points above the title, 4 between title and message when both
    // exist, and 20 below the message before the buttons.
    double y = padding + 4;
    y = addLabel(*card, title_, {17, true}, {0, 0, 0, 1}, y, width - 2 * padding);
    if (!title_.empty() && !message_.empty())
        y += 4;
    y = addLabel(*card, message_, Font::systemFont(13), {0, 0, 0, 1}, y, width - 2 * padding);
    y += padding + 4;
    if (titles_.size() == 2) {
        // Two buttons share one row, the cancel button on the left.
        const int left = cancelIndex_ == 1 ? 1 : 0;
        card->addSubview(hairline(0, y, width, onePixel()));
        for (int i = 0; i < 2; ++i) {
            const int index = i == 0 ? left : 1 - left;
            auto button = makeButton(index, width / 2, alertButtonHeight, index == cancelIndex_);
            button->setFrame({i * width / 2, y, width / 2, alertButtonHeight});
            card->addSubview(button);
        }
        // A vertical hairline splits the row between the two buttons.
        card->addSubview(hairline(width / 2, y, onePixel(), alertButtonHeight));
        y += alertButtonHeight;
    } else {
        // One button a row, the cancel button last.
        std::vector<int> order;
        for (int i = 0; i < numberOfButtons(); ++i)
            if (i != cancelIndex_)
                order.push_back(i);
        // The cancel index is appended only when it names a real button, so -1 adds nothing.
        if (cancelIndex_ >= 0 && cancelIndex_ < numberOfButtons())
            order.push_back(cancelIndex_);
        for (int index : order) {
            card->addSubview(hairline(0, y, width, onePixel()));
            auto button = makeButton(index, width, alertButtonHeight, index == cancelIndex_);
            button->setFrame({0, y, width, alertButtonHeight});
            card->addSubview(button);
            y += alertButtonHeight;
        }
    }
    // The card ends at the last button, e.g. a title and two buttons give 20 + title height + 20 +
    // 44.
    setHeight(*card, y);
    return card;
}

std::shared_ptr<View> AlertView::makeSheet(double width)
{
    auto panel = std::make_shared<View>(Rect{sheetMargin, 0, width, 0});
    auto group = roundedCard(width);
    double y = 0;
    if (!title_.empty()) {
        // A sheet's title is grey, 13 points, with 14 points above and below.
        y = addLabel(*group, title_, Font::systemFont(13), {0.56, 0.56, 0.58, 1}, 14, width - 2 * padding) + 14;
    }
    // No hairline goes above the topmost button when there is no title above it.
    bool first = title_.empty();
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index == cancelIndex_)
            continue;
        if (!first)
            group->addSubview(hairline(0, y, width, onePixel()));
        first = false;
        auto button = makeButton(index, width, sheetButtonHeight, false);
        button->setFrame({0, y, width, sheetButtonHeight});
        group->addSubview(button);
        y += sheetButtonHeight;
    }
    double height = 0;
    // A sheet with neither a title nor any non-cancel button gets no upper group.
    if (y > 0) {
        setHeight(*group, y);
        panel->addSubview(group);
        height = y + sheetMargin;
    }
    // Cancel sits in its own card 8 points below, e.g. two other buttons and no title: group 114,
    // cancel at 122, panel height 187.
    if (cancelIndex_ >= 0 && cancelIndex_ < numberOfButtons()) {
        auto cancel = roundedCard(width);
        auto button = makeButton(cancelIndex_, width, sheetButtonHeight, true);
        cancel->addSubview(button);
        cancel->setFrame({0, height, width, sheetButtonHeight});
        panel->addSubview(cancel);
        height += sheetButtonHeight + sheetMargin;
    }
    setHeight(*panel, height);
    return panel;
}

void AlertView::show()
{
    // Showing an alert already on screen does nothing.
    if (visible_)
        return;
    visible_ = true;
    // The list holds the alert until close() removes it.
    shownAlerts().push_back(shared_from_this());
    const Rect screen = Screen::main().bounds();
    window_ = std::make_shared<Window>(screen);
    window_->setWindowLevel(WindowLevelAlert);
    auto dim = std::make_shared<Control>(screen);
    dim->setBackgroundColor({0, 0, 0, 0.4});
    dim->setAlpha(0);
    window_->addSubview(dim);
    dim_ = dim;
    if (style_ == Style::ActionSheet) {
        // On a sheet, a tap on the dimmed area counts as the cancel button, and does nothing
        // without one.
        dim->addTarget(bindWeak(this,
                           [](AlertView& self, Control&) {
                               if (self.cancelIndex_ >= 0)
                                   self.dismissWithClickedButtonIndex(self.cancelIndex_);
                           }),
            ControlEvents::TouchUpInside);
        panel_ = makeSheet(screen.width() - 2 * sheetMargin);
        // The sheet starts one screen height down, and the show animation raises it by its own
        // height, so its trailing margin leaves 8 points below the cancel card.
        panel_->setFrame(panel_->frame().offsetBy(0, screen.height()));
    } else {
        panel_ = makeCard(alertWidth);
        // An alert is centred at once; only the dim fades in, and the card fades only when it
        // closes.
        panel_->setCenter(screen.center());
    }
    window_->addSubview(panel_);
    window_->makeKeyAndVisible();
    View::animate(showDuration, [this] {
        dim_->setAlpha(1);
        if (style_ == Style::ActionSheet)
            panel_->setFrame(panel_->frame().offsetBy(0, -(panel_->frame().height())));
    });
}

void AlertView::dismissWithClickedButtonIndex(int index)
{
    // A later tap or dismissal is ignored, so the handler runs at most once each time the alert is
    // shown.
    if (!visible_)
        return;
    visible_ = false;
    if (handler_)
        handler_(index, buttonTitle(index));
    close();
}

void AlertView::close()
{
    // The window stops taking touches while the alert animates out.
    window_->setUserInteractionEnabled(false);
    // self holds the alert until the completion has torn down its views and removed it from the
    // list.
    auto self = shared_from_this();
    const double height = Screen::main().bounds().height();
    View::animate(
        hideDuration,
        [this, height] {
            dim_->setAlpha(0);
            // A sheet slides down to the bottom edge of the screen; an alert fades out.
            if (style_ == Style::ActionSheet)
                panel_->setFrame({panel_->frame().origin.x, height, panel_->frame().width(), panel_->frame().height()});
            else
                panel_->setAlpha(0);
        },
        [self](bool) {
            self->window_->setHidden(true);
            self->window_.reset();
            self->dim_.reset();
            self->panel_.reset();
            std::erase(shownAlerts(), self);
        });
}

} // namespace kit
