/*
 * Builds and lays out the composer: a top bar with the title and the cancel button, a recipients
 * row, and the draft box with its send button kept above the keyboard. The draft view's text
 * observer keeps message_.body current and enables send only when the trimmed text is non-empty,
 * then asks for layout so the box can grow. send and cancel both lead into finish, which sets
 * finished_ before telling the delegate, so only the first of them reaches it; with no live
 * delegate, a default one dismisses the composer.
 */
#include "kit/media/MessageComposeViewController.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Trim.h"
#include "kit/media/SystemSheetLook.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/KeyboardFollower.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/TextView.h"

#include <algorithm>

namespace kit {
namespace {

using sheet::barColor;
using sheet::barHeight;
using sheet::textButton;
using sheet::tint;

// Height of the recipients row, of the title and cancel frames, and of the send button.
constexpr double rowHeight = 44;
constexpr double margin = 15;
// Room kept at the right edge for send; the draft box takes the rest of the width after two
// insets.
constexpr double sendWidth = 60;
constexpr double draftInset = 10;
const Color lineColor{0.78, 0.78, 0.8, 1};
const Color grey{0.56, 0.56, 0.58, 1};

std::shared_ptr<Label> label(Font font, Color color)
{
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

// A hairline along the bottom edge of the view.
void addBottomLine(View& view)
{
    // The line's frame is taken from the parent's current bounds, so the parent must already have
    // a size (bar_ and recipientsRow_ are built 320 wide). The mask then keeps the line full-width
    // and on the bottom edge as the parent resizes.
    auto line = std::make_shared<View>();
    line->setBackgroundColor(lineColor);
    line->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    line->setFrame({0, view.bounds().height() - 0.5, view.bounds().width(), 0.5});
    view.addSubview(line);
}

// Puts the separator only between items: two names give the first, the separator, then the second;
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& text : texts)
        all += (all.empty() ? "" : "、") + text;
    return all;
}

} // namespace

void MessageComposeViewControllerDelegate::messageComposeViewControllerDidFinishWithResult(
    MessageComposeViewController& controller, MessageComposeResult)
{
    controller.dismissViewController(true);
}

MessageComposeViewController::MessageComposeViewController() = default;
MessageComposeViewController::~MessageComposeViewController() = default;

bool MessageComposeViewController::canSendText()
{
    return MessageComposer::current()->canSendText();
}

void MessageComposeViewController::viewDidLoad()
{
    view()->setBackgroundColor({1, 1, 1, 1});

    // Built 320 wide so addBottomLine has a width to size its hairline from; the real width is set
    // in viewDidLayoutSubviews.
    bar_ = std::make_shared<View>(Rect{0, 0, 320, barHeight});
    bar_->setBackgroundColor(barColor);
    addBottomLine(*bar_);
    title_ = label({17, true}, {0, 0, 0, 1});
    title_->setText(titleText);
    title_->setTextAlignment(TextAlignment::Center);
    bar_->addSubview(title_);
    cancelButton_ = textButton(cancelTitle);
    cancelButton_->addTarget(weakCallback(this, &MessageComposeViewController::cancel), ControlEvents::TouchUpInside);
    bar_->addSubview(cancelButton_);
    view()->addSubview(bar_);

    recipientsRow_ = std::make_shared<View>(Rect{0, 0, 320, rowHeight});
    addBottomLine(*recipientsRow_);
    recipientsCaption_ = label(Font::systemFont(15), grey);
    recipientsCaption_->setText(recipientsCaption);
    recipientsRow_->addSubview(recipientsCaption_);
    recipientsLabel_ = label(Font::systemFont(15), tint);
    // The recipients are read once, here; calling setRecipients after the view loads changes
    // message_ but not this label.
    recipientsLabel_->setText(joined(message_.recipients));
    recipientsRow_->addSubview(recipientsLabel_);
    view()->addSubview(recipientsRow_);

    // The draft, in its field at the bottom, with "发送" beside it; its text starts where the box's
    // inset ends.
    draftBox_ = std::make_shared<View>();
    draftBox_->setBorderWidth(1);
    draftBox_->setBorderColor(lineColor);
    draftBox_->setCornerRadius(16);
    draftView_ = std::make_shared<TextView>();
    draftView_->setBackgroundColor({0, 0, 0, 0});
    draftView_->setFont(Font::systemFont(16));
    // The text view adds lineFragmentPadding inside its horizontal inset, so the side inset is
    // reduced by that amount to put the text exactly draftInset from the box's edge.
    const double side = draftInset - TextView::lineFragmentPadding;
    draftView_->setTextContainerInset({draftInset, side, draftInset, side});
    draftView_->setText(message_.body);
    draftBox_->addSubview(draftView_);
    view()->addSubview(draftBox_);
    // Tracks how far the keyboard covers the view; layout subtracts overlap() to lift the draft
    // and send.
    keyboard_ = std::make_unique<KeyboardFollower>(*view());
    sendButton_ = textButton(sendTitle, tint, {17, true});
    sendButton_->addTarget(weakCallback(this, &MessageComposeViewController::send), ControlEvents::TouchUpInside);
    view()->addSubview(sendButton_);
    // As on a phone, a message with nothing to say cannot be sent.
    auto draftChanged = [](MessageComposeViewController& self, const std::string& text) {
        self.message_.body = text;
        self.sendButton_->setEnabled(!trimmingBlanksAndBreaks(text).empty());
        self.view()->setNeedsLayout();
    };
    // Run once by hand so that send's enabled state matches the starting body before any edit; via
    // bindWeak, the same lambda then handles each later change.
    draftChanged(*this, message_.body);
    lifetime() += draftView_->observeText(bindWeak(this, draftChanged));
}

