#pragma once
// The sex choice: "保密", "男", "女" (the row is the code: 0, 1, 2), a checkmark on the chosen one.
// Every tapped row, the checked one too, moves the checkmark and is reported to the caller's block
// on the next turn of the main loop. The screen never closes itself.
#include "app/Library/Base/DDTableViewController.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DDSexSelectController : public DDTableViewController {
public:
    using CallBackBlock = std::function<void(std::uint64_t sex)>;

    static std::shared_ptr<DDSexSelectController> initWithSex(std::uint64_t sex, CallBackBlock callBackBlock);

    void viewDidLoad() override;

    std::uint64_t sex() const { return sex_; }
    const std::vector<std::string>& sexArray() const { return sexArray_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    // Reports the code a tap chose to the caller's block.
    void submitSex(std::uint64_t sex);

private:
    DDSexSelectController() = default;

    std::uint64_t sex_ = 0;
    std::vector<std::string> sexArray_{"保密", "男", "女"};
    CallBackBlock callBackBlock_;
};
