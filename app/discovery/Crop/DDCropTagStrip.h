#pragma once
// The crop picker's bottom strip: the chosen crops as tags in their order, each a button that asks
// to be removed when tapped. The strip is 50 high while it holds a tag and collapses to nothing when
// it holds none. A tag's crop is marked chosen while the tag stands. Main thread only.
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class MadeConstraint;
}
class DDButton;
class DDCrop;
class DDScrollableStorageView;

class DDCropTagStrip : public kit::View {
public:
    static constexpr double kHeight = 50;

    // `tapped` gets the tag the user tapped.
    static std::shared_ptr<DDCropTagStrip> initWithTapped(std::function<void(const std::shared_ptr<DDButton>&)> tapped);

    std::shared_ptr<DDScrollableStorageView> storageView() const { return storageView_.lock(); }
    const std::shared_ptr<kit::MadeConstraint>& heightCs() const { return heightCs_; }

    // The tags' crops in their order.
    std::vector<std::shared_ptr<DDCrop>> crops() const;
    std::shared_ptr<DDButton> tagBtnWithTitle(const std::string& title);
    void addCrop(const std::shared_ptr<DDCrop>& crop);
    // None only collapses an empty strip.
    void removeTag(const std::shared_ptr<DDButton>& tag);

private:
    explicit DDCropTagStrip(std::function<void(const std::shared_ptr<DDButton>&)> tapped) : tapped_(std::move(tapped))
    {
    }
    void build();

    std::function<void(const std::shared_ptr<DDButton>&)> tapped_;
    std::weak_ptr<DDScrollableStorageView> storageView_;
    std::shared_ptr<kit::MadeConstraint> heightCs_;
};
