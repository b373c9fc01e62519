#pragma once
// The rows under a user card's cover: activity, identity, haunt and introduction, then the two rows
// into the user's answers and questions, whose buttons' actions are the card's. setUser fills them.
// Main thread only.
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Label;
}
class DDButton;
class DDUser;

class DDUserCardDetailView : public kit::View {
public:
    static std::shared_ptr<DDUserCardDetailView> initWithWidth(double width);

    // None: the rows without a record.
    void setUser(const std::shared_ptr<DDUser>& user);

    std::shared_ptr<kit::Label> activityNumLabel() const { return activityNumLabel_.lock(); }
    std::shared_ptr<kit::Label> careerLabel() const { return careerLabel_.lock(); }
    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<kit::Label> introLabel() const { return introLabel_.lock(); }
    std::shared_ptr<kit::Label> answerNumLabel() const { return answerNumLabel_.lock(); }
    std::shared_ptr<kit::Label> askNumLabel() const { return askNumLabel_.lock(); }
    std::shared_ptr<DDButton> goAnswerListBtn() const { return goAnswerListBtn_.lock(); }
    std::shared_ptr<DDButton> goAskListBtn() const { return goAskListBtn_.lock(); }

private:
    explicit DDUserCardDetailView(double width);
    void build();

    std::weak_ptr<kit::Label> activityNumLabel_;
    std::weak_ptr<kit::Label> careerLabel_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::Label> introLabel_;
    std::weak_ptr<kit::Label> answerNumLabel_;
    std::weak_ptr<kit::Label> askNumLabel_;
    std::weak_ptr<DDButton> goAnswerListBtn_;
    std::weak_ptr<DDButton> goAskListBtn_;
};
