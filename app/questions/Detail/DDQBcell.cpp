/*
 * Builds and fills one answer row. build lays out a white card holding the avatar, name, time,
 * text, a square picture, the area, two tag slots and a three-button count strip, keeping weak
 * handles to each view and strong handles to three vertical gaps. setModel pushes a TLReplyModel
 * into those views and sets the picture, area and tag gaps to 0 when that part is empty, so a
 * reused row collapses what its answer lacks. Agree and disagree taps climb from the button to its
 * row, which hands the reply and the button to its delegate. build must run before setModel, and
 * the constructor does that.
 */
#include "app/questions/Detail/DDQBcell.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/DDImageQueue.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/questions/Model/TLReplyModel.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/Label.h"

namespace {

// Side inset for the avatar, the time and the text; everything aligned to the text inherits it, so
// the card's content sits 17 points in from either edge.
constexpr double kAnswerSide = 17;

// Returns a fresh separator view on each call, since one view can have only one superview.
std::shared_ptr<kit::ImageView> sepLine()
{
    return std::make_shared<kit::ImageView>(UIImage::dd_sepLineImage());
}

// The row a strip button sits in. Found at the tap rather than bound when the row is built: the
// row is not yet held by a shared_ptr then.
DDQBcell* owningCell(kit::View& button)
{
    // Starts at the button's parent and climbs. With the strip inside the card inside the content
    // view, the first DDQBcell met is the row. Returns null when the button is not in a row.
    for (kit::View* view = button.superview(); view; view = view->superview())
        if (auto* cell = dynamic_cast<DDQBcell*>(view))
            return cell;
    return nullptr;
}

// A count as the service sent it; a missing one reads 0.
std::string countText(const std::string& count)
{
    // Example: "" gives "0" and "12" stays "12"; the text is never parsed.
    return count.empty() ? "0" : count;
}

} // namespace

DDQBcell::DDQBcell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    // From here on every subview and all three gap constraints exist, so setModel can run on any
    // constructed row.
    build();
}

std::shared_ptr<kit::View> DDQBcell::makeSelectedBackground() const
{
    // A selected row keeps its colour.
    auto background = std::make_shared<kit::View>();
    background->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    return background;
}

