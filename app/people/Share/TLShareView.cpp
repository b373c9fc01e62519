/*
 * Builds the share sheet's panel and turns a target tap into one share-library call.
 * initWithShareContent stores the four values and then builds the panel. Each target button runs
 * its member action, bound weakly to the sheet. That action starts from linkRecord, adds the image
 * the way its platform takes it, and passes the record to share. share keeps the sheet alive until
 * the library's callback, which closes the sheet on success or failure and otherwise only
 * dismisses the Weibo overlay.
 */
#include "app/people/Share/TLShareView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+TouchArea.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <array>

namespace {

// Sizes in points; kIconSize is both the width and the height of a round target button.
constexpr double kIconSize = 50;
constexpr double kTargetsTop = 20;
constexpr double kNameGap = 6;
constexpr double kNameHeight = 18;
constexpr double kCancelHeight = 46;
constexpr double kPanelHeight = 170;

// One target: the mark drawn on its button, the name shown under it and used as the button's
// accessibility identifier, the button's colour, and the member action its tap runs.
struct Target {
    const char* mark;
    const char* name;
    std::uint32_t colour;
    void (TLShareView::*action)();
};

// Array order is left-to-right order on the panel: buildPanel pushes the buttons in this order and
// layoutSubviews puts index i in slot i.
const std::array<Target, 5> kTargets = {{
    {"微", "微信好友", 0x2DC100, &TLShareView::weixinShare},
    {"圈", "朋友圈", 0x1AAD19, &TLShareView::quanShare},
    {"博", "新浪微博", 0xE6162D, &TLShareView::weiboShare},
    {"Q", "QQ好友", 0x12B7F5, &TLShareView::qqShare},
    {"空", "QQ空间", 0xF5BE00, &TLShareView::qzoneShare},
}};

// The panel: five round target buttons with their names, evenly spread, and the cancel button at
// the bottom. Laid out by frame at whatever width the sheet gives it.
class SharePanel : public kit::View {
public:
    using kit::View::View;

    void layoutSubviews() override
    {
        const double width = bounds().width();
        const double slot = width / double(targets.size());
        // Worked example: a width of 320 gives a slot of 64 and a side gap of 7, so button i
        // starts at x = 64i + 7.
        const double side = (slot - kIconSize) / 2;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i]->setFrame({slot * double(i) + side, kTargetsTop, kIconSize, kIconSize});
            // The name hangs below the icon, inside its button, and takes touches as the icon does.
            names[i]->setFrame({-side, kIconSize + kNameGap, slot, kNameHeight});
            // Negative insets stretch the touch area sideways to the slot's edges and down over
            // the name; the top edge stays where it is.
            UIButton::setHitTestEdgeInsets(*targets[i], {0, -side, -(kNameGap + kNameHeight), -side});
        }
        // Cancel spans the full width at the bottom; at the initial height of 170 its top is at
        // 124.
        cancel->setFrame({0, bounds().height() - kCancelHeight, width, kCancelHeight});
    }

    // Filled by buildPanel in kTargets order, so targets[i] and names[i] always belong to the same
    // target.
    std::vector<std::shared_ptr<kit::Button>> targets;
    std::vector<std::shared_ptr<kit::Label>> names;
    std::shared_ptr<kit::Button> cancel;
};

} // namespace

// Created with make_shared, so the sheet is already owned by a shared_ptr when share later takes
// shared ownership of itself.
std::shared_ptr<TLShareView> TLShareView::initWithShareContent(
    std::string content, std::string title, std::string url, ShareImage image)
{
    auto sheet = std::make_shared<TLShareView>();
    sheet->content_ = std::move(content);
    sheet->title_ = std::move(title);
    sheet->url_ = std::move(url);
    sheet->image_ = std::move(image);
    sheet->buildPanel();
    return sheet;
}

