#pragma once
// A promoted activity: a home-feed item of kind 2 and the start-up answer's event.
#include <string>
#include <vector>

#include "app/Library/Model/TLHomeModelProtocol.h"
#include "kit/foundation/Value.h"

class TLHomeActivityModel : public TLHomeModelProtocol {
public:
    TLHomeActivityModel() { item_type = 2; }
    const TLModelInfo& modelInfo() const override;

    std::string created_time;
    std::string start_time;
    std::string end_time;
    std::string descriptionStr; // JSON key "description": the row's subtitle
    std::string id;
    std::vector<std::string> picThumbs; // the first one is the row's picture
    std::vector<std::string> picUrls; // the activity page reads the first one
    kit::Value pics; // array
    kit::Value publisher; // dictionary
    std::string status;
    std::string title;
    std::string url; // the activity's web page
};
