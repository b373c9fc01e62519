#pragma once
// The row of one user in the search lists and the people lists: a small round avatar and the name
// with its matched words highlighted. The avatar opens nothing; the lists open the card from the
// row's tap and give the row its 47 points.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

class DDRoundAvatarView;
class DDUser;

class TLSearchUserCell : public kit::TableViewCell {
public:
    static constexpr double kRowHeight = 47;

    explicit TLSearchUserCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    // Keeps the user weakly and shows its avatar (a default one without a thumbnail) and name.
    void setItemModel(const std::shared_ptr<DDUser>& user);
    std::shared_ptr<DDUser> itemModel() const { return itemModel_.lock(); }

    std::shared_ptr<DDRoundAvatarView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<kit::Label> nameLabel() const { return nameLabel_.lock(); }

private:
    std::weak_ptr<DDRoundAvatarView> avatarView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<DDUser> itemModel_;
};
