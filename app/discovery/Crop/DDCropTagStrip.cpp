/*
 * Builds the strip as a height constraint over a full-size scrollable storage view that holds the
 * tag buttons. addCrop makes a tag, links it to its crop through someObj and marks the crop
 * selected; removeTag undoes both. The constraint's offset switches between kHeight and 0 when the
 * first tag arrives or the last one leaves. crops() reads the chosen crops back from the tags, so
 * the storage view's order is the only record of them.
 */
#include "app/discovery/Crop/DDCropTagStrip.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDScrollableStorageView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kCropTagHeight = 28;

} // namespace

std::shared_ptr<DDCropTagStrip> DDCropTagStrip::initWithTapped(
    std::function<void(const std::shared_ptr<DDButton>&)> tapped)
{
    // The constructor is private, so make_shared cannot be used; build() adds the subviews once
    // the object exists.
    std::shared_ptr<DDCropTagStrip> strip(new DDCropTagStrip(std::move(tapped)));
    strip->build();
    return strip;
}

void DDCropTagStrip::build()
{
    // The height constraint is kept so that addCrop and removeTag can move it through offset.
    kit::makeConstraints(*this, [&](kit::ConstraintMaker& make) { heightCs_ = make.height().equalTo(kHeight); });
    UIView::dd_addTopBorder(*this);
    auto chain = DDScrollableStorageView::initWithFrame({});
    addSubview(chain);
    kit::makeConstraints(*chain, [&](kit::ConstraintMaker& make) { make.edges().equalTo(*this); });
    storageView_ = chain;
}

std::vector<std::shared_ptr<DDCrop>> DDCropTagStrip::crops() const
{
    std::vector<std::shared_ptr<DDCrop>> chosen;
    // Every stored view is taken to be a DDButton, and a tag without an object is skipped.
    if (auto chain = storageView())
        for (const auto& view : chain->viewArray())
            if (auto crop = std::static_pointer_cast<DDCrop>(std::static_pointer_cast<DDButton>(view)->someObj()))
                chosen.push_back(crop);
    return chosen;
}

std::shared_ptr<DDButton> DDCropTagStrip::tagBtnWithTitle(const std::string& title)
{
    auto tag = DDButton::buttonWithType(kit::ButtonType::System);
    tag->setTitle(title, kit::ControlState::Normal);
    tag->setTitleColor(UIColor::dd_lightGreenColor(), kit::ControlState::Normal);
    tag->titleLabel()->setFont(UIFont::customFontOfSize(16));
    tag->setBorderColor(UIColor::dd_lightGreenColor());
    tag->setBorderWidth(1);
    tag->setCornerRadius(4);
    tag->setIntrinsicExtendWidth(20);
    kit::makeConstraints(*tag, [](kit::ConstraintMaker& make) { make.height().equalTo(kCropTagHeight); });
    // The tag is captured weakly, so its own target does not keep it alive. The strip is bound
    // weakly too, so a tap after the strip is gone does nothing.
    std::weak_ptr<DDButton> weakTag = tag;
    tag->addTarget(kit::bindWeak(this,
                       [weakTag](DDCropTagStrip& self, kit::Control&) {
                           if (self.tapped_)
                               self.tapped_(weakTag.lock());
                       }),
        kit::ControlEvents::TouchUpInside);
    return tag;
}

void DDCropTagStrip::addCrop(const std::shared_ptr<DDCrop>& crop)
{
    auto tag = tagBtnWithTitle(crop->name);
    // The crop is marked before its tag is stored, so rows reloaded afterwards hide their add
    // button.
    crop->selected = true;
    tag->setSomeObj(crop);
    auto chain = storageView();
    chain->addview(tag);
    // Each new tag sets the same offset again, so the strip stays 50 high whether it holds one tag
    // or five.
    heightCs_->offset(kHeight);
    chain->setHidden(false);
}

void DDCropTagStrip::removeTag(const std::shared_ptr<DDButton>& tag)
{
    auto chain = storageView();
    // A null tag skips removal and only checks for emptiness, which is how the picker collapses a
    // strip that starts with nothing in it.
    if (tag) {
        chain->removeView(tag);
        if (auto crop = std::static_pointer_cast<DDCrop>(tag->someObj()))
            crop->selected = false;
    }
    // The strip collapses and hides only when the last tag has left.
    if (chain->viewArray().empty()) {
        heightCs_->offset(0);
        chain->setHidden(true);
    }
}
