#pragma once
// One row of the combined result table: a question, a user, a section's header or its footer,
// which opens the full list of that section.
#include "app/Library/Model/TLModel.h"

#include <memory>
#include <string>

enum class TLSearchCellType : unsigned { Question = 0, User = 1, Header = 2, Footer = 3 };
enum class TLSearchFooterType : unsigned { None = 0, Questions = 1, Users = 2 };

struct TLSearchCellModel {
    TLSearchCellType cellType = TLSearchCellType::Question;
    std::string content; // a header's or footer's title
    double cellHeight = 0; // computed once, then answered
    // The question item or the user; the result record owns them.
    std::weak_ptr<TLModel> contentModel;
    TLSearchFooterType footerCellType = TLSearchFooterType::None;
};
