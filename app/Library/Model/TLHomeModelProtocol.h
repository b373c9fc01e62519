#pragma once
// What every home-feed item offers: its kind and its cached row height.
#include <cstdint>

#include "app/Library/Model/TLModel.h"

class TLHomeModelProtocol : public TLModel {
public:
    std::int64_t item_type = 0; // 1 question, 2 activity
    double cellHeight = 0; // the row height the feed measured, in points
    double cellWidth = 0; // the table width cellHeight was measured at, stored with it
};
