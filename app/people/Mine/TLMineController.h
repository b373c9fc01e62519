#pragma once
// "我", the mine tab's root screen: a header row with the signed-in user's avatar and name that opens
// the own card, then rows to the user's lists, crops, recipes, promotions, invitations, feedback and
// settings, each the storyboard "Main"'s scene of that name (a scene nobody registered opens
// nothing). The header follows every announcement of the current user; a sign-out sends the root tab
// bar to its first slot and leaves the last user in the header. The promotions row's label carries
// the activity red dot, which nothing shows.
#include "app/Library/Base/TLStroyBoardTableViewController.h"
#include "kit/foundation/Observable.h"

#include <memory>
#include <string>
#include <vector>

class DDImageView;
class DDUser;

namespace kit {
class Label;
}

class TLMineController : public TLStroyBoardTableViewController {
public:
    static constexpr const char* kStoryboard = "Main";
    static constexpr const char* kSceneName = "TLMineController";

    // A row below the header: its caption, icon and the scene it opens.
    struct Row {
        std::string caption;
        std::string icon;
        std::string scene;
    };
    // The rows below the header, in their groups.
    static const std::vector<std::vector<Row>>& rows();

    // The scene of the storyboard "Main"; none while nobody registered it.
    static std::shared_ptr<TLMineController> mineController();

    TLMineController();

    void viewDidLoad() override;

    DDImageView* avatarView() const { return avatarView_.lock().get(); }
    DDImageView* avatarImageView() const { return avatarImageView_.lock().get(); }
    kit::Label* nameLabel() const { return nameLabel_.lock().get(); }
    kit::Label* youhuihuodongLabel() const { return youhuihuodongLabel_.lock().get(); }

    // Opens the own card, as the header row does.
    void avatarTaped();

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    void makeCells();
    std::shared_ptr<kit::TableViewCell> headerCell();
    std::shared_ptr<kit::TableViewCell> rowCell(const Row& row);
    void setUpViews();
    void kvoUserChange();
    void addActivityRedDot();
    void showUser(const std::shared_ptr<DDUser>& user);
    void pushOwnCard();
    // Pushes the scene with the tab bar hidden; nothing for a scene nobody registered.
    void openScene(const std::string& identifier);

    // Section 0 holds the header; the groups of rows() follow.
    std::vector<std::vector<std::shared_ptr<kit::TableViewCell>>> cells_;
    std::weak_ptr<DDImageView> avatarView_;
    std::weak_ptr<DDImageView> avatarImageView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<kit::Label> youhuihuodongLabel_;
    kit::ObservationToken userToken_;
};
