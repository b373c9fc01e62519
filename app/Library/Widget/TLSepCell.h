#pragma once
// Rows that separate groups in a table: the common background, no selection highlight and
// hairlines on the edges that meet the groups. TLSepCell has both, TLTopSepCell (above a group)
// only its bottom one, TLBottomSepCell (below a group) only its top one. Made by cell(), since the
// hairlines are held by constraints to the finished cell; cell() also serves as a table's factory.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

class TLSepCell : public kit::TableViewCell {
public:
    static std::shared_ptr<TLSepCell> cell(std::string reuseIdentifier = {});
    explicit TLSepCell(std::string reuseIdentifier);
};

class TLTopSepCell : public kit::TableViewCell {
public:
    static std::shared_ptr<TLTopSepCell> cell(std::string reuseIdentifier = {});
    explicit TLTopSepCell(std::string reuseIdentifier);
};

class TLBottomSepCell : public kit::TableViewCell {
public:
    static std::shared_ptr<TLBottomSepCell> cell(std::string reuseIdentifier = {});
    explicit TLBottomSepCell(std::string reuseIdentifier);
};
