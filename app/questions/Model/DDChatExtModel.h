#pragma once
// An extra payload a conversation row can carry; nothing fills it yet.
#include <cstdint>
#include <string>

#include "app/Library/Model/TLModel.h"

class DDChatExtModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::string info;
    std::string pic;
    std::string name;
    std::int64_t type = 0;
    std::int64_t wid = 0;
    double rate = 0;
    std::string location;
    std::string tmp;
};
