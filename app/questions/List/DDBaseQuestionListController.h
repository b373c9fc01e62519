#pragma once
// One user's questions twenty at a time, in feed rows; a tapped question opens its detail. Each list
// names its path and the key of its array in the answer: the signed-in user's visited questions,
// favourites and own questions, and another user's questions. An answer whose list cannot be read
// keeps the rows and says so; paging goes on while a page holds more than nine entries.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DDBaseQuestionListController : public DDTableViewController, public DDPagedList {
public:
    using Records = std::vector<std::shared_ptr<TLQuestionModel>>;
    // Maps an answer's array into records; none when the array or one of its entries cannot be read.
    using ListMapping = std::function<std::optional<Records>(const kit::Value&)>;

    // Plain initialisation of the list's class, then the listed user and the screen's title.
    template <class List = DDBaseQuestionListController>
    static std::shared_ptr<List> initWithUid(kit::Value uid, std::string title)
    {
        auto screen = std::make_shared<List>();
        screen->setUid(std::move(uid));
        screen->setTitle(std::move(title));
        return screen;
    }

    void viewDidLoad() override;

    // The user whose questions are listed, a number or a decimal text; sent with every request.
    const kit::Value& uid() const { return uid_; }
    void setUid(kit::Value uid) { uid_ = std::move(uid); }

    const std::vector<std::shared_ptr<TLQuestionModel>>& questionList() const { return questionList_; }
    // Stores the rows and reloads.
    void setQuestionList(std::vector<std::shared_ptr<TLQuestionModel>> questionList);

    // The first page; a pull shows no loading state. A list with its own paging replaces both.
    virtual void loadQuestionListFromPull(bool fromPull);
    // The page after the rows loaded.
    virtual void loadMore();
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;

    // The request path and the key of the array in its answer.
    virtual std::string inteface() const { return "/question/expertquestion"; }
    virtual std::string responseListKey() const { return "list"; }
    // The record class of each entry; a list of another kind of question answers recordsOf<Its>().
    virtual ListMapping listModelClass() const { return recordsOf<TLQuestionModel>(); }

    template <class M> static ListMapping recordsOf()
    {
        return [](const kit::Value& array) -> std::optional<Records> {
            auto records = TLModel::modelsOfClass<M>(array);
            if (!records)
                return std::nullopt;
            return Records(records->begin(), records->end());
        };
    }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    // The signed-in user's uid as a number (0 when signed out) becomes the listed user.
    void takeSignedInUser();
    DDPagedLoader& pages() { return pages_; }

private:
    kit::Value uid_;
    std::vector<std::shared_ptr<TLQuestionModel>> questionList_;
    DDPagedLoader pages_{*this, *this};
};

// The questions the signed-in user has looked at.
class DDMyVisitedController : public DDBaseQuestionListController {
public:
    void viewDidLoad() override;
    std::string inteface() const override { return "/question/visited"; }
};

// The signed-in user's favourite questions.
class DDMyFavQuestionListController : public DDBaseQuestionListController {
public:
    void viewDidLoad() override;
    std::string inteface() const override { return "/user/qfavo"; }
    std::string responseListKey() const override { return "favolist"; }
};

// The signed-in user's own questions.
class DDMyAskController : public DDBaseQuestionListController {
public:
    void viewDidLoad() override;
    std::string inteface() const override { return "/question/userquestion"; }
};

// Another user's questions, from their card, under the title the card gives.
class DDUserQuestionListController : public DDBaseQuestionListController {
public:
    static std::shared_ptr<DDUserQuestionListController> initWithUid(kit::Value uid, std::string title);
};
