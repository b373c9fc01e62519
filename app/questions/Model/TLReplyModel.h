#pragma once
// An answer to a question.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

class TLQuestionModel;

class TLReplyModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Fields mapped from the JSON key of the same name, in declaration order.
    bool isofficial = false;
    std::int64_t hasdisapproval = 0; // non-zero: the current user has disagreed
    std::int64_t haszan = 0; // non-zero: the current user has agreed
    std::int64_t istuijian = 0; // non-zero: the hot tag
    std::int64_t talkcount = 0; // follow-up count; a null reads 0
    std::string content;
    std::string disapproval; // decimal text
    std::string evalue;
    std::string fangan;
    std::string hdexpert;
    std::string is_good;
    std::string tjtime;
    std::string yiju;
    std::string zhengzhuang;
    std::string id;
    std::string qid;
    std::string recommended; // an integer value other than 0: the recommended tag
    // replytime: see replytime() / setReplytime()
    std::string zancount; // decimal text
    kit::Value links; // array
    kit::Value linkWords; // array
    std::shared_ptr<DDUser> replier;
    std::vector<std::string> picThumbs;
    std::vector<std::string> picUrls;
    kit::Value talks; // dictionary
    std::shared_ptr<TLQuestionModel> question;

    double cellHeight = 0; // the row height the list measured, in points

    // Unix seconds as decimal text; setting it also sets createTimeStr to its relative time phrase.
    const std::string& replytime() const { return replytime_; }
    void setReplytime(std::string replytime);
    const std::string& createTimeStr() const { return createTimeStr_; }

private:
    std::string replytime_;
    std::string createTimeStr_;
};