void TLShareView::buildPanel()
{
    // The width of 320 only starts the panel off; layoutSubviews recomputes every frame at the
    // width the panel actually gets.
    auto panel = std::make_shared<SharePanel>(kit::Rect{0, 0, 320, kPanelHeight});
    panel->setBackgroundColor(UIColor::dd_colorWithHex(0xF7F7F7));
    for (const Target& target : kTargets) {
        auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
        button->setTitle(target.mark, kit::ControlState::Normal);
        button->setTitleColor(kit::Color{1, 1, 1, 1}, kit::ControlState::Normal);
        button->titleLabel()->setFont(UIFont::customFontOfSize(22));
        button->setBackgroundColor(UIColor::dd_colorWithHex(target.colour));
        button->setCornerRadius(kIconSize / 2);
        button->setAccessibilityIdentifier(target.name);
        button->addTarget(kit::weakCallback(this, target.action), kit::ControlEvents::TouchUpInside);
        auto name = std::make_shared<kit::Label>();
        name->setText(target.name);
        name->setFont(UIFont::customFontOfSize(12));
        name->setTextColor(UIColor::dd_textColorA());
        name->setTextAlignment(kit::TextAlignment::Center);
        // The name is a subview of its button, not of the panel, which is why layoutSubviews gives
        // it button-relative coordinates.
        button->addSubview(name);
        panel->addSubview(button);
        panel->targets.push_back(button);
        panel->names.push_back(name);
    }
    auto cancel = kit::Button::buttonWithType(kit::ButtonType::Custom);
    cancel->setTitle("取消", kit::ControlState::Normal);
    cancel->setTitleColor(UIColor::dd_textColorA(), kit::ControlState::Normal);
    cancel->titleLabel()->setFont(UIFont::customFontOfSize(16));
    cancel->setBackgroundColor(kit::Color{1, 1, 1, 1});
    cancel->addTarget(kit::weakCallback(this, &TLShareView::cancelAction), kit::ControlEvents::TouchUpInside);
    panel->addSubview(cancel);
    panel->cancel = cancel;
    addSubview(panel);
    // The panel becomes the holder view that shareView returns.
    setHolderView(panel);
}

// An address text goes through converToURL; when that conversion fails, the result is no image
// rather than the raw text. A picture or no image is returned as it is.
TLShareView::ShareImage TLShareView::preparedImage() const
{
    if (const auto* address = std::get_if<std::string>(&image_)) {
        if (auto url = NSString::converToURL(*address))
            return url->string();
        return std::monostate{};
    }
    return image_;
}

namespace {

// An empty link, or one that converToURL cannot parse, becomes no link at all rather than an empty
// text.
std::optional<std::string> linkOf(const std::string& url)
{
    if (url.empty())
        return std::nullopt;
    auto parsed = NSString::converToURL(url);
    return parsed ? std::optional<std::string>(parsed->string()) : std::nullopt;
}

} // namespace

kit::ShareContent TLShareView::linkRecord(kit::ShareContentType type) const
{
    kit::ShareContent record;
    record.text = content_;
    record.title = title_;
    record.url = linkOf(url_);
    record.type = type;
    return record;
}

// WeChat chat gets the unprepared image as its thumbnail and the prepared one as its main image.
void TLShareView::weixinShare()
{
    auto record = linkRecord(kit::ShareContentType::WebPage);
    record.thumbnail = image_;
    record.image = preparedImage();
    share(kit::SharePlatform::WechatSession, std::move(record));
}

void TLShareView::quanShare()
{
    auto record = linkRecord(kit::ShareContentType::Auto);
    record.thumbnail = preparedImage();
    share(kit::SharePlatform::WechatTimeline, std::move(record));
}

// Weibo takes the unprepared image. The overlay shown here is replaced by the success or error
// message, or is dismissed on any other state in share's callback.
void TLShareView::weiboShare()
{
    auto record = linkRecord(kit::ShareContentType::Auto);
    record.image = image_;
    kit::StatusOverlay::shared().show();
    share(kit::SharePlatform::SinaWeibo, std::move(record));
}

void TLShareView::qqShare()
{
    auto record = linkRecord(kit::ShareContentType::WebPage);
    record.thumbnail = preparedImage();
    share(kit::SharePlatform::QQFriend, std::move(record));
}

void TLShareView::qzoneShare()
{
    // QZone falls back to the title as its text when the content is empty.
    auto record = linkRecord(kit::ShareContentType::Auto);
    if (content_.empty())
        record.text = title_;
    record.thumbnail = preparedImage();
    share(kit::SharePlatform::QZone, std::move(record));
}

void TLShareView::share(kit::SharePlatform target, kit::ShareContent record)
{
    // The sheet stays alive until the library reports, even if it has been taken off screen.
    auto self = kit::sharedFrom(this);
    // The platform is reduced to a flag before capture, since the callback only needs to know
    // whether the Weibo overlay is up.
    const bool weibo = target == kit::SharePlatform::SinaWeibo;
    kit::ShareService::current()->share(
        target, record, [self, weibo](kit::ShareState state, std::optional<kit::Error> error) {
            // Success and Fail both close the sheet; Fail shows the error's description, or an
            // empty text when no error came. Any other state leaves the sheet open.
            switch (state) {
            case kit::ShareState::Success:
                kit::StatusOverlay::shared().showSuccess("分享成功!");
                self->hide();
                break;
            case kit::ShareState::Fail:
                kit::StatusOverlay::shared().showError(error ? error->description : std::string());
                self->hide();
                break;
            default:
                if (weibo)
                    kit::StatusOverlay::shared().dismiss();
                break;
            }
        });
}
