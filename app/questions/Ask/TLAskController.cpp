/*
 * Builds the question form. A scrolling card holds the title, description, photo row, location
 * button and crop field. Under it sit a bottom bar and a photo panel, which DDAskBarSlider moves
 * with the keyboard and with pans. The inputs write trimmed text into TLAskContentModel, grid
 * picks become image views in the row, and locating fills lat, lon and district. The unsent
 * question is read from user defaults on load and stored when the controller is destroyed, or
 * removed after success. Submitting hands the form and the model to DDAskSending, whose end
 * re-enables the submit button or dismisses the form.
 */
#include "app/questions/Ask/TLAskController.h"

#include "app/Library/Base/DDOneShotLocation.h"
#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIButton+TouchArea.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDScrollContentView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/Library/Widget/TLSepLineView.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "app/questions/Ask/DDAskImageContainerView.h"
#include "app/resources/DDImages.h"
#include "kit/device/Location.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/lists/ScrollView.h"

namespace {

constexpr const char* blankTitleText = "请填写提问内容";
constexpr double dismissDelay = 0.7;

// A hairline along the top or the bottom edge of the view.
void addHairline(kit::View& view, bool top)
{
    auto line = std::make_shared<TLSepLineView>();
    view.addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(view);
        (top ? make.top() : make.bottom()).equalTo(view);
        make.height().equalTo(UIImage::dd_hairline());
    });
}

std::shared_ptr<DDTextField> formField(const std::string& placeholder)
{
    auto field = std::make_shared<DDTextField>();
    // The field's own background is cleared, so the white of the card shows through.
    field->setBackground(nullptr);
    field->setPlaceholder(placeholder);
    return field;
}

// The place's parts that are known, one blank between two.
std::string districtOf(const kit::Placemark& place)
{
    // Known parts are joined by one blank: "A" and "B" give "A B"; an empty area with "B" gives
    // "B"; both empty give "".
    std::string text = place.administrativeArea;
    if (!place.subLocality.empty())
        text += (text.empty() ? "" : " ") + place.subLocality;
    return text;
}

std::shared_ptr<DDButton> barImageButton(const char* image)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    // If the image is missing, the button has none.
    if (auto picture = DDImages::imageNamed(image))
        button->setImage(UIImage::dd_originalImage(*picture), kit::ControlState::Normal);
    return button;
}

} // namespace

TLAskController::~TLAskController()
{
    // A sending keeps the form alive until it ends, so this runs after any sending. hasSubmit_
    // then decides between storing the question and removing it.
    saveUnsent();
}

const std::shared_ptr<TLAskContentModel>& TLAskController::askContentModel()
{
    // The model is made lazily. submitSucceed resets it, so a later call makes a fresh, empty one.
    if (!askContentModel_)
        askContentModel_ = std::make_shared<TLAskContentModel>();
    return askContentModel_;
}

// Opening ------------------------------------------------------------------------------------------

void TLAskController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("提问");
    auto cancelButton = addLeftItemWithTitle("取消", kit::weakCallback(this, &TLAskController::cancel));
    // Widens the touch area of the cancel button by the given insets.
    UIButton::setHitTestEdgeInsets(*cancelButton, {0, 0, 3, 30});
    submitButton_ = addRightItemWithTitle("提交", kit::weakCallback(this, &TLAskController::submit));
    setupViews();
    bindFields();
    if (locationServiceAvailable())
        updateLocation();
    // This runs after bindFields because the cached texts are set through the observed inputs.
    loadCached();
}

void TLAskController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    // Editing ends so that the keyboard goes as the form leaves.
    view()->endEditing(true);
}

