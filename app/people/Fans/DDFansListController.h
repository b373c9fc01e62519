#pragma once
// The lists of people around a user, twenty a page: a user's fans (the template), the users a user
// follows, and the users the signed-in user invited. Each kind names its title and request path; a
// row opens the user's card. A refresh drops any later page still on its way, so a page of the old
// list never lands on the refreshed one.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "kit/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DDUser;

class DDFansListController : public DDTableViewController, public DDPagedList {
public:
    static std::shared_ptr<DDFansListController> initWithUid(kit::Value uid);

    void viewDidLoad() override;

    // Whose list: a user id, sent unchanged as "uid".
    const kit::Value& uid() const { return uid_; }
    void setUid(kit::Value uid) { uid_ = std::move(uid); }

    const std::vector<std::shared_ptr<DDUser>>& userList() const { return userList_; }

    // The request path of the kind of list.
    virtual std::string interface() const { return "/friends/fans"; }

    // The first page (more false; from a pull without the loading state) or the page after the
    // users loaded.
    void loadListWithMore(bool more, bool fromPull);
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    template <class List> static std::shared_ptr<List> listWithUid(kit::Value uid)
    {
        auto list = std::make_shared<List>();
        list->setUid(std::move(uid));
        return list;
    }

private:
    kit::Value uid_;
    std::vector<std::shared_ptr<DDUser>> userList_;
    DDPagedLoader pages_{*this, *this};
};

// The users a user follows, from the card's follows count.
class DDFollowListController : public DDFansListController {
public:
    static std::shared_ptr<DDFollowListController> initWithUid(kit::Value uid)
    {
        return listWithUid<DDFollowListController>(std::move(uid));
    }
    void viewDidLoad() override;
    std::string interface() const override { return "/friends/followed"; }
};

// The users the signed-in user invited, whatever id it was given.
class DDInvitedUserListController : public DDFansListController {
public:
    void viewDidLoad() override;
    std::string interface() const override { return "/friends/invited"; }
};
