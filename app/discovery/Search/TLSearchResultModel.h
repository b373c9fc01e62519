#pragma once
// The records of the search answers. The service marks matched words in texts with "<qem>"; an
// item turns its texts into highlighted texts once, as they are set, so rows only show them.
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLModel.h"
#include "kit/graphics/AttributedString.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One matching question.
class TLSearchResultItemModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::string id;
    double cellHeight = 0; // cached by the full question list; never sent

    const std::string& content() const { return content_; }
    void setContent(std::string content);
    const std::string& extra() const { return extra_; }
    void setExtra(std::string extra);
    // The texts highlighted in the app font of size 15; none for an empty text.
    const std::optional<kit::AttributedString>& attrContent() const { return attrContent_; }
    const std::optional<kit::AttributedString>& attrExtra() const { return attrExtra_; }

private:
    std::string content_;
    std::string extra_;
    std::optional<kit::AttributedString> attrContent_;
    std::optional<kit::AttributedString> attrExtra_;
};

// One list of the combined answer, and whether the service has more than it holds.
template <class Item> class TLSearchResultList : public TLModel {
public:
    bool hasMore = false;
    std::vector<std::shared_ptr<Item>> data;
};

class TLSearchResultSectionModel : public TLSearchResultList<TLSearchResultItemModel> {
public:
    const TLModelInfo& modelInfo() const override;
};

class TLSearchResultUserModel : public TLSearchResultList<DDUser> {
public:
    const TLModelInfo& modelInfo() const override;
};

// The answer of "/search": questions under "q", users under "u"; either may be missing.
class TLSearchResultModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::shared_ptr<TLSearchResultSectionModel> q;
    std::shared_ptr<TLSearchResultUserModel> u;
};

// One page of "/search/q"; later pages are appended to data.
class TLSearchQuestionModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::vector<std::shared_ptr<TLSearchResultItemModel>> data;
};