void TLAskController::setupViews()
{
    auto& root = view();
    // The scroll view's bottom constraint is kept so it can be handed to the slider together with
    // the bar's bottom constraint.
    std::shared_ptr<kit::MadeConstraint> scrollBottom;
    auto scroll = std::make_shared<kit::ScrollView>();
    scroll->setAlwaysBounceHorizontal(false);
    scroll->setScrollsToTop(false);
    // Inserted at index 0, below the bar and the layers added later.
    root->insertSubview(scroll, 0);
    kit::makeConstraints(*scroll, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(root);
        scrollBottom = make.bottom().equalTo(root);
    });
    auto content = std::make_shared<DDScrollContentView>();
    scroll->addSubview(content);
    kit::makeConstraints(*content, [&](kit::ConstraintMaker& make) {
        make.leading().top().trailing().equalTo(scroll);
        // The content is as wide as the root, so the form only scrolls vertically.
        make.bottom().lessThanOrEqualTo(scroll).priorityLow();
        make.width().equalTo(root);
    });
    setContentScrollView(scroll);
    setEnableContentScroll(true);
    buildCard(*content);
    // The slider is built after buildCard because it needs contentHolderView_ and
    // imageContainerView_ to exist.
    slider_ = std::make_shared<DDAskBarSlider>(
        root, contentHolderView_, imageContainerView_, buildBar(), std::move(scrollBottom));
    enableKeybordNotificationWithShowBlock(kit::bindWeak(this,
                                               [](TLAskController& self, const kit::Rect& frame, double duration) {
                                                   self.keyboardShown(frame, duration);
                                               }),
        kit::bindWeak(this, [](TLAskController& self, double duration) { self.keyboardHidden(duration); }));
    slider_->rest();
}

void TLAskController::viewDidLayoutSubviews()
{
    DDBaseViewController::viewDidLayoutSubviews();
    // slider_ exists only after setupViews has run, and layout may come before that.
    if (slider_)
        slider_->rootLaidOut();
}

void TLAskController::buildCard(kit::View& content)
{
    auto card = std::make_shared<kit::View>();
    card->setBackgroundColor(kit::Color::white(1));
    content.addSubview(card);
    kit::makeConstraints(*card, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(content);
        // The card ends at least 10 points above the bottom of the content.
        make.bottom().lessThanOrEqualTo(content).offset(-10);
    });
    addHairline(*card, false);
    contentHolderView_ = card;

    auto title = formField("简单描述您的问题");
    title->setReturnKeyType(kit::ReturnKeyType::Next);
    // The delegate lets textFieldShouldReturn move focus on from the title.
    title->setDelegate(kit::sharedFrom(this));
    card->addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(card);
        make.height().equalTo(48);
    });
    addHairline(*title, false);
    titleField_ = title;

    auto description = std::make_shared<DDPlaceHolderTextView>();
    description->setScrollEnabled(false);
    description->setFont(UIFont::customFontOfSize(15));
    description->setPlaceholder("详细描述您的问题, 方便专家解答(选填)");
    description->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    card->addSubview(description);
    kit::makeConstraints(*description, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(8);
        make.trailing().equalTo(card).offset(-8);
        make.top().equalTo(title->bottomAnchor());
        // Scrolling is off and only a minimum height is set, so the view can grow with its text;
        // it is never less than 52.
        make.height().greaterThanOrEqualTo(52);
    });
    contentTextView_ = description;

    auto row = DDAskImageContainerView::initWithFrame({});
    // Through this block the grid learns which pick was deleted in the row.
    row->setDeleteBlock(kit::bindWeak(
        this, [](TLAskController& self, const std::shared_ptr<kit::View>& removed) { self.photoRemoved(removed); }));
    card->addSubview(row);
    kit::makeConstraints(*row, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.top().equalTo(description->bottomAnchor()).offset(10);
    });
    imageContainerView_ = row;

    auto location = DDButton::buttonWithType(kit::ButtonType::System);
    location->setTitle(locationTitle, kit::ControlState::Normal);
    location->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    UIButton::dd_addTarget(
        *location, kit::bindWeak(this, [](TLAskController& self, kit::Control&) { self.updateLocation(); }));
    card->addSubview(location);
    kit::makeConstraints(*location, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(25);
        make.top().equalTo(row->bottomAnchor()).offset(10);
    });
    auto icon = std::make_shared<kit::ImageView>(DDImages::imageNamed("home_location_icon"));
    card->addSubview(icon);
    kit::makeConstraints(*icon, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(location->leadingAnchor()).offset(-2);
        make.centerY().equalTo(location);
    });
    locationLabel_ = location;

    auto crop = formField("添加与提问相关的作物名称(选填)");
    card->addSubview(crop);
    kit::makeConstraints(*crop, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.top().equalTo(location->bottomAnchor()).offset(10);
        make.height().equalTo(48);
        // The chain title, description, photos, location, crop ends here and sets the height of
        // the card.
        make.bottom().equalTo(card).offset(-1);
    });
    addHairline(*crop, true);
    cropField_ = crop;
}

