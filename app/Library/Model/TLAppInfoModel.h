#pragma once
// The start-up answer of "/entrance".
#include <cstdint>
#include <memory>
#include <string>

#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "kit/foundation/Value.h"

class TLAppInfoModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::int64_t errNo = 0; // always 0: the request layer removes "errNo" before mapping
    std::string adu;
    std::string downloadUrl;
    std::string token; // the device's identity token, written into the "token" cookie
    std::string ver;
    std::string ver_content;
    std::shared_ptr<DDUser> userinfo; // none when signed out
    kit::Value atags; // array
    kit::Value verinfo; // dictionary; its "ios" entry goes into the invitation text
    kit::Value nextStartUp; // dictionary
    std::shared_ptr<TLHomeActivityModel> event; // the activity promoted at start
};
