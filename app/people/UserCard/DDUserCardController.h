#pragma once
// What the two user cards share: a cover with the avatar, name, sex, signature, follow state and
// three count circles (follows, fans, hot answers), then detail rows and the rows to the user's
// answers and questions, with a back and a share button floating over the top. The table has no
// rows: everything sits in its header and footer. setUser fills the card; where the record comes
// from, the follow button's action and the two list rows' actions are the subclass's. Main thread only.
#include "app/Library/Base/DDTableViewController.h"

#include <cstdint>
#include <memory>

class DDButton;
class DDParallaxHeaderView;
class DDUser;
class DDUserCardCoverView;
class DDUserCardDetailView;
namespace kit {
class NavigationController;
}

class DDUserCardController : public DDTableViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<DDUser>& user() const { return user_; }
    // Shows the record (none: the card without a record); calling it again redraws.
    void setUser(std::shared_ptr<DDUser> user);
    // 1 male, 2 female, 0 no icon; any other code leaves the icon as it is.
    void setSex(std::uint64_t sex);

    void setUpHeaderView();
    void setUpFooterView();

    // The full picture, when the user has one.
    void imageTaped();
    // The lists behind the count circles, for the record shown.
    void followListAction();
    void fansListAction();
    void hotQuestionAction();
    void shareAction();

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    std::shared_ptr<DDUserCardCoverView> coverView() const { return coverView_.lock(); }
    std::shared_ptr<DDUserCardDetailView> detailView() const { return detailView_.lock(); }
    // What the subclasses give their actions.
    std::shared_ptr<DDButton> followBtn() const;
    std::shared_ptr<DDButton> goAnswerListBtn() const;
    std::shared_ptr<DDButton> goAskListBtn() const;
    std::shared_ptr<DDButton> shareBtn() const { return shareBtn_.lock(); }
    std::shared_ptr<DDParallaxHeaderView> headerView() const { return headerView_.lock(); }

private:
    void setUpTopButtons();
    void push(const std::shared_ptr<kit::ViewController>& screen);

    std::weak_ptr<DDUserCardCoverView> coverView_;
    std::weak_ptr<DDUserCardDetailView> detailView_;
    std::weak_ptr<DDButton> shareBtn_;
    std::shared_ptr<DDUser> user_;
    std::weak_ptr<DDParallaxHeaderView> headerView_;
    std::weak_ptr<kit::NavigationController> barOwner_;
};