void DDQBcell::build()
{
    // The row, its content view and the selected background share one colour, so only the white
    // card and the strip beneath it stand out.
    setBackgroundColor(UIColor::dd_commonBackGroundColor());
    kit::View* content = contentView();
    content->setBackgroundColor(UIColor::dd_commonBackGroundColor());

    auto card = std::make_shared<kit::View>();
    card->setBackgroundColor(kit::Color::white(1));
    content->addSubview(card);
    kit::makeConstraints(*card, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(content);
        // The card stops 8 points above the row's bottom, leaving a band of the background colour
        // between answers; at medium priority it gives way instead of conflicting when the row is
        // too short to hold it.
        make.bottom().equalTo(content).offset(-8).priorityMedium();
    });

    auto avatar = DDRoundAvatarView::initWithSize({28, 28}, kit::Color::white(1), UIColor::dd_highLightColor());
    card->addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(kAnswerSide);
        make.top().equalTo(card).offset(10);
        make.size().equalTo(kit::Size{28, 28});
    });

    auto name = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    card->addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(avatar->trailingAnchor()).offset(10);
        make.centerY().equalTo(avatar);
    });

    auto time = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    card->addSubview(time);
    kit::makeConstraints(*time, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(card).offset(-kAnswerSide);
        make.centerY().equalTo(avatar);
    });

    auto topLine = sepLine();
    card->addSubview(topLine);
    kit::makeConstraints(*topLine, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        // Hangs 10 points below the avatar, so the header band is 10 + 28 + 10 points tall.
        make.top().equalTo(avatar->bottomAnchor()).offset(10);
    });

    auto text = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 0);
    card->addSubview(text);
    kit::makeConstraints(*text, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(kAnswerSide);
        make.trailing().equalTo(card).offset(-kAnswerSide);
        // The text is the column that the picture, the area icon and the first tag line up with.
        make.top().equalTo(topLine->bottomAnchor()).offset(10);
    });

    auto picture = std::make_shared<kit::ImageView>();
    picture->setContentMode(kit::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    UIView::dd_contentWeaker(*picture);
    card->addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(text);
        // Kept so setModel can drop the 10-point gap above the picture to 0 when the answer has
        // none; otherwise an empty picture would still leave a 10-point hole.
        imageTopCs_ = make.top().equalTo(text->bottomAnchor()).offset(verticalSpace);
        // Because height follows width, the picture is a square no wider than 80 points.
        make.width().lessThanOrEqualTo(80);
        // No picture, no room.
        make.width().equalTo(0).priority(200);
        make.height().equalTo(picture->widthAnchor());
    });

    auto areaIcon = std::make_shared<DDImageView>(DDImages::imageNamed("home_location_icon"));
    // Wrap width is the screen less both side insets, the 5-point gap and the icon: on a 375-point
    // screen with a 12-point icon, 375 − 34 − 5 − 12 = 324 points.
    auto area = UILabel::dd_labelWithFontSize(14, UIColor::dd_textBlueColor(), 0);
    // Its width follows its text, so it wraps at a width of its own: measured at its last width, a
    // reused row would wrap a longer area where the shorter one ended.
    area->setPreferredMaxLayoutWidth(
        kit::Screen::main().bounds().width() - 2 * kAnswerSide - 5 - areaIcon->intrinsicContentSize().width);
    card->addSubview(areaIcon);
    card->addSubview(area);
    kit::makeConstraints(*areaIcon, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(text);
        make.centerY().equalTo(area);
    });
    kit::makeConstraints(*area, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(areaIcon->trailingAnchor()).offset(5);
        // With only an upper bound, a short area ends early instead of stretching to the card's
        // edge.
        make.trailing().lessThanOrEqualTo(card).offset(-kAnswerSide);
        // Kept so setModel can drop this gap to 0 when the replier has no area.
        locationLabelTopCs_ = make.top().equalTo(picture->bottomAnchor()).offset(verticalSpace);
    });

    auto tagA = std::make_shared<DDImageView>();
    auto tagB = std::make_shared<DDImageView>();
    card->addSubview(tagA);
    card->addSubview(tagB);
    // An empty slot takes no room.
    for (const auto& slot : {tagA, tagB})
        kit::makeConstraints(*slot, [](kit::ConstraintMaker& make) {
            make.size().equalTo(kit::Size{0, 0}).priority(200);
        });
    kit::makeConstraints(*tagA, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(text);
        // Only tagA's gap is kept: tagB is centred on tagA, so moving tagA moves the whole tag
        // row.
        tagViewTopCs_ = make.top().equalTo(area->bottomAnchor()).offset(verticalSpace);
    });
    kit::makeConstraints(*tagB, [&](kit::ConstraintMaker& make) {
        // Sits 17 points right of tagA. setModel fills tagA first, so tagB only ever shows beside
        // a filled tagA.
        make.leading().equalTo(tagA->trailingAnchor()).offset(kAnswerSide);
        make.centerY().equalTo(tagA);
    });

    auto bottomLine = sepLine();
    card->addSubview(bottomLine);
    kit::makeConstraints(*bottomLine, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        // With all three gaps at 0 and the empty parts at zero size, this line sits 10 points
        // below the text.
        make.top().equalTo(tagA->bottomAnchor()).offset(10);
    });

    auto strip = buildButtonStrip();
    card->addSubview(strip);
    kit::makeConstraints(*strip, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(card);
        make.top().equalTo(bottomLine->bottomAnchor());
        // The strip is 40 points tall and pins the card's bottom, so the card's height, and the
        // row's, is the sum of the chain from the avatar down to the strip.
        make.height().equalTo(40);
    });
    // On top of everything the card holds.
    UIView::dd_addBorderWithType(*card, UIView::DDBorderTop);
    UIView::dd_addBorderWithType(*card, UIView::DDBorderBottom);

    // The card, owned by the content view, holds every subview; the row keeps only weak handles,
    // which lock for as long as that hierarchy lives.
    avatarView_ = avatar;
    nameLabel_ = name;
    timeLabel_ = time;
    contentLabel_ = text;
    qImageView_ = picture;
    locationIcon_ = areaIcon;
    locationLabel_ = area;
    tagViewA_ = tagA;
    tagViewB_ = tagB;
}

