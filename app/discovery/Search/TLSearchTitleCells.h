#pragma once
// The title rows around a section of the combined results: the header naming the section, and the
// footer that opens the section's full list, with a grey strip parting it from the next section.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

class TLSearchHeaderCell : public kit::TableViewCell {
public:
    explicit TLSearchHeaderCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setTitle(const std::string& title);
    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }

private:
    std::weak_ptr<kit::Label> titleLabel_;
};

class TLSearchFooterCell : public kit::TableViewCell {
public:
    explicit TLSearchFooterCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    void setTitle(const std::string& title);
    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }

private:
    std::weak_ptr<kit::Label> titleLabel_;
};
