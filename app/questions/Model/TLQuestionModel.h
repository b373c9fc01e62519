#pragma once
// A question: a home-feed item of kind 1, an entry of the question pages, the head of question detail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/FRImageItemModel.h"
#include "app/Library/Model/TLHomeModelProtocol.h"

class TLQuestionModel : public TLHomeModelProtocol {
public:
    TLQuestionModel() { item_type = 1; }
    const TLModelInfo& modelInfo() const override;

    // Fields mapped from the JSON key of the same name, in declaration order.
    std::string area;
    std::string content; // the question as asked
    std::string createtime; // Unix seconds as decimal text; the paging cursor "precreatetime"
    // district: see district()
    std::string extra; // the asker's further details
    bool good = false; // recommended
    bool hascn = false; // accepted
    bool hastj = false; // hot
    std::string id;
    bool is_fav = false;
    std::vector<std::string> picThumbs;
    std::vector<std::string> picUrls;
    std::string recommended;
    std::string replycount;
    bool isfb = false;
    std::int64_t lat = 0; // whole numbers: a fraction in the answer is dropped
    std::int64_t lon = 0;
    std::string a_plants;
    std::string category;
    std::string crop; // the crop as the asker typed it
    std::string deed;
    std::string delete_; // JSON key "delete" (a C++ keyword)
    std::string filltime;
    std::string needinfo;
    std::string plantmode;
    std::string scope;
    std::string state;
    std::string viewcount;
    std::string weather;
    std::shared_ptr<DDUser> asker;

    // The stored district, or "暂无位置信息" for an empty one. The fallback is only read, never stored,
    // so an archive keeps the district the service sent.
    std::string district() const;
    void setDistrict(std::string district) { district_ = std::move(district); }

    // The creation date ("yyyy年MM月dd日") of createtime, computed at every reading.
    std::string createTimeStr() const;

    // One picture pair per index of picThumbs and picUrls, made at the first reading and then kept as it
    // is; empty (none) while picThumbs is empty or the two lists differ in length.
    const std::vector<std::shared_ptr<FRImageItemModel>>& imageModelArray();

private:
    std::string district_;
    std::vector<std::shared_ptr<FRImageItemModel>> imageModelArray_;
};
