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
class DDImageView;
class DDParallaxHeaderView;
class DDUser;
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

    std::shared_ptr<DDImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<kit::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<DDButton> shareBtn() const { return shareBtn_.lock(); }
    std::shared_ptr<kit::Label> signLabel() const { return signLabel_.lock(); }
    std::shared_ptr<DDButton> followBtn() const { return followBtn_.lock(); }
    std::shared_ptr<kit::Label> activityNumLabel() const { return activityNumLabel_.lock(); }
    std::shared_ptr<kit::Label> careerLabel() const { return careerLabel_.lock(); }
    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<kit::Label> introLabel() const { return introLabel_.lock(); }
    std::shared_ptr<kit::Label> answerNumLabel() const { return answerNumLabel_.lock(); }
    std::shared_ptr<kit::Label> askNumLabel() const { return askNumLabel_.lock(); }
    std::shared_ptr<kit::Button> followNumBtn() const { return followNumBtn_.lock(); }
    std::shared_ptr<kit::Button> fansNumBtn() const { return fansNumBtn_.lock(); }
    std::shared_ptr<kit::Button> hotQuestionListBtn() const { return hotQuestionListBtn_.lock(); }
    std::shared_ptr<DDButton> goAskListBtn() const { return goAskListBtn_.lock(); }
    std::shared_ptr<DDButton> goAnswerListBtn() const { return goAnswerListBtn_.lock(); }
    std::shared_ptr<DDParallaxHeaderView> headerView() const { return headerView_.lock(); }
    std::shared_ptr<DDImageView> sexIcon() const { return sexIcon_.lock(); }

private:
    void setUpTopButtons();
    void push(const std::shared_ptr<kit::ViewController>& screen);

    std::weak_ptr<DDImageView> avatarView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<DDButton> shareBtn_;
    std::weak_ptr<kit::Label> signLabel_;
    std::weak_ptr<DDButton> followBtn_;
    std::weak_ptr<kit::Label> activityNumLabel_;
    std::weak_ptr<kit::Label> careerLabel_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::Label> introLabel_;
    std::weak_ptr<kit::Label> answerNumLabel_;
    std::weak_ptr<kit::Label> askNumLabel_;
    std::weak_ptr<kit::Button> followNumBtn_;
    std::weak_ptr<kit::Button> fansNumBtn_;
    std::weak_ptr<kit::Button> hotQuestionListBtn_;
    std::weak_ptr<DDButton> goAskListBtn_;
    std::weak_ptr<DDButton> goAnswerListBtn_;
    std::shared_ptr<DDUser> user_;
    std::weak_ptr<DDParallaxHeaderView> headerView_;
    std::weak_ptr<DDImageView> sexIcon_;
    std::weak_ptr<kit::NavigationController> barOwner_;
};
