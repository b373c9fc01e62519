/*
 * Declares the keyword user list on top of TLSearchListController. It supplies the request path,
 * the loaded count, the page handling and the paging threshold that the base's hooks ask for, and
 * serves the table from userList_.
 */
#pragma once
// Every user matching a word ("/search/user"), twenty a page; a row opens the user's card.
#include "app/discovery/Search/TLSearchListController.h"

#include <memory>
#include <string>
#include <vector>

class DDUser;

class TLSearchUserController : public TLSearchListController {
public:
    static std::shared_ptr<TLSearchUserController> initWithKeyword(std::string keyword);

    void viewDidLoad() override;

    const std::vector<std::shared_ptr<DDUser>>& userList() const { return userList_; }
    // Replaces the whole list and reloads the table. takePage goes through it for first and later
    // pages alike.
    void setUserList(std::vector<std::shared_ptr<DDUser>> userList);

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    std::string path() const override { return "/search/user"; }
    std::size_t loadedCount() const override { return userList_.size(); }
    // Returns the number of users in the page, or nullopt when its "data" does not map to users.
    std::optional<std::size_t> takePage(const kit::Value& payload, bool append) override;
    // A full page of twenty.
    std::size_t entriesBeforePaging() const override { return 19; }

private:
    std::vector<std::shared_ptr<DDUser>> userList_;
};