std::shared_ptr<kit::View> DDQBcell::buildButtonStrip()
{
    auto strip = std::make_shared<kit::View>();
    auto dig = operactionBtn();
    dig->setImage(DDImages::imageNamed("qb_dig"), kit::ControlState::Normal);
    dig->setImage(DDImages::imageNamed("qb_digH"), kit::ControlState::Selected);
    // Agree's icon is moved 4 points up; disagree's, below, is moved 4 points down.
    dig->setImageEdgeInsets({-4, 0, 0, 0});
    UIButton::dd_addTarget(*dig, [](kit::Control& sender) {
        // The static_cast holds because both strip buttons come from operactionBtn, which makes
        // DDButtons.
        if (DDQBcell* cell = owningCell(sender))
            cell->digAction(static_cast<DDButton&>(sender));
    });
    auto undig = operactionBtn();
    undig->setImage(DDImages::imageNamed("qb_undig"), kit::ControlState::Normal);
    undig->setImage(DDImages::imageNamed("qb_undigH"), kit::ControlState::Selected);
    undig->setImageEdgeInsets({4, 0, 0, 0});
    UIButton::dd_addTarget(*undig, [](kit::Control& sender) {
        if (DDQBcell* cell = owningCell(sender))
            cell->undigAction(static_cast<DDButton&>(sender));
    });
    auto reask = operactionBtn();
    // Only shows the count: a tap there is a tap on the row.
    reask->setUserInteractionEnabled(false);

    // Multipliers on the strip's centre x. For a 360-point strip the centre is 180, so the buttons
    // centre at 60, 180 and 300, each 0.333 × 360 ≈ 120 wide, splitting the strip into thirds.
    const double centres[] = {1.0 / 3, 1, 5.0 / 3};
    int i = 0;
    for (const auto& button : {dig, undig, reask}) {
        strip->addSubview(button);
        // The block runs inside makeConstraints, so i steps through centres in the order dig,
        // undig, reask.
        kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
            make.width().equalTo(strip->widthAnchor()).multipliedBy(0.333);
            make.centerY().equalTo(strip);
            make.centerX().equalTo(strip->centerXAnchor()).multipliedBy(centres[i++]);
        });
    }
    for (const auto& button : {dig, undig}) {
        auto line = sepLine();
        strip->addSubview(line);
        kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
            make.height().equalTo(strip->heightAnchor()).multipliedBy(0.5);
            make.centerY().equalTo(strip);
            // Dividers sit on the trailing edges of agree and disagree, giving two half-height
            // lines between the three thirds.
            make.trailing().equalTo(button->trailingAnchor());
        });
    }
    digBtn_ = dig;
    undigBtn_ = undig;
    reaskBtn_ = reask;
    return strip;
}

std::shared_ptr<DDButton> DDQBcell::operactionBtn()
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    // setModel selects a button when the user has voted; the title then turns light green, and the
    // caller's Selected image shows.
    button->setTitleColor(UIColor::dd_textColorB(), kit::ControlState::Normal);
    button->setTitleColor(UIColor::dd_lightGreenColor(), kit::ControlState::Selected);
    button->titleLabel()->setFont(UIFont::customFontOfSize(14));
    return button;
}

kit::ImagePtr DDQBcell::placeHolderImage()
{
    // Built on the first call and kept for the rest of the process, so every row's picture load
    // shows the same placeholder instance.
    static const kit::ImagePtr image = UIImage::dd_imageWithColor(UIColor::dd_placeHolderColor(), {80, 80});
    return image;
}

