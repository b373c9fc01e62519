#pragma once
// The form on which a user composes a question and sends it: a title (required), a description,
// photos from the grid or the camera, the device's position and the crop as free text. Sending
// uploads the photos, then creates the question; an unsent question is stored when the form goes
// and restored at the next opening. Main thread only, except the uploads' answers.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/Widget/DDAssetView.h"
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
class DDAskPhotoUpload;
class DDButton;
class DDImageView;
class DDPlaceHolderTextView;
class DDTextField;

class TLAskController : public DDBaseViewController, public kit::TextFieldDelegate, public DDAssetViewDelegate {
public:
    static constexpr const char* storeKey = "askContentModel";
    static constexpr const char* createPath = "/question/submit/create";
    static constexpr const char* locationTitle = "添加位置 (重要)";
    static constexpr const char* locatingTitle = "定位中...";
    static constexpr const char* locationFailedTitle = "定位失败";
    static constexpr double barHeight = 50;

    ~TLAskController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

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

    // The bar's resting offset above the bottom of the view, by device and number of photos.
    double barBottomSpace();
    double currentBottomSpace() const { return currentBottomSpace_; }
    // Ignored when not more than half the resting offset.
    void setCurrentBottomSpace(double space);
    void assetViewGoUp();
    void assetViewGoDown();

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
    // A sending held by the sign-in gate; "取消" lets go of the form it would send.
    struct HeldSend {
        std::shared_ptr<TLAskController> form;
    };

    void setupViews();
    void buildCard(kit::View& content);
    void buildBar();
    void bindFields();
    void loadCached();
    void saveUnsent();
    void send();
    void upLoadImage(std::function<void(bool uploaded)> completion);
    void create();
    void sendingEnded(bool sent);
    void submitSucceed();
    std::shared_ptr<DDImageView> imageViewWithImage(const kit::ImagePtr& image);
    void imageTaped(const std::shared_ptr<DDImageView>& view);
    void photoRemoved(const std::shared_ptr<kit::View>& view);
    void removeImageWithObj(const std::shared_ptr<DDAssetObj>& obj);
    void geocoded(const std::vector<kit::Placemark>& places);
    void keyboardShown(const kit::Rect& frame, double duration);
    void keyboardHidden(double duration);
    void placeScrollBottom(double space);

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

    double currentBottomSpace_ = 0;
    double startingBottomSpace_ = 0;
    std::shared_ptr<kit::MadeConstraint> barBottomCs_;
    std::shared_ptr<kit::MadeConstraint> scrollViewBottomCs_;

    std::weak_ptr<HeldSend> held_;
    // While a sending runs the form keeps itself, so a form closed meanwhile still finishes it.
    std::shared_ptr<TLAskController> sendingSelf_;
    std::shared_ptr<DDAskPhotoUpload> upload_;
    kit::Cancellable geocoding_;
};
