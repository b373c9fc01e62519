#pragma once
// "我的处方": the signed-in user's recipes, 20 a page, refreshed from the first page every time the
// list comes into view (also back from either form). A row opens the edit form, the bar button the
// add form; a swipe deletes a recipe. Made by the storyboard "Main" under its class name.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"

#include <memory>
#include <optional>

class DDMyRecipeModel;

class DDMyRecipeController : public DDTableViewController, public DDPagedList {
public:
    static constexpr const char* kSceneName = "DDMyRecipeController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<DDMyRecipeModel>& model() const { return model_; }
    // Reloads the table.
    void setModel(std::shared_ptr<DDMyRecipeModel> model);

    // The first page, replacing the list; the next page, appended to it.
    void loadMyRecipeList();
    void loadMoreList();
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;
    // Presents the add form in a stack of its own.
    void addMyRecipe();

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    // Only a recipe with an id can be deleted: the service knows it by nothing else.
    bool canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    kit::TableViewCellEditingStyle editingStyleForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override
    {
        return kit::TableViewCellEditingStyle::Delete;
    }
    void commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle, const kit::IndexPath&) override;

private:
    std::shared_ptr<DDMyRecipeModel> model_;
    DDPagedLoader pages_{*this, *this};
};
