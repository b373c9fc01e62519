#pragma once
// One crop of the catalogue; the user's followed crops are the same records.
#include <string>

#include "app/Library/Model/TLModel.h"

class DDCrop : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::string key; // the crop's identifier: the only thing that makes two records the same crop
    std::string name;
    std::string picThumb;
    std::string py; // the name in pinyin
    bool selected = false; // local: chosen in an open crop picker
    bool followed = false; // local: confirmed as followed
};
