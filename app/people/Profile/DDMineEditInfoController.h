#pragma once
// The signed-in user's profile editor: avatar (camera or library, square, uploaded), name, sex,
// place (one location fix, then the input), signature and introduction, each saved by itself with
// "/user/submit/updateinfo" the moment it is confirmed, then set on the current user and announced
// to every screen. A user without a bound phone reaches phone binding from here. The labels are
// filled when the editor loads and afterwards only by its own saves; it does not follow "user".
#include "app/Library/Base/TLStroyBoardTableViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "kit/foundation/Cancellable.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Label;
struct Placemark;
} // namespace kit
class DDImageView;
class DDUser;

class DDMineEditInfoController : public TLStroyBoardTableViewController {
public:
    static constexpr const char* kSceneName = "DDMineEditInfoController";
    // Rows the editor acts on, as (section, row).
    enum Section { BaseSection, AccountSection, DetailSection, IntroSection };
    enum BaseRow { CaptionRow, AvatarRow };
    enum AccountRow { PhoneRow, NameRow };
    enum DetailRow { SexRow, LocationRow, SignRow, CareerRow };

    DDMineEditInfoController();
    // The scene of the storyboard "Main"; the caller pushes it.
    static std::shared_ptr<DDMineEditInfoController> editController();

    void viewDidLoad() override;

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void updateAvatar();
    void updateName();
    void updateSex();
    void updateLocation();
    void updateSign();
    void updateInfo();

    // The place text of a geocoder's answer: "province district" of the last placemark.
    static std::string placeText(const std::vector<kit::Placemark>& placemarks);

    std::shared_ptr<DDImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<kit::Label> nickNameLabel() const { return nickNameLabel_.lock(); }
    std::shared_ptr<kit::Label> phoneLabel() const { return phoneLabel_.lock(); }
    std::shared_ptr<kit::Label> sexLabel() const { return sexLabel_.lock(); }
    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<kit::Label> signLabel() const { return signLabel_.lock(); }
    std::shared_ptr<kit::Label> careerLabel() const { return careerLabel_.lock(); }
    std::shared_ptr<kit::Label> infoLabel() const { return infoLabel_.lock(); }

private:
    using Apply = std::function<void(DDUser& user)>;

    void buildCells();
    void setUpViews();
    // A caption at the left and, with an outlet, a value label beside it; a top of 0 centres the caption.
    std::shared_ptr<kit::TableViewCell> rowCell(
        const std::string& caption, std::weak_ptr<kit::Label>* outlet, double top);
    // Pushes the input for one text field of the user; its "提交" saves the field.
    void pushInput(const std::string& title, std::optional<std::string> text, std::int64_t maxLength, bool lines,
        const std::string& key, std::function<void(DDUser&, const std::string&)> set, std::weak_ptr<kit::Label> label,
        bool forceUpdate = false);
    // Saves one field, after any save still out; on success sets it on the current user, announces
    // it and closes `form` (the input or sex screen that asked) when it is on top; on failure shows
    // why, then `failed`.
    void save(const std::string& key, const std::string& value, Apply apply, std::weak_ptr<kit::ViewController> form,
        std::function<void()> failed = {});
    void placeLocated(std::optional<std::string> place);
    void avatarPicked(const kit::ImagePtr& image);

    std::vector<std::vector<std::shared_ptr<kit::TableViewCell>>> cells_;
    std::weak_ptr<DDImageView> avatarView_;
    std::weak_ptr<kit::Label> nickNameLabel_;
    std::weak_ptr<kit::Label> phoneLabel_;
    std::weak_ptr<kit::Label> sexLabel_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::Label> signLabel_;
    std::weak_ptr<kit::Label> careerLabel_;
    std::weak_ptr<kit::Label> infoLabel_;
    kit::Cancellable geocoding_;
    // Ends the "定位中..." spinner when the editor goes before the place is known.
    kit::Cancellable locating_;
    // The upload, then its save; a picture picked meanwhile goes after it, so the last one picked stays.
    DDWriteRequest avatarWrite_{DDWriteRequest::InTurn{}};
    DDWriteRequest fieldWrite_{DDWriteRequest::InTurn{}}; // a field's save
};
