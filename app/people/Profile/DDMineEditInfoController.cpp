/*
 * Runs the profile editor, a static table whose cells are built once and whose value labels
 * setUpViews fills from the current user. A tap on an editable row opens a form: the text input,
 * the sex choice, the image picker, or binding when no phone is set. A confirmed text or sex goes
 * through save, and the avatar goes through an upload. The shared answer writes the new value into
 * the current user's record and its label, announces the user change and closes the form that
 * asked. Field saves share one writer, fieldWrite_.
 */
#include "app/people/Profile/DDMineEditInfoController.h"

#include "app/Library/Base/DDOneShotLocation.h"
#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/Profile/DDInputController.h"
#include "app/people/Profile/DDSexSelectController.h"
#include "kit/device/Location.h"
#include "kit/foundation/Value.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/TableViewCell.h"

namespace {

// Field saves and the avatar's save both post here; updateParameters names the field twice, as its
// own key and under "modifies".
constexpr const char* kUpdatePath = "/user/submit/updateinfo";
// Opened from the phone row while the user has no phone.
constexpr const char* kBindingScene = "TLBoundingController";
constexpr double kEditRowHeight = 44;
constexpr double kEditAvatarSize = 75;
// The value column starts a clear gap after the longest caption, "常出没地点" (five characters of
// 15 points from the margin); with the right inset the introduction wraps at the width less 111.
constexpr double kValueLeading = 105;
// 111 - 105 = 6 points of right inset.
constexpr double kValueTrailing = 111 - kValueLeading;
// Padding above and below the introduction: its caption is placed 18 points below the top, and the
// row's height adds 18 twice to the text's height.
constexpr double kIntroPadding = 18;

std::shared_ptr<DDUser> currentUser()
{
    return DDUserManager::sharedInstance().user();
}

// When dd_isValid rejects the text, the label reads "还未设置" instead.
std::string orNotSet(const std::string& text)
{
    return NSString::dd_isValid(text) ? text : "还未设置";
}

// What the answer to saving one field of the current user does. It runs even when the editor has
// been left meanwhile: the record follows the service and the overlay ends; `saved` or `failed`
// (either may be empty) comes last.
struct UpdateAnswer {
    DDNetManager::Success success;
    DDNetManager::Failure failure;
};

UpdateAnswer updateAnswer(std::function<void(DDUser&)> apply, std::function<void()> saved, std::function<void()> failed)
{
    // On success the tip shows first, then the current record, if any, takes the value. The user
    // change is announced next, so observers such as the mine tab's header refresh, and the form's
    // own follow-up runs last.
    return {[apply = std::move(apply), saved = std::move(saved)](const kit::Value&) {
                kit::StatusOverlay::shared().showSuccess("更新成功");
                // Without a signed-in user nothing is applied, but the change is still announced
                // and `saved` still runs.
                if (auto user = currentUser())
                    apply(*user);
                DDUserManager::sharedInstance().triggerUserChangeKvo();
                if (saved)
                    saved();
            },
        [failed = std::move(failed)](const kit::Error& error) {
            // A failure only shows the error's tip; the record and the labels keep their old
            // values.
            NSError::dd_showHudTip(error);
            if (failed)
                failed();
        }};
}

kit::Value updateParameters(const std::string& key, const std::string& value)
{
    // Key "name" with value "abc" gives {"name": "abc", "modifies": "name"}.
    return kit::Value{{key, value}, {"modifies", key}};
}

} // namespace

DDMineEditInfoController::DDMineEditInfoController() = default;

std::shared_ptr<DDMineEditInfoController> DDMineEditInfoController::editController()
{
    return std::dynamic_pointer_cast<DDMineEditInfoController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(kSceneName));
}

void DDMineEditInfoController::viewDidLoad()
{
    TLStroyBoardTableViewController::viewDidLoad();
    setTitle("编辑资料");
    // Cells first, since setUpViews fills labels that the cells hold.
    buildCells();
    setUpViews();
}

