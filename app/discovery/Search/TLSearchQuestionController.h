#pragma once
// Every question matching a word ("/search/q"), twenty a page; a row opens the question.
#include "app/discovery/Search/TLSearchListController.h"

#include <memory>
#include <string>

class TLSearchQuestionModel;

class TLSearchQuestionController : public TLSearchListController {
public:
    static std::shared_ptr<TLSearchQuestionController> initWithKeyword(std::string keyword);

    void viewDidLoad() override;

    // The loaded pages: the first page's record with the later pages' items appended.
    const std::shared_ptr<TLSearchQuestionModel>& model() const { return model_; }
    void setModel(std::shared_ptr<TLSearchQuestionModel> model);

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double estimatedHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

protected:
    std::string path() const override { return "/search/q"; }
    std::size_t loadedCount() const override;
    std::optional<std::size_t> takePage(const kit::Value& payload, bool append) override;
    // Ten, although a page asks for twenty.
    std::size_t entriesBeforePaging() const override { return 10; }

private:
    std::shared_ptr<TLSearchQuestionModel> model_;
};
