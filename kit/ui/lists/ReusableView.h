#pragma once
// Views that lists hand out again for other rows or items: table and collection cells. A list keeps
// a ReuseQueue: views that scrolled out wait there, hidden but still subviews of the list (leaving
// and joining the tree would rebuild its layout), until a row of the same reuse identifier takes
// one; prepareForReuse() runs first, so a subclass clears there what its last row set.
#include "kit/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class ReusableView : public View {
public:
    using View::View;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}

protected:
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

private:
    friend class ReuseQueue;
    std::string reuseIdentifier_;
};

class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<ReusableView>()>;

    void registerFactory(const std::string& reuseIdentifier, Factory factory);
    // A waiting view of the identifier, prepared for reuse; else a new one from its factory; else none.
    std::shared_ptr<ReusableView> dequeue(const std::string& reuseIdentifier);
    // Hides the view until it is taken again.
    void enqueue(const std::shared_ptr<ReusableView>& view);
    // A view handed out again by its owner without going through dequeue.
    void remove(const ReusableView& view);

private:
    std::map<std::string, Factory> factories_;
    std::vector<std::shared_ptr<ReusableView>> waiting_;
};

} // namespace kit
