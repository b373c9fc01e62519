#pragma once
// The form on which a user composes a question and sends it: a title (required), a description,
// photos from the grid or the camera, the device's position and the crop as free text. Sending
// uploads the photos, then creates the question; an unsent question is stored when the form goes
// and restored at the next opening. Main thread only, except the uploads' answers.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/questions/Ask/DDAskBarSlider.h"
#include "app/questions/Ask/DDAskSending.h"
#include "app/questions/Ask/TLAskContentModel.h"
#include "kit/foundation/Cancellable.h"
#include "kit/ui/controls/TextField.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class GestureRecognizer;
class MadeConstraint;
class TextField;
class View;
} // namespace kit
class DDAskImageContainerView;
class DDButton;
class DDImageView;
class DDPlaceHolderTextView;
class DDTextField;

class TLAskController : public DDBaseViewController, public kit::TextFieldDelegate, public DDAssetViewDelegate {
public:
    static constexpr const char* storeKey = "askContentModel";
    static constexpr const char* createPath = DDAskSending::createPath;
    static constexpr const char* locationTitle = "添加位置 (重要)";
    static constexpr const char* locatingTitle = "定位中...";
    static constexpr const char* locationFailedTitle = "定位失败";
    static constexpr double barHeight = DDAskBarSlider::barHeight;

    ~TLAskController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Never empty: an empty model is made when there is none.
    const std::shared_ptr<TLAskContentModel>& askContentModel();
    bool hasSubmit() const { return hasSubmit_; }

    // Actions.
    void cancel();
    void submit();
    void updateLocation();
    void showLocationMap() { updateLocation(); }
    void textImageSwitch();
    void barPanGestureCallback(kit::GestureRecognizer& pan);

    // The bar's resting offset above the bottom of the view, by device and number of photos, lower
    // where the form's card would not show whole above the bar.
    double barBottomSpace() const { return slider_->restingOffset(); }
    double currentBottomSpace() const { return slider_->currentOffset(); }
    // Ignored when not more than half the resting offset.
    void setCurrentBottomSpace(double space) { slider_->setCurrentOffset(space); }
    void assetViewGoUp() { slider_->goUp(); }
    void assetViewGoDown() { slider_->goDown(); }

    bool textFieldShouldReturn(kit::TextField& field) override;
    void assetView(DDAssetView& assetView, const std::shared_ptr<DDAssetObj>& obj, const kit::ImagePtr& image) override;

    std::shared_ptr<DDTextField> titleField() const { return titleField_.lock(); }
    std::shared_ptr<DDPlaceHolderTextView> contentTextView() const { return contentTextView_.lock(); }
    std::shared_ptr<DDTextField> cropField() const { return cropField_.lock(); }
    std::shared_ptr<DDAskImageContainerView> imageContainerView() const { return imageContainerView_.lock(); }
    std::shared_ptr<DDButton> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<DDAssetView> assetView() const { return assetView_.lock(); }
    std::shared_ptr<DDButton> submitButton() const { return submitButton_.lock(); }
    std::shared_ptr<kit::View> bar() const { return bar_.lock(); }

private:
    void setupViews();
    void buildCard(kit::View& content);
    // Answers the constraint that places the bar.
    std::shared_ptr<kit::MadeConstraint> buildBar();
    void bindFields();
    void loadCached();
    void saveUnsent();
    void sendingEnded(bool sent);
    void submitSucceed();
    std::shared_ptr<DDImageView> imageViewWithImage(const kit::ImagePtr& image);
    void imageTaped(const std::shared_ptr<DDImageView>& view);
    void photoRemoved(const std::shared_ptr<kit::View>& view);
    void removeImageWithObj(const std::shared_ptr<DDAssetObj>& obj);
    void geocoded(const std::vector<kit::Placemark>& places);
    void keyboardShown(const kit::Rect& frame, double duration);
    void keyboardHidden(double duration);

    std::shared_ptr<TLAskContentModel> askContentModel_;
    bool hasSubmit_ = false;
    bool cancelled_ = false;
    std::weak_ptr<DDTextField> titleField_;
    std::weak_ptr<DDPlaceHolderTextView> contentTextView_;
    std::weak_ptr<DDTextField> cropField_;
    std::weak_ptr<DDAskImageContainerView> imageContainerView_;
    std::weak_ptr<DDButton> locationLabel_;
    std::weak_ptr<DDAssetView> assetView_;
    std::weak_ptr<kit::View> contentHolderView_;
    std::weak_ptr<DDButton> submitButton_;
    std::weak_ptr<kit::View> bar_;
    std::weak_ptr<DDButton> switchButton_;

    std::shared_ptr<DDAskBarSlider> slider_;
    DDAskSending sending_;
    kit::Cancellable geocoding_;
};
