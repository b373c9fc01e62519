/*
 * Builds the question row on the shared card. The constructor adds a tap on the picture and a
 * place line above the bar. In the bar it adds an answer-count pill, a fixed word, three flag
 * slots in a storage view and an arrow. setModel refills every element from a question, and
 * imageTouched turns the question's full-size picture URLs into photo models for the group
 * browser.
 */
#include "app/questions/Home/TLHomeCell.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDImageQueue.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDStorageView.h"
#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/resources/DDImages.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kHomeCellSide = 10;

TLHomeCardCell::Look questionLook()
{
    const kit::EdgeInsets insets{4, 7, 4, 7};
    // The normal card gets no fill and the pressed card the highlight colour; both rows' text
    // colours come from the shared palette.
    return {UIImage::dd_cardImageWithInsets(insets, 4, std::nullopt),
        UIImage::dd_cardImageWithInsets(insets, 4, UIColor::dd_highLightColor()), UIColor::dd_textColorA(),
        UIColor::dd_textColorB()};
}

} // namespace

TLHomeCell::TLHomeCell(kit::TableViewCellStyle, std::string reuseIdentifier)
    : TLHomeCardCell(std::move(reuseIdentifier), questionLook())
{
    auto& box = container();
    auto& strip = bar();
    auto picture = imageBtn();
    auto details = subtitleLabel();

    picture->setImage(placeHolderImage());
    UIView::dd_addTapgestureWithTarget(*picture, [this](kit::GestureRecognizer&) { imageTouched(); });

    auto placeIcon = std::make_shared<DDImageView>(DDImages::imageNamed("home_location_icon"));
    auto place = UILabel::dd_labelWithFontSize(14, UIColor::dd_textBlueColor(), 1);
    box.addSubview(placeIcon);
    box.addSubview(place);
    // The place line sits 13 points above the bar and at least 10 below the details, so taller
    // details push the row taller rather than overlapping it.
    kit::makeConstraints(*place, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(box).offset(23);
        make.top().greaterThanOrEqualTo(details->bottomAnchor()).offset(kHomeCellSide);
        make.trailing().lessThanOrEqualTo(picture->leadingAnchor()).offset(-kHomeCellSide);
        make.bottom().equalTo(strip.topAnchor()).offset(-13);
    });
    kit::makeConstraints(*placeIcon, [&](kit::ConstraintMaker& make) {
        // The icon starts at the details' leading edge, 10 points in, while the label starts 23
        // points in, leaving 13 points for the icon.
        make.leading().equalTo(details);
        make.centerY().equalTo(place);
    });

    auto count = UILabel::dd_labelWithFontSize(14, UIColor::dd_colorWithHex(0x0D60C0), 1);
    auto pill =
        pillWithLabel(count, UIImage::dd_cardImageWithInsets({1, 1, 1, 1}, 4, UIColor::dd_colorWithHex(0xB7E7FF)));
    strip.addSubview(pill);
    kit::makeConstraints(*pill, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(strip).offset(kHomeCellSide);
        make.centerY().equalTo(strip);
    });

    auto word = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 1);
    word->setText("个回答");
    strip.addSubview(word);
    kit::makeConstraints(*word, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(pill->trailingAnchor()).offset(4);
        make.centerY().equalTo(strip);
    });

    auto icons = std::make_shared<DDStorageView>();
    icons->setSpace(kHomeCellSide);
    for (auto& slot : imageIconArr_) {
        slot = std::make_shared<DDImageView>();
        // An empty slot takes no room.
        kit::makeConstraints(*slot, [](kit::ConstraintMaker& make) {
            // Priority 200 sits below an image view's own size preferences, so a slot with an
            // image takes the image's size and an empty one collapses to 0 x 0.
            make.size().equalTo(kit::Size{0, 0}).priority(200);
        });
        icons->addview(slot);
    }
    strip.addSubview(icons);
    kit::makeConstraints(*icons, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(word->trailingAnchor()).offset(kHomeCellSide);
        make.centerY().equalTo(word);
    });

    auto arrow = std::make_shared<kit::ImageView>(DDImages::imageNamed("home_icon_arrow"));
    strip.addSubview(arrow);
    kit::makeConstraints(*arrow, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(strip);
        // The arrow ends where the picture ends, lining it up with the picture's right edge above.
        make.trailing().equalTo(picture->trailingAnchor());
    });

    locationLabel_ = place;
    replyNumLabel_ = count;
}

kit::ImagePtr TLHomeCell::placeHolderImage()
{
    static const kit::ImagePtr image = UIImage::dd_imageWithColor(UIColor::dd_placeHolderColor(), {58, 58});
    return image;
}

kit::ImagePtr TLHomeCell::recommednImage()
{
    return DDImageQueue::dequeueReusableImageWithName("home_icon_recommend");
}

kit::ImagePtr TLHomeCell::acceptImage()
{
    return DDImageQueue::dequeueReusableImageWithName("home_icon_accept");
}

kit::ImagePtr TLHomeCell::hotImage()
{
    return DDImageQueue::dequeueReusableImageWithName("home_icon_hot");
}

void TLHomeCell::setModel(const std::shared_ptr<TLQuestionModel>& model)
{
    model_ = model;
    if (!model)
        return;
    contentLabel()->setText(model->content);
    showThumbnail(model->picThumbs, placeHolderImage(), nullptr);
    locationLabel()->setText(model->district());
    // An empty count shows "0" rather than an empty pill.
    replyNumLabel()->setText(model->replycount.empty() ? "0" : model->replycount);
    // The corner mark shows only with two or more thumbnails; a question with one picture gets no
    // mark.
    moreImageIconView()->setHidden(model->picThumbs.size() < 2);
    subtitleLabel()->setText(model->extra);

    // All three slots are cleared first, since a reused row may still carry icons from its
    // previous question.
    for (const auto& slot : imageIconArr_)
        slot->setImage(nullptr);
    std::size_t next = 0;
    // Set flags fill slots from the first onward in this order. A question that is only accepted
    // and hot shows the accept icon in the first slot and the hot icon in the second, leaving the
    // third empty.
    const std::pair<bool, kit::ImagePtr (*)()> flags[] = {
        {model->good, &recommednImage}, {model->hascn, &acceptImage}, {model->hastj, &hotImage}};
    for (const auto& [on, image] : flags)
        if (on)
            imageIconArr_[next++]->setImage(image());
}

void TLHomeCell::imageTouched()
{
    auto question = model();
    if (!question || question->picUrls.empty())
        return;
    auto picture = imageBtn();
    std::vector<std::shared_ptr<ZDPhotoModel>> photos;
    for (const auto& url : question->picUrls) {
        auto photo = std::make_shared<ZDPhotoModel>();
        photo->url = url;
        // Every photo gets the same holder image and start view: the thumbnail currently shown and
        // the picture view itself.
        photo->holderImage = picture->image();
        photo->startView = picture;
        photos.push_back(std::move(photo));
    }
    // initWithPhotos may return null, in which case nothing is shown.
    if (auto browser = ZDGroupPhotoBrowser::initWithPhotos(std::move(photos)))
        browser->showWithIndex(0);
}
