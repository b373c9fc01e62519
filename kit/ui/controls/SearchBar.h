#pragma once
// A search field on a grey bar, 44 points high: a rounded field with a magnifier and a placeholder.
// The delegate is asked before editing begins and ends, and hears every change the user types and
// the keyboard's search key. Setting the text from code tells nobody.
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
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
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

    // The field the user types in; a tap on it begins editing.
    TextField& textField() const { return *field_; }
    bool isEditing() const;
    // Ends editing when the delegate agrees.
    bool resignFirstResponder();

    Size intrinsicContentSize() const override { return {NoIntrinsicMetric, height}; }
    void layoutSubviews() override;

private:
    class Relay;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Relay> relay_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace kit