// The rows ------------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> DDMineEditInfoController::rowCell(
    const std::string& caption, std::weak_ptr<kit::Label>* outlet, double top)
{
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setBackgroundColor(kit::Color::white(1));
    auto* content = cell->contentView();
    auto captionLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    captionLabel->setText(caption);
    content->addSubview(captionLabel);
    kit::makeConstraints(*captionLabel, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(kit::TableViewCell::margin);
        // A positive top pins the caption that far below the row's top; 0 centres it vertically.
        if (top > 0)
            make.top().equalTo(content).offset(top);
        else
            make.centerY().equalTo(content);
    });
    // With no outlet the row is a caption only; the avatar row adds its own view.
    if (!outlet)
        return cell;
    // One line in the fixed rows, cut at its end; only the introduction's row grows with its text.
    auto value = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    value->setText("");
    content->addSubview(value);
    kit::makeConstraints(*value, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(kValueLeading);
        make.trailing().equalTo(content).offset(-kValueTrailing);
        // The value's top aligns with the caption's, so a wrapping introduction starts on the
        // caption's line.
        make.top().equalTo(captionLabel);
    });
    *outlet = value;
    return cell;
}

void DDMineEditInfoController::buildCells()
{
    // Section 0's first row: a hint that cannot be selected, on the background colour.
    auto caption = std::make_shared<kit::TableViewCell>();
    caption->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    caption->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    caption->textLabel()->setText("点击修改资料，保存后所有页面即时更新");
    caption->textLabel()->setFont(UIFont::customFontOfSize(12));
    caption->textLabel()->setTextColor(UIColor::dd_textColorB());

    auto avatarCell = rowCell("头像", nullptr, 0);
    auto avatar = std::make_shared<DDImageView>();
    avatar->setUserInteractionEnabled(false); // the row takes the tap
    avatarCell->contentView()->addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(avatarCell->contentView()).offset(-kit::TableViewCell::margin);
        make.centerY().equalTo(avatarCell->contentView());
        make.width().height().equalTo(kEditAvatarSize);
    });
    avatarView_ = avatar;

    // (44 - 18) / 2 = 13 points, which places a caption about 18 points high in the middle of a
    // 44-point row.
    const double top = (kEditRowHeight - 18) / 2;
    // Sections in order: hint and avatar; phone and nickname; sex, place, signature and career;
    // then the introduction. The section and row constants used below index into this layout.
    cells_ = {
        {caption, avatarCell},
        {rowCell("手机号", &phoneLabel_, top), rowCell("昵称", &nickNameLabel_, top)},
        {rowCell("性别", &sexLabel_, top), rowCell("常出没地点", &locationLabel_, top),
            rowCell("个性签名", &signLabel_, top), rowCell("职业", &careerLabel_, top)},
        {rowCell("简介", &infoLabel_, kIntroPadding)},
    };
    // The career row shows a value but opens nothing when tapped.
    cells_[DetailSection][CareerRow]->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    if (auto info = infoLabel())
        info->setNumberOfLines(0);
}

void DDMineEditInfoController::setUpViews()
{
    // Without a signed-in user, the labels stay empty and the avatar stays unstyled.
    auto user = currentUser();
    if (!user)
        return;
    if (auto avatar = avatarView()) {
        avatar->setCornerRadius(kEditAvatarSize / 2);
        avatar->setBorderWidth(2);
        avatar->setBorderColor(UIColor::dd_commonBackGroundColor());
        avatar->setBackgroundColor(UIColor::dd_placeHolderColor());
        if (user->avatarImg) {
            avatar->setImage(user->avatarImg);
        } else {
            auto address = NSString::converToURL(user->portraitThumb);
            kit::setImageWithURL(*avatar, address ? address->string() : std::string(), UIImage::dd_placeHolderImg(),
                kit::ImageLoadOptions::Tile);
        }
    }
    // Pairs each label with its text. The phone shows "暂未绑定" when dd_isValid rejects it, place and
    // career fall back to "还未设置", and sex, signature and introduction come from the record's own
    // accessors.
    const std::pair<std::weak_ptr<kit::Label>, std::string> texts[] = {
        {nickNameLabel_, user->name},
        {phoneLabel_, NSString::dd_isValid(user->phone) ? user->phone : "暂未绑定"},
        {sexLabel_, user->sexStr()},
        {locationLabel_, orNotSet(user->haunt)},
        {signLabel_, user->express()},
        {careerLabel_, orNotSet(user->character)},
        {infoLabel_, user->intro()},
    };
    for (const auto& [outlet, text] : texts)
        if (auto label = outlet.lock())
            label->setText(text);
    // The reload makes the introduction row measure its new text.
    tableView()->reloadData();
}