void DDQBcell::setModel(const std::shared_ptr<TLReplyModel>& model)
{
    model_ = model;
    // A null answer only resets the weak pointer; the views keep what the previous answer put
    // there.
    if (!model)
        return;
    const DDUser* replier = model->replier.get();
    // Without a replier, the name, area and avatar URL come out empty and the uid is 0.
    const std::string areaText = replier ? replier->area : std::string();

    nameLabel_.lock()->setText(replier ? replier->name : std::string());
    timeLabel_.lock()->setText(model->createTimeStr());
    contentLabel_.lock()->setText(model->content);

    auto avatar = avatarView_.lock();
    const auto portrait = replier ? NSString::converToURL(replier->portraitUrl) : std::nullopt;
    // The URL is empty when there is no replier or converToURL gives nothing for the portrait.
    avatar->setAvatarWithUrl(portrait ? portrait->string() : std::string());
    avatar->setUid(kit::Value(replier ? replier->uid() : 0));

    const bool hasArea = NSString::dd_isValid(areaText);
    // The area gap is 10 when dd_isValid accepts the text, else 0. The label takes the text either
    // way, so a reused row never keeps the previous answer's area.
    locationLabelTopCs_->offset(hasArea ? verticalSpace : 0);
    locationIcon_.lock()->setHidden(!hasArea);
    locationLabel_.lock()->setText(areaText);

    auto picture = qImageView_.lock();
    const auto thumb = model->picThumbs.empty() ? std::nullopt : NSString::converToURL(model->picThumbs.front());
    if (thumb) {
        kit::setImageWithURL(*picture, thumb->string(), placeHolderImage(), kit::ImageLoadOptions::Tile);
        imageTopCs_->offset(verticalSpace);
    } else {
        // Cancelling first keeps a load started for the row's previous answer from landing here
        // after reuse; clearing the image lets the weak zero width collapse the picture.
        kit::cancelCurrentImageLoad(*picture);
        picture->setImage(nullptr);
        imageTopCs_->offset(0);
    }

    auto tagA = tagViewA_.lock();
    auto tagB = tagViewB_.lock();
    // Both slots are cleared first because a reused row may still carry another answer's tags.
    tagA->setImage(nullptr);
    tagB->setImage(nullptr);
    DDImageView* freeSlot = tagA.get();
    // Recommended takes slot A and moves the free slot to B; hot goes into whichever slot is free.
    // Both set gives A recommend and B hot, only hot gives A hot, and neither leaves both empty.
    if (TLNumbers::integerValue(model->recommended) != 0) {
        tagA->setImage(DDImageQueue::dequeueReusableImageWithName("qb_tag_recommend"));
        freeSlot = tagB.get();
    }
    if (model->istuijian != 0)
        freeSlot->setImage(DDImageQueue::dequeueReusableImageWithName("qb_tag_hot"));
    // tagA is always filled before tagB, so an empty tagA means no tags at all and the gap goes to
    // 0.
    tagViewTopCs_->offset(tagA->image() ? verticalSpace : 0);

    auto dig = digBtn_.lock();
    auto undig = undigBtn_.lock();
    auto reask = reaskBtn_.lock();
    // Agree and disagree show "0" for a missing count; the follow-up count is passed through as
    // the service sent it.
    dig->setTitle(kit::format("  同意  (%@)", {countText(model->zancount)}), kit::ControlState::Normal);
    undig->setTitle(kit::format("  不同意  (%@)", {countText(model->disapproval)}), kit::ControlState::Normal);
    reask->setTitle(kit::format("  追问  (%@)", {model->talkcount}), kit::ControlState::Normal);
    // A flag above 0 marks the user's own vote and selects that button.
    dig->setSelected(model->haszan > 0);
    undig->setSelected(model->hasdisapproval > 0);
    // Once agreed or disagreed, neither button reacts any more.
    const bool undecided = model->haszan <= 0 && model->hasdisapproval <= 0;
    dig->setUserInteractionEnabled(undecided);
    undig->setUserInteractionEnabled(undecided);
}

void DDQBcell::digAction(DDButton& sender)
{
    // The reply is passed as the weak model locks now, which is null if nothing else holds it any
    // more; with no delegate the tap does nothing.
    if (auto delegate = delegate_.lock())
        delegate->qbCellDigWithReplyModel(*this, model_.lock(), sender);
}

void DDQBcell::undigAction(DDButton& sender)
{
    if (auto delegate = delegate_.lock())
        delegate->qbCellUndigWithReplyModel(*this, model_.lock(), sender);
}