std::shared_ptr<kit::MadeConstraint> TLAskController::buildBar()
{
    auto& root = view();
    std::shared_ptr<kit::MadeConstraint> barBottom;
    auto bar = std::make_shared<kit::View>();
    bar->setBackgroundColor(kit::Color::white(1));
    root->addSubview(bar);
    kit::makeConstraints(*bar, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.height().equalTo(barHeight);
        // The bar's bottom constraint is returned so the slider can move the bar.
        barBottom = make.bottom().equalTo(root);
    });
    addHairline(*bar, true);
    addHairline(*bar, false);

    auto locate = barImageButton("ask_locationBtn");
    UIButton::dd_addTarget(
        *locate, kit::bindWeak(this, [](TLAskController& self, kit::Control&) { self.showLocationMap(); }));
    bar->addSubview(locate);
    kit::makeConstraints(*locate, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(bar).offset(15);
        make.centerY().equalTo(bar);
    });
    auto toggle = barImageButton("ask_keyboardBtn");
    UIButton::dd_addTarget(
        *toggle, kit::bindWeak(this, [](TLAskController& self, kit::Control&) { self.textImageSwitch(); }));
    bar->addSubview(toggle);
    kit::makeConstraints(*toggle, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(locate->trailingAnchor()).offset(15);
        make.centerY().equalTo(bar);
    });
    switchButton_ = toggle;

    auto pan = std::make_shared<kit::PanGestureRecognizer>();
    pan->addTarget(kit::bindWeak(this,
        [](TLAskController& self, kit::GestureRecognizer& recognizer) { self.barPanGestureCallback(recognizer); }));
    bar->addGestureRecognizer(pan);
    bar_ = bar;

    // Under the bar: the background, and over it the grey panel that holds the grid.
    auto under = std::make_shared<kit::View>();
    under->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    auto panel = std::make_shared<kit::View>();
    panel->setBackgroundColor(kit::Color::white(0.7));
    // Both layers start at the bar's bottom and are as tall as the root, so they stay below the
    // bar as it moves.
    for (const auto& layer : {under, panel}) {
        root->addSubview(layer);
        kit::makeConstraints(*layer, [&](kit::ConstraintMaker& make) {
            make.leading().trailing().equalTo(root);
            make.top().equalTo(bar->bottomAnchor());
            make.height().equalTo(root);
        });
    }
    auto grid = DDAssetView::initWithFrame({});
    // At most six photos can be picked.
    grid->setMaxSelection(6);
    grid->setDelegate(kit::sharedFrom(this));
    // The grid gets a weak reference, so it does not keep the controller.
    grid->setController(weak_from_this());
    panel->addSubview(grid);
    kit::makeConstraints(*grid, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(panel);
        make.bottom().equalTo(panel).offset(-barHeight);
    });
    assetView_ = grid;
    return barBottom;
}

void TLAskController::bindFields()
{
    // Each setter calls askContentModel() on every edit, so once loadCached replaces the model,
    // later edits reach the new one.
    auto store = [this](std::optional<std::string> TLAskContentModel::*field) {
        return kit::bindWeak(this, [field](TLAskController& self, const std::string& text) {
            self.askContentModel().get()->*field = NSString::trim(text);
        });
    };
    // The observations last as long as lifetime().
    lifetime() += titleField()->observeText(store(&TLAskContentModel::content));
    lifetime() += contentTextView()->observeText(store(&TLAskContentModel::extra));
    lifetime() += cropField()->observeText(store(&TLAskContentModel::crop));
}

// The unsent question ----------------------------------------------------------------------------------

void TLAskController::loadCached()
{
    auto& store = kit::UserDefaults::standard();
    auto stored = store.get(storeKey);
    // With nothing stored, the form starts with an empty model.
    if (!stored)
        return;
    auto model = TLModel::unarchive<TLAskContentModel>(*stored);
    // An archive that cannot be read is removed, so it is not tried again.
    if (!model) {
        store.remove(storeKey);
        return;
    }
    // The texts go in first: what the inputs report of them reaches the model being replaced.
    titleField()->setText(model->content.value_or(""));
    contentTextView()->setText(model->extra.value_or(""));
    cropField()->setText(model->crop.value_or(""));
    askContentModel_ = std::move(model);
}

void TLAskController::saveUnsent()
{
    auto& store = kit::UserDefaults::standard();
    if (hasSubmit_)
        return store.remove(storeKey);
    store.set(storeKey, askContentModel()->archive());
}

// Closing and sending -----------------------------------------------------------------------------------

