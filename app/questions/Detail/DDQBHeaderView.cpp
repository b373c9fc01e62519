/*
 * Builds and fills the head of question detail. initWithFrame makes the view and runs build once.
 * build stacks title, avatar and date, details, picture grid, place, crop line and a 45-high grey
 * bar holding the answer count, each tied to the part above it. It keeps weak handles to these
 * parts and the three top constraints whose gap can drop to 0. setQuestionModel then writes every
 * text and sets those gaps to 10 or 0, so parts the question lacks take no room. The bar's bottom
 * ties the header's height at medium priority.
 */
#include "app/questions/Detail/DDQBHeaderView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/Library/Widget/FRImageBoxView.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/Label.h"

namespace {

// The side margin, used on the left and the right of most rows.
constexpr double kHeaderSide = 17;

double screenWidth()
{
    return kit::Screen::main().bounds().width();
}

} // namespace

std::shared_ptr<DDQBHeaderView> DDQBHeaderView::initWithFrame(const kit::Rect& frame)
{
    // The constructor is private, so make_shared cannot reach it. build runs on the finished
    // object, before anyone can use the header.
    std::shared_ptr<DDQBHeaderView> header(new DDQBHeaderView(frame));
    header->build();
    return header;
}

DDQBHeaderView::DDQBHeaderView(const kit::Rect& frame) : kit::View(frame)
{
}

void DDQBHeaderView::build()
{
    setBackgroundColor(kit::Color::white(1));

    auto title = UILabel::dd_labelWithFontSize(18, UIColor::dd_textColorA(), 0);
    addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        // The title wraps onto as many lines as it needs, 17 in from both sides.
        make.leading().top().equalTo(this).offset(kHeaderSide);
        make.trailing().equalTo(this).offset(-kHeaderSide);
    });

    auto avatar = DDRoundAvatarView::initWithSize({26, 26});
    // Said by screen readers, and found by scripts whatever the header's height above it.
    avatar->setAccessibilityLabel("提问者头像");
    addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(title);
        make.top().equalTo(title->bottomAnchor()).offset(10);
        make.size().equalTo(kit::Size{26, 26});
    });

    auto time = UILabel::dd_labelWithFontSize(13, UIColor::dd_textColorB(), 1);
    addSubview(time);
    kit::makeConstraints(*time, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(avatar->trailingAnchor()).offset(10);
        make.centerY().equalTo(avatar);
    });

    auto details = UILabel::dd_labelWithFontSize(16, UIColor::dd_textColorB(), 0);
    addSubview(details);
    kit::makeConstraints(*details, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(this).offset(kHeaderSide);
        make.trailing().equalTo(this).offset(-kHeaderSide);
        // This gap is kept so setQuestionModel can set it to 10 with details or 0 without them.
        contentTopCs_ = make.top().equalTo(avatar->bottomAnchor()).offset(verticalSpace);
    });

    auto grid = std::make_shared<FRImageBoxView>();
    // The grid's wrap width on a 375-wide screen is 375 - 34 - 80 = 261.
    grid->setPreferredMaxLayoutWidth(screenWidth() - 2 * kHeaderSide - 80);
    addSubview(grid);
    kit::makeConstraints(*grid, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(details);
        imageBoxTopCs_ = make.top().equalTo(details->bottomAnchor()).offset(verticalSpace);
    });

    auto placeIcon = std::make_shared<DDImageView>(DDImages::imageNamed("home_location_icon"));
    auto place = UILabel::dd_labelWithFontSize(14, UIColor::dd_textBlueColor(), 0);
    // Labels whose width follows their text (place, crop, answer count) wrap at a width of their own:
    // measured at their last width, a longer text would wrap where a shorter one ended.
    place->setPreferredMaxLayoutWidth(screenWidth() - 30 - 10);
    addSubview(placeIcon);
    addSubview(place);
    kit::makeConstraints(*placeIcon, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(details);
        make.centerY().equalTo(place);
    });
    kit::makeConstraints(*place, [&](kit::ConstraintMaker& make) {
        // The place text starts 30 from the left, past the icon at the 17 margin, and stays at
        // least 10 from the right. This matches its wrap width of the screen less 40.
        make.leading().equalTo(this).offset(30);
        make.trailing().lessThanOrEqualTo(this).offset(-10);
        make.top().equalTo(grid->bottomAnchor()).offset(10);
    });

    auto caption = UILabel::dd_labelWithFontSize(17, UIColor::dd_textColorA(), 0);
    auto crop = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 0);
    // The caption keeps its one line; the crop name wraps instead.
    UIView::dd_contentStronger(*caption);
    caption->setPreferredMaxLayoutWidth(screenWidth() - 2 * kHeaderSide);
    addSubview(caption);
    addSubview(crop);
    kit::makeConstraints(*caption, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(this).offset(kHeaderSide);
        // This gap is kept so the crop line can collapse.
        cropNameTopCs_ = make.top().equalTo(place->bottomAnchor()).offset(verticalSpace);
    });
    caption->setText("作物名称:");
    // The caption's text is set just above, before this line, because the crop's wrap width is the
    // screen less 34, less 15, less the caption's measured width.
    crop->setPreferredMaxLayoutWidth(screenWidth() - 2 * kHeaderSide - 15 - caption->intrinsicContentSize().width);
    kit::makeConstraints(*crop, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(caption->trailingAnchor()).offset(15);
        make.trailing().lessThanOrEqualTo(this).offset(-kHeaderSide);
        make.centerY().equalTo(caption);
    });

    auto bar = std::make_shared<kit::View>();
    bar->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    addSubview(bar);
    kit::makeConstraints(*bar, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(this);
        make.top().equalTo(caption->bottomAnchor()).offset(10);
        make.height().equalTo(45);
        // At medium priority, this bottom tie gives way when it conflicts with a fixed height set
        // on the header.
        make.bottom().equalTo(this).priorityMedium();
    });
    UIView::dd_addBorderWithType(*bar, UIView::DDBorderTop);

    auto count = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 0);
    count->setPreferredMaxLayoutWidth(screenWidth() - 2 * kHeaderSide);
    bar->addSubview(count);
    kit::makeConstraints(*count, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(bar).offset(kHeaderSide);
        // The count sits 5 below the bar's centre.
        make.centerY().equalTo(bar).offset(5);
    });

    // The view tree owns the parts; the header keeps only weak handles to them.
    titleLabel_ = title;
    avatarView_ = avatar;
    imageBoxView_ = grid;
    timeLabel_ = time;
    contentLabel_ = details;
    locationLabel_ = place;
    flagCropLabel_ = caption;
    cropNameLabel_ = crop;
    replyCountLabel_ = count;
}

