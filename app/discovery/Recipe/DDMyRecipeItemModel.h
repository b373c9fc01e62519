#pragma once
// One of the user's recipes: a short treatment note kept on the service. The id names it to the
// service for editing and deleting; a recipe that came without one can be neither.
#include "app/Library/Model/TLModel.h"

#include <string>

class DDMyRecipeItemModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::string id;
    std::string content; // the row's title and the edit form's text
    // Carried as the service sends them.
    std::string uid;
    std::string createtime;
    std::string updatetime;
    std::string fangan;
    std::string yiju;
    std::string zhengzhuang;
    double cellHeight = 0;
};