void MessageComposeViewController::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double width = bounds.width();
    bar_->setFrame({0, 0, width, barHeight});
    // The title leaves 80 points on each side and sits 20 points down, below the status bar share
    // of barHeight.
    title_->setFrame({80, 20, width - 160, rowHeight});
    cancelButton_->setFrame({width - 70, 20, 70, rowHeight});
    recipientsRow_->setFrame({0, barHeight, width, rowHeight});
    // The caption is exactly as wide as its text, and the recipients label starts where the
    // caption ends and runs to the right margin.
    const double recipientsLeft = margin + recipientsCaption_->intrinsicContentSize().width;
    recipientsCaption_->setFrame({margin, 0, recipientsLeft - margin, rowHeight});
    recipientsLabel_->setFrame({recipientsLeft, 0, width - recipientsLeft - margin, rowHeight});

    // On the keyboard while it is up.
    const double bottom = bounds.height() - keyboard_->overlap() - draftInset;
    const double boxWidth = width - 2 * draftInset - sendWidth;
    // The box takes the text's fitted height, capped at the room between the recipients row and
    // bottom, less one inset. On a 568-point screen with no keyboard, bottom is 558 and the cap is
    // 558 − 64 − 44 − 10 = 440; longer text scrolls inside the box.
    const double boxHeight =
        std::min(draftView_->sizeThatFits({boxWidth, 0}).height, bottom - barHeight - rowHeight - draftInset);
    draftBox_->setFrame({draftInset, bottom - boxHeight, boxWidth, boxHeight});
    draftView_->setFrame(draftBox_->bounds());
    // Send's bottom edge lines up with the box's, so both rise together with the keyboard.
    sendButton_->setFrame({width - sendWidth, bottom - rowHeight, sendWidth, rowHeight});
}

void MessageComposeViewController::send()
{
    // Checked before the message is handed over, so a second tap while the composer goes away
    // cannot send it twice.
    if (finished_)
        return;
    // The device's answer decides between Sent and Failed; either one ends the composer.
    finish(MessageComposer::current()->send(message_) ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposeViewController::cancel()
{
    finish(MessageComposeResult::Cancelled);
}

void MessageComposeViewController::finish(MessageComposeResult result)
{
    if (finished_)
        return;
    // Set before the delegate runs, so a tap arriving while the delegate dismisses returns at the
    // check above.
    finished_ = true;
    auto keep = shared_from_this(); // closing may let the last holder go
    if (auto delegate = delegate_.lock())
        delegate->messageComposeViewControllerDidFinishWithResult(*this, result);
    else
        MessageComposeViewControllerDelegate().messageComposeViewControllerDidFinishWithResult(*this, result);
}

} // namespace kit