void TLAskController::cancel()
{
    // From now on submit does nothing.
    cancelled_ = true;
    // A sending held by the sign-in gate belongs to a form the user closed; one under way was
    // started by the user and runs to its end.
    sending_.letGo();
    // Dismissal is posted to the main loop, bound weakly and tied to lifetime(), rather than done
    // here.
    lifetime() +=
        kit::dispatchAsyncMain(kit::bindWeak(this, [](TLAskController& self) { self.dismissViewController(true); }));
}

void TLAskController::submit()
{
    // isSending is true from the claim of the slot until end.
    if (cancelled_ || hasSubmit_ || sending_.isSending())
        return; // one sending at a time, and none after success
    // The title is stored trimmed, so a title made only of blanks is checked as empty.
    if (!NSString::dd_isValid(askContentModel()->content.value_or(""))) {
        kit::StatusOverlay::shared().showError(blankTitleText);
        titleField()->becomeFirstResponder();
        return;
    }
    // Both run while the sending keeps the form. Photos picked just before are still being fitted:
    // the sending waits for them, so every one goes with the question.
    auto began = [this](std::function<void(std::vector<kit::ImagePtr>)> withPhotos) {
        // The button stays off until ended runs; on success it never comes back.
        if (auto button = submitButton())
            button->setEnabled(false);
        auto grid = assetView();
        // The overlay shows only while the grid is still fitting picked photos.
        if (grid->fittingCount() > 0)
            kit::StatusOverlay::shared().show();
        // The images are read once fitting is done, so the last picks are included.
        grid->whenFitted([this, withPhotos = std::move(withPhotos)] { withPhotos(imageContainerView()->images()); });
    };
    // shared_from_this makes the form the sending's owner, which keeps this controller alive until
    // end.
    sending_.submit(shared_from_this(), askContentModel(), began, [this](bool sent) { sendingEnded(sent); });
}

void TLAskController::sendingEnded(bool sent)
{
    // After a failure the user may send again.
    if (!sent) {
        if (auto button = submitButton())
            button->setEnabled(true);
        return;
    }
    // hasSubmit_ blocks further submits and makes saveUnsent remove the stored question.
    hasSubmit_ = true;
    // "提交" stays off until the form has gone, so the question is never sent twice.
    lifetime() +=
        kit::dispatchAfter(dismissDelay, kit::bindWeak(this, [](TLAskController& self) { self.submitSucceed(); }));
}

void TLAskController::submitSucceed()
{
    askContentModel_.reset();
    dismissViewController(true);
}

// Photos ---------------------------------------------------------------------------------------------------

void TLAskController::assetView(DDAssetView&, const std::shared_ptr<DDAssetObj>& obj, const kit::ImagePtr& image)
{
    // An entry that is present but no longer selected means the grid deselected it, so its view is
    // removed instead of added.
    if (obj && !obj->selected)
        return removeImageWithObj(obj);
    auto view = imageViewWithImage(image);
    if (!view)
        return;
    // The entry and the view point to each other, and removeImageWithObj and photoRemoved follow
    // these links.
    if (obj) {
        obj->someObj = view;
        view->setSomeObj(obj);
    }
    imageContainerView()->addImageView(view);
    // Only a view with a grid entry moves the grid down after it is added.
    if (obj)
        assetViewGoDown();
}

std::shared_ptr<DDImageView> TLAskController::imageViewWithImage(const kit::ImagePtr& image)
{
    // The grid hands its photos over fitted already (off the main loop); shown as they are.
    if (!image)
        return nullptr;
    auto view = std::make_shared<DDImageView>(image);
    view->setContentMode(kit::ContentMode::ScaleAspectFill);
    UIView::dd_addTapgestureWithTarget(
        *view, kit::bindWeak(this, [](TLAskController& self, kit::GestureRecognizer& tap) {
            // The tapped view is the gesture's view; the cast finds the DDImageView.
            if (auto tapped = std::dynamic_pointer_cast<DDImageView>(tap.view()->shared_from_this()))
                self.imageTaped(tapped);
        }));
    return view;
}

void TLAskController::imageTaped(const std::shared_ptr<DDImageView>& view)
{
    // The browser opens from the tapped view and shows its image.
    auto browser = ZDPictureBrowser::initWithStartView(view, view->image(), std::nullopt);
    browser->setDisPlayedImage(view->image());
    browser->show();
}

