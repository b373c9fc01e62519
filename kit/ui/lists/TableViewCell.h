#pragma once
// A row of a table. What a row shows goes into contentView; the standard styles offer a text
// label, a detail label and an image placed by the cell itself:
//   Default   image, then the text on one line;
//   Subtitle  image, then the text over a smaller grey detail;
//   Value1    image and text on the left, the detail right-aligned in grey.
// An accessory (disclosure chevron or checkmark) sits at the right and narrows contentView. While
// highlighted or selected the cell shows its selected background (grey unless replaced), unless
// its selection style is None. Tables reuse cells (ReusableView.h).
#include "kit/ui/lists/ReusableView.h"

#include <memory>
#include <string>

namespace kit {

class Button;
class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle { Default, Value1, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewCell : public ReusableView {
public:
    static constexpr double accessoryWidth = 33;
    // The standard styles' margin at the left, and where the default separator starts.
    static constexpr double margin = 15;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }

    View* contentView() const { return contentView_.get(); }
    // Made on first use; the Default style has no detail label (null).
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Behind contentView; the selected one shows while highlighted or selected.
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    View* selectedBackgroundView() const { return selectedBackgroundView_.get(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Clears highlight, selection and a delete confirmation; subclasses add their own.
    void prepareForReuse() override;

    void layoutSubviews() override;

private:
    friend class TableView;
    void setSeparator(TableViewCellSeparatorStyle style, Color color, const EdgeInsets& insets);
    // A row swiped left: contentView moves aside for the red button, whose press runs `pressed`.
    void showDeleteConfirmation(const std::string& title, std::function<void()> pressed);
    void hideDeleteConfirmation();
    void updateSelectedBackground();
    void layoutStandardViews(const Rect& area);

    TableViewCellStyle style_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> separatorView_;
    std::shared_ptr<Button> deleteButton_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    EdgeInsets separatorInsets_;
    bool highlighted_ = false;
    bool selected_ = false;
};

} // namespace kit
