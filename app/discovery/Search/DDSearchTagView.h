#pragma once
// A titled column of tappable words: the search tab's history and popular searches. Built once
// from its title and words; it sizes itself by its content, its owner only places it.
#include "kit/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class DDButton;
class DDSearchTagView;

class DDSearchTagViewDelegate {
public:
    virtual ~DDSearchTagViewDelegate() = default;
    // The word is the tapped button's title exactly.
    virtual void tagViewSelectTagWithWord(DDSearchTagView&, const std::string& /*word*/, DDButton&) {}
};

class DDSearchTagView : public kit::View {
public:
    // With no words the view shows nothing and takes no height.
    static std::shared_ptr<DDSearchTagView> initWithTitle(
        std::string title, std::vector<std::string> tags, std::weak_ptr<DDSearchTagViewDelegate> delegate);

    const std::string& title() const { return title_; }
    const std::vector<std::string>& sugArray() const { return sugArray_; }
    std::shared_ptr<DDSearchTagViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDSearchTagViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void tagAction(DDButton& button);

private:
    void build();
    std::shared_ptr<DDButton> btnWithTitle(const std::string& word);

    std::string title_;
    std::vector<std::string> sugArray_;
    std::weak_ptr<DDSearchTagViewDelegate> delegate_;
};