void TLAskController::removeImageWithObj(const std::shared_ptr<DDAssetObj>& obj)
{
    // Marked unselected before the view goes, so photoRemoved, which the row calls during the
    // removal, sees the entry already deselected.
    obj->selected = false;
    // With no linked view, only the grid is reloaded.
    if (auto view = std::static_pointer_cast<kit::View>(obj->someObj))
        imageContainerView()->removeImageView(view);
    if (auto grid = assetView())
        grid->reloadData();
}

void TLAskController::photoRemoved(const std::shared_ptr<kit::View>& view)
{
    auto grid = assetView();
    auto photo = std::dynamic_pointer_cast<DDImageView>(view);
    if (!grid || !photo)
        return;
    // A view with an entry unlinks both sides. One without an entry is treated by the grid as a
    // camera photo.
    if (auto entry = std::static_pointer_cast<DDAssetObj>(photo->someObj())) {
        entry->selected = false;
        entry->someObj.reset();
    } else {
        grid->cameraPhotoRemoved();
    }
    grid->reloadData();
}

// Location --------------------------------------------------------------------------------------------------

void TLAskController::updateLocation()
{
    auto button = locationLabel();
    // This title shows until the position or a failure arrives.
    button->setTitle(locatingTitle, kit::ControlState::Normal);
    updateLocationOnceWithBlock(kit::bindWeak(
        this, [](TLAskController& self, std::optional<kit::Coordinate> position, std::optional<kit::Error>) {
            if (!position) {
                self.locationLabel()->setTitle(locationFailedTitle, kit::ControlState::Normal);
                return;
            }
            auto& model = *self.askContentModel();
            // Latitude and longitude are stored as the JSON text of the numbers.
            model.lat = kit::Value(position->latitude).dump();
            model.lon = kit::Value(position->longitude).dump();
            // The geocoding request is kept in geocoding_; a new locate replaces it.
            self.geocoding_ = kit::Location::current()->reverseGeocode(*position,
                kit::bindWeak(
                    &self, [](TLAskController& self, std::vector<kit::Placemark> places, std::optional<kit::Error>) {
                        self.geocoded(places);
                    }));
        }));
    // Refused: the base only shows its alert, and no place will ever come.
    if (!DDOneShotLocation::canLocate())
        button->setTitle(locationFailedTitle, kit::ControlState::Normal);
}

void TLAskController::geocoded(const std::vector<kit::Placemark>& places)
{
    // The overlay is dismissed whatever the places turn out to be.
    kit::StatusOverlay::shared().dismiss();
    std::string district;
    // The last place with a known district wins: places giving "A B", "" and "C" yield "C".
    for (const auto& place : places)
        if (auto text = districtOf(place); !text.empty())
            district = text;
    if (district.empty()) {
        locationLabel()->setTitle(locationFailedTitle, kit::ControlState::Normal);
        return;
    }
    // district changes only on success; on failure the earlier value stays in the model.
    askContentModel()->district = district;
    locationLabel()->setTitle(district, kit::ControlState::Normal);
}

// The bar and the photo panel -----------------------------------------------------------------------------

void TLAskController::keyboardShown(const kit::Rect& frame, double duration)
{
    // While the keyboard is up, the toggle shows the image icon; once it is hidden, the keyboard
    // icon.
    if (auto toggle = switchButton_.lock())
        toggle->setImage(UIImage::dd_originalImage(*DDImages::imageNamed("ask_imageBtn")), kit::ControlState::Normal);
    slider_->keyboardShown(frame.height(), duration);
}

void TLAskController::keyboardHidden(double duration)
{
    if (auto toggle = switchButton_.lock())
        toggle->setImage(
            UIImage::dd_originalImage(*DDImages::imageNamed("ask_keyboardBtn")), kit::ControlState::Normal);
    slider_->keyboardHidden(duration);
}

void TLAskController::barPanGestureCallback(kit::GestureRecognizer& recognizer)
{
    // The only recognizer routed here is the bar's pan, so the cast holds.
    slider_->pan(static_cast<kit::PanGestureRecognizer&>(recognizer));
}

void TLAskController::textImageSwitch()
{
    // The toggle switches between the keyboard and the photo panel.
    if (showingKeyBoard())
        view()->endEditing(true);
    else
        titleField()->becomeFirstResponder();
}

bool TLAskController::textFieldShouldReturn(kit::TextField& field)
{
    // Only the title field moves focus; the other fields keep the default return behaviour.
    if (&field != titleField().get())
        return true;
    contentTextView()->becomeFirstResponder();
    // Returning false stops the field's own return handling after focus has moved to the
    // description.
    return false;
}