void DDQBHeaderView::setQuestionModel(const std::shared_ptr<TLQuestionModel>& model)
{
    questionModel_ = model;
    // A null model clears the weak reference, and the parts keep what they showed before.
    if (!model)
        return;
    titleLabel_.lock()->setText(model->content);
    contentLabel_.lock()->setText(model->extra);
    // With details the gap below the avatar is 10. With none it is 0, and the empty label adds no
    // height.
    contentTopCs_->offset(NSString::dd_isValid(model->extra) ? verticalSpace : 0);
    locationLabel_.lock()->setText(model->district());
    replyCountLabel_.lock()->setText(kit::format("%@个回答", {model->replycount}));

    auto avatar = avatarView_.lock();
    const DDUser* asker = model->asker.get();
    // With no asker, or a portrait address that does not convert, the avatar gets an empty address
    // and uid 0.
    const auto portrait = asker ? NSString::converToURL(asker->portraitUrl) : std::nullopt;
    avatar->setAvatarWithUrl(portrait ? portrait->string() : std::string());
    avatar->setUid(kit::Value(asker ? asker->uid() : 0));
    timeLabel_.lock()->setText(model->createTimeStr());

    const auto& pictures = model->imageModelArray();
    imageBoxView_.lock()->setImgModelArray(pictures);
    // Without pictures the grid's gap is 0, and the place line moves up under the details.
    imageBoxTopCs_->offset(pictures.empty() ? 0 : verticalSpace);

    cropNameLabel_.lock()->setText(model->crop);
    const bool hasCrop = NSString::dd_isValid(model->crop);
    // Without a crop, the gap above the crop line drops to 0.
    cropNameTopCs_->offset(hasCrop ? verticalSpace : 0);
    auto caption = flagCropLabel_.lock();
    caption->setHidden(!hasCrop);
    // The caption is hidden and its text emptied. A hidden label still takes its place in the
    // layout, but an empty one measures no height, so the bar rises to the place line.
    caption->setText(hasCrop ? "作物名称:" : "");
}