int DDMineEditInfoController::numberOfSections(kit::TableView&)
{
    return int(cells_.size());
}

int DDMineEditInfoController::numberOfRowsInSection(kit::TableView&, int section)
{
    return int(cells_[std::size_t(section)].size());
}

std::shared_ptr<kit::TableViewCell> DDMineEditInfoController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath)
{
    return cells_[std::size_t(indexPath.section)][std::size_t(indexPath.row)];
}

double DDMineEditInfoController::heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The introduction row is its text's height at the value column's width, plus 18 above and
    // below. On a 375-point table the width is 375 - 105 - 6 = 264.
    if (indexPath.section == IntroSection) {
        auto user = currentUser();
        const std::string intro = user ? user->intro() : "未填写";
        const double width = tableView.bounds().width() - kValueLeading - kValueTrailing;
        return NSString::heightWithMaxWidth(intro, width, UIFont::customFontOfSize(15)) + 2 * kIntroPadding;
    }
    if (indexPath.section == BaseSection)
        return indexPath.row == AvatarRow ? kEditAvatarSize + 20 : 30;
    return kEditRowHeight;
}

double DDMineEditInfoController::heightForHeaderInSection(kit::TableView&, int section)
{
    // No gap above the first section, and 10 points above each of the others.
    return section == BaseSection ? 0 : 10;
}

void DDMineEditInfoController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    TLStroyBoardTableViewController::didSelectRowAtIndexPath(tableView, indexPath);
    // Dispatch on the (section, row) pair; a row not listed here, such as career, does nothing
    // beyond the base class's handling.
    const auto at = std::make_pair(indexPath.section, indexPath.row);
    if (at == std::make_pair(int(BaseSection), int(AvatarRow)))
        return updateAvatar();
    if (at == std::make_pair(int(AccountSection), int(PhoneRow))) {
        auto user = currentUser();
        // The phone row opens binding only while the phone is empty; a bound phone cannot be
        // edited here.
        if (user && user->phone.empty()) {
            auto binding = kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(kBindingScene);
            if (binding && navigationController())
                navigationController()->pushViewController(binding, true);
        }
        return;
    }
    if (at == std::make_pair(int(AccountSection), int(NameRow)))
        return updateName();
    if (at == std::make_pair(int(DetailSection), int(SexRow)))
        return updateSex();
    if (at == std::make_pair(int(DetailSection), int(LocationRow)))
        return updateLocation();
    if (at == std::make_pair(int(DetailSection), int(SignRow)))
        return updateSign();
    if (at == std::make_pair(int(IntroSection), 0))
        return updateInfo();
}

// Saving ----------------------------------------------------------------------------------------

void DDMineEditInfoController::save(const std::string& key, const std::string& value, Apply apply,
    std::weak_ptr<kit::ViewController> form, std::function<void()> failed)
{
    // Only the form that asked for the save closes, and only while it is on top: the user may have
    // gone back and opened another meanwhile.
    auto saved = [form] {
        auto screen = form.lock();
        auto* stack = screen ? screen->navigationController() : nullptr;
        if (stack && stack->topViewController() == screen.get())
            stack->popViewController(true);
    };
    // The answer's success applies the value and then runs this closer. Its failure shows the tip
    // and then runs `failed`, which only the text forms pass.
    auto answer = updateAnswer(std::move(apply), std::move(saved), std::move(failed));
    // A save asked while another is out waits its turn: every field goes once, in the order confirmed.
    fieldWrite_.send(kUpdatePath, updateParameters(key, value), answer.success, answer.failure);
}

