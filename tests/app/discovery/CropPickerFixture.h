/*
 * Sets up a crop picker test. SetUp shows a navigation stack. loadCatalogue fills the shared
 * resource manager with crops, and signInFollowing makes a user with followed crops current. open
 * pushes a picker and keeps it in picker. The other helpers read the picker's strip of tag
 * buttons, bring its table rows into view, tap add buttons and count the requests the fake service
 * received.
 */
#pragma once
// The crop picker on a navigation stack in a headless phone, with a catalogue in memory and the fake
// service answering "/user/submit/fillinfo".
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDResourceManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDScrollableStorageView.h"
#include "app/discovery/Crop/DDCropDetailCell.h"
#include "app/discovery/DDFollowCropController.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

// Four categories, the third without crops; 番茄 is listed twice; 辣椒's pinyin has a capital.
inline constexpr const char* kCropCatalogue = R"([
    {"fenlei":"粮食作物","plants":[{"key":"1","name":"水稻","py":"shuidao"},{"key":"2","name":"小麦","py":"xiaomai"},
                                   {"key":"3","name":"玉米","py":"yumi"},{"key":"4","name":"大豆","py":"dadou"}]},
    {"fenlei":"蔬菜","plants":[{"key":"11","name":"番茄","py":"fanqie"},{"key":"12","name":"辣椒","py":"laJiao"},
                               {"key":"13","name":"黄瓜","py":"huanggua"},{"key":"14","name":"茄子","py":"qiezi"}]},
    {"fenlei":"花卉","plants":[]},
    {"fenlei":"果树","plants":[{"key":"21","name":"苹果","py":"pingguo"},{"key":"22","name":"梨","py":"li"},
                               {"key":"11","name":"番茄","py":"fanqie"}]}])";

// Every helper that reads the strip or the list uses picker, which open sets; a test that finds
// the picker another way assigns it itself.
class CropPickerFixture : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The stack is put on screen, so controllers pushed onto it get laid out.
        show(stack);
    }

    // Parses the JSON into category models and hands them to the resource manager; by default it
    // loads the four-category catalogue above.
    static void loadCatalogue(const char* json = kCropCatalogue)
    {
        DDResourceManager::sharedInstance().setCrops(
            TLModel::modelsOfClass<DDCropCategoryModel>(kit::Value::parse(json)));
    }

    // Each key becomes a record entry named "作物" plus the key, for example "99" gives "作物99".
    // Making the user current with triggerUserKovWithUser is what the picker and the list react
    // to.
    static std::shared_ptr<DDUser> signInFollowing(const char* id, std::vector<std::string> keys)
    {
        kit::Value crops = kit::Value::array();
        for (const auto& key : keys)
            crops.push_back({{"key", key}, {"name", "作物" + key}});
        auto user = TLModel::modelOfClass<DDUser>({{"id", id}, {"gzzuowu", std::move(crops)}});
        DDUserManager::sharedInstance().triggerUserKovWithUser(user);
        return user;
    }

    std::shared_ptr<DDFollowCropController> open()
    {
        auto made = std::make_shared<DDFollowCropController>();
        stack->pushViewController(made, false);
        // The push is not animated, and running until idle lets the tables load before a test
        // reads them.
        kit::testing::runUntilIdle();
        picker = made;
        return made;
    }

    static std::shared_ptr<DDCrop> catalogueCrop(int section, int row)
    {
        // Uses at(), so an index outside the catalogue throws instead of reading past the end.
        return DDResourceManager::sharedInstance().crops()->at(section)->plants.at(row);
    }

    std::vector<std::string> tags() const
    {
        std::vector<std::string> titles;
        // The strip's views in display order, each cast to the button that serves as a tag.
        for (const auto& view : picker->storageView()->viewArray())
            titles.push_back(std::static_pointer_cast<DDButton>(view)->currentTitle());
        return titles;
    }

    std::shared_ptr<DDButton> tag(std::size_t index) const
    {
        return std::static_pointer_cast<DDButton>(picker->storageView()->viewArray().at(index));
    }

    // The row of a crop in a table, brought into view.
    std::shared_ptr<DDCropDetailCell> row(kit::TableView& table, kit::IndexPath path) const
    {
        // Scrolls the row to the top first, so the cell is on screen when it is fetched.
        table.scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Top, false);
        kit::testing::runUntilIdle();
        return std::static_pointer_cast<DDCropDetailCell>(table.cellForRowAtIndexPath(path));
    }

    std::shared_ptr<DDCropDetailCell> listRow(int section, int row) const
    {
        return this->row(*picker->detailTableView(), {section, row});
    }

    // Taps a crop's add button in the list.
    void add(int section, int row)
    {
        auto cell = listRow(section, row);
        // ASSERT inside a void helper returns only from add; the calling test keeps running.
        ASSERT_TRUE(cell);
        kit::testing::tap(*cell->addBtn());
    }

    // The height of the strip's container, the bottom bar. Tests expect 0 when nothing is chosen.
    double bottomBarHeight() const { return picker->storageView()->superview()->frame().height(); }

    std::size_t sent() const
    {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            count += request.path == "/user/submit/fillinfo";
        return count;
    }

    // The root is a plain controller, so popping the picker or the list returns to it.
    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDFollowCropController> picker;
};
