#pragma once
// A search field for bars and list headers: a rounded text field with a magnifier and a clear
// button while editing. The delegate hears of editing, of each change the user makes and of the
// keyboard's search key, which leaves the keyboard up. Text set from code tells nobody.
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit {

class SearchBar;
class TextField;

// Optional operations: each default is the platform's.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*searchText*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

class SearchBar : public View {
public:
    static constexpr double height = 44;

    explicit SearchBar(const Rect& frame = {});
    ~SearchBar() override;

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    TextField& searchField() const { return *field_; }

    // Editing happens in the field: these start and end it there.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // As wide as offered, one bar high: a bar takes the room its holder gives it.
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override { return {NoIntrinsicMetric, height}; }
    void layoutSubviews() override;

private:
    class FieldDelegate;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace kit
