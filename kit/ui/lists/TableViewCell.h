#pragma once
// A row of a table. What a row shows goes into contentView; the standard styles offer a text
// label, a detail label and an image placed by the cell itself:
//   Default   image, then the text on one line;
//   Subtitle  image, then the text over a smaller grey detail;
//   Value1    image and text on the left, the detail right-aligned in grey.
// An accessory (disclosure chevron or checkmark) sits at the right and narrows contentView; both
// keep clear of the table's section index. While
// highlighted or selected the cell shows its selected background (grey unless replaced), unless
// its selection style is None (ListCell.h).
#include "kit/ui/lists/ListCell.h"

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

class TableViewCell : public ListCell {
public:
    static constexpr double accessoryWidth = 33;
    // The standard styles' margin at the left, and where the default separator starts.
    static constexpr double margin = 15;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }

    // Made on first use; the Default style has no detail label (null).
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);

    // Clears highlight, selection and a delete confirmation; subclasses add their own.
    void prepareForReuse() override;

    void layoutSubviews() override;

protected:
    bool showsSelectedBackground() const override;
    std::shared_ptr<View> makeSelectedBackground() const override;
    void updateSelectedBackground() override;

private:
    friend class TableView;
    void setSeparator(TableViewCellSeparatorStyle style, Color color, const EdgeInsets& insets);
    // A row swiped left: contentView moves aside for the red button, whose press runs `pressed`.
    void showDeleteConfirmation(const std::string& title, std::function<void()> pressed);
    void hideDeleteConfirmation();
    void layoutStandardViews(const Rect& area);

    TableViewCellStyle style_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> separatorView_;
    std::shared_ptr<Button> deleteButton_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    EdgeInsets separatorInsets_;
};

} // namespace kit