// Opens the text form for one field. On confirmation the typed text is saved under key, then set
// writes it into the record and the label shows it.
void DDMineEditInfoController::pushInput(const std::string& title, std::optional<std::string> text,
    std::int64_t maxLength, bool lines, const std::string& key, std::function<void(DDUser&, const std::string&)> set,
    std::weak_ptr<kit::Label> label, bool forceUpdate)
{
    // The block must reach the form it belongs to, which exists only after initWithTitle returns,
    // so it captures a shared slot that is filled right after.
    auto input = std::make_shared<std::weak_ptr<DDInputController>>();
    auto screen = DDInputController::initWithTitle(title, std::move(text),
        kit::bindWeak(this, [key, set, label, input](DDMineEditInfoController& self, const std::string& typed) {
            // typed is captured by value into apply, since the answer runs after this call has
            // returned.
            self.save(
                key, typed,
                [set, label, typed](DDUser& user) {
                    set(user, typed);
                    if (auto shown = label.lock())
                        shown->setText(typed);
                },
                *input,
                [form = *input] {
                    if (auto screen = form.lock())
                        screen->submitFailed();
                });
        }));
    *input = screen;
    // Set before the push, so the form builds the right mode and reads the limit from its first
    // change.
    screen->setMaxLength(maxLength);
    screen->setAllowLineBreak(lines);
    screen->setForceUpdate(forceUpdate);
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void DDMineEditInfoController::updateName()
{
    auto user = currentUser();
    if (!user)
        return;
    // Nickname: up to 11 units on one line, saved as "name".
    pushInput(
        "昵称", user->name, 11, false, "name", [](DDUser& u, const std::string& v) { u.name = v; }, nickNameLabel_);
}

void DDMineEditInfoController::updateSign()
{
    auto user = currentUser();
    if (!user)
        return;
    // An empty signature opens with the record's own answer; handed back untouched it saves nothing.
    pushInput(
        "个性签名", user->express(), 36, true, "express", [](DDUser& u, const std::string& v) { u.setExpress(v); },
        signLabel_);
}

void DDMineEditInfoController::updateInfo()
{
    auto user = currentUser();
    if (!user)
        return;
    // Weak, so the save's answer does not keep the table alive after the editor closes.
    std::weak_ptr<kit::TableView> table = tableView();
    // Introduction: up to 200 units on several lines, saved as "intro".
    pushInput(
        "简介", user->intro(), 200, true, "intro",
        [table](DDUser& u, const std::string& v) {
            u.setIntro(v);
            // The row's height follows the new text.
            if (auto shown = table.lock())
                shown->reloadData();
        },
        infoLabel_);
}

void DDMineEditInfoController::updateSex()
{
    auto user = currentUser();
    if (!user)
        return;
    // The same late-filled slot as in pushInput: the block must reach the choice screen that
    // initWithSex returns.
    auto form = std::make_shared<std::weak_ptr<kit::ViewController>>();
    auto choice = DDSexSelectController::initWithSex(
        user->sex(), kit::bindWeak(this, [form](DDMineEditInfoController& self, std::uint64_t sex) {
            // No failure step: a failed save only shows its tip and leaves the choice screen open.
            self.save(
                "sex", std::to_string(sex),
                [sex, label = self.sexLabel_](DDUser& u) {
                    u.setSex(sex);
                    // The label is refreshed from the record's sexStr after setSex, so it shows
                    // the record's wording rather than the number.
                    if (auto shown = label.lock())
                        shown->setText(u.sexStr());
                },
                *form);
        }));
    *form = choice;
    if (auto stack = navigationController())
        stack->pushViewController(choice, true);
}

// The place ------------------------------------------------------------------------------------

std::string DDMineEditInfoController::placeText(const std::vector<kit::Placemark>& placemarks)
{
    // No placemark gives an empty text, which placeLocated treats as no place.
    if (placemarks.empty())
        return {};
    // Only the last placemark counts. Province "A" with district "B" gives "A B"; with one of them
    // missing the other stands alone, and with both missing the text is empty.
    const auto& last = placemarks.back();
    // A missing province or district leaves no stray blank.
    if (last.administrativeArea.empty() || last.subLocality.empty())
        return last.administrativeArea + last.subLocality;
    return last.administrativeArea + " " + last.subLocality;
}

void DDMineEditInfoController::updateLocation()
{
    if (!DDOneShotLocation::canLocate()) {
        // Only the "定位不可用" alert shows: no spinner that would never end.
        updateLocationOnceWithBlock({});
        return;
    }
    // The old guard is detached first, so replacing it below does not run its dismiss over the
    // spinner shown next.
    locating_.detach();
    kit::StatusOverlay::shared().show("定位中...");
    // The fix and the geocoding stop with the editor; their spinner must not outlive it.
    locating_ = kit::Cancellable([] { kit::StatusOverlay::shared().dismiss(); });
    updateLocationOnceWithBlock(kit::bindWeak(
        this, [](DDMineEditInfoController& self, std::optional<kit::Coordinate> at, std::optional<kit::Error>) {
            // No coordinate, whatever the reason, still opens the place form, with no starting
            // text.
            if (!at)
                return self.placeLocated(std::nullopt);
            // The geocoding request is kept in geocoding_, so it ends with the editor, and its
            // answer reaches the editor only weakly.
            self.geocoding_ = kit::Location::current()->reverseGeocode(*at,
                kit::bindWeak(&self,
                    [](DDMineEditInfoController& editor, std::vector<kit::Placemark> placemarks,
                        std::optional<kit::Error> error) {
                        // A geocoding error is treated like no fix; a result with no placemark
                        // arrives as an empty text.
                        editor.placeLocated(error ? std::nullopt : std::optional(placeText(placemarks)));
                    }));
        }));
}

void DDMineEditInfoController::placeLocated(std::optional<std::string> place)
{
    // The wait is over: the guard is detached and the spinner dismissed here, so the editor's
    // later end has nothing left to dismiss.
    locating_.detach();
    kit::StatusOverlay::shared().dismiss();
    auto user = currentUser();
    if (!user)
        return;
    // An empty place counts as none, so the form opens without a starting text, and any text
    // submitted, even an empty one, is handed to save.
    if (place && place->empty())
        place.reset();
    // A located place that differs from the saved one is new even when submitted untouched.
    const bool located = place && *place != user->haunt;
    // No length limit (0), one line, saved as "haunt".
    pushInput(
        "常出没地点", place, 0, false, "haunt", [](DDUser& u, const std::string& v) { u.haunt = v; }, locationLabel_,
        located);
}

// The avatar -----------------------------------------------------------------------------------

void DDMineEditInfoController::updateAvatar()
{
    // The picker allows editing; avatarPicked is bound weakly, so a pick that arrives after the
    // editor is gone is dropped.
    showImagePickerWithAllowEdit(true, kit::weakCallback(this, &DDMineEditInfoController::avatarPicked));
}

void DDMineEditInfoController::avatarPicked(const kit::ImagePtr& image)
{
    // A pick with no image changes nothing.
    if (!image)
        return;
    // No saved or failed steps: the avatar has no form to close or to re-enable.
    auto answer = updateAnswer(
        [image, avatar = avatarView_](DDUser& user) {
            if (auto view = avatar.lock()) {
                // The old portrait may still be on its way; it must not cover the new avatar.
                kit::cancelCurrentImageLoad(*view);
                view->setImage(image);
            }
            // The record keeps the image itself, which setUpViews and the mine tab's header prefer
            // over the portrait address.
            user.avatarImg = image;
        },
        {}, {});
    // The upload and the save run to their end, so the spinner ends and the record follows the
    // service even when the editor has gone. Their answers come later, on the main loop.
    kit::StatusOverlay::shared().show();
    // The upload runs first. Its key becomes the "portrait" value of the same update request, so
    // key k posts {"portrait": k, "modifies": "portrait"}.
    avatarWrite_.uploadThenSend(
        image, kUpdatePath, [](const std::string& key) { return updateParameters("portrait", key); }, answer.success,
        answer.failure);
}
