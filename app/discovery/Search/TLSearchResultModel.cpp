/*
 * Tells the model mapper, for each search record, which answer key goes to which member; each
 * table is built on the first call and shared by every instance of its type. Content and extra go
 * through setters, so their highlighted forms are made as the answer is read. cellHeight is listed
 * but marked device-only.
 */
#include "app/discovery/Search/TLSearchResultModel.h"

#include "app/Library/Category/NSString+Highlight.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Model/TLField.h"

namespace {

std::optional<kit::AttributedString> highlighted(const std::string& text)
{
    // Content and extra both go through this one helper, so they share the font and the marking.
    return NSString::dd_parsedTagStrWithFont(text, UIFont::customFontOfSize(15));
}

} // namespace

const TLModelInfo& TLSearchResultItemModel::modelInfo() const
{
    using M = TLSearchResultItemModel;
    // A function-local static, built once even when first reached from several threads.
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("id", &M::id),
        TLField::of("content", &M::content_, &M::setContent),
        TLField::of("extra", &M::extra_, &M::setExtra),
        TLField::of("cellHeight", &M::cellHeight).deviceOnly(),
    });
    return info;
}

void TLSearchResultItemModel::setContent(std::string content)
{
    content_ = std::move(content);
    // Setting through this keeps the raw and highlighted texts in step; writing content_ directly
    // would leave attrContent_ stale.
    attrContent_ = highlighted(content_);
}

void TLSearchResultItemModel::setExtra(std::string extra)
{
    extra_ = std::move(extra);
    attrExtra_ = highlighted(extra_);
}

const TLModelInfo& TLSearchResultSectionModel::modelInfo() const
{
    using M = TLSearchResultSectionModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("hasMore", &M::hasMore),
        TLField::of("data", &M::data),
    });
    return info;
}

const TLModelInfo& TLSearchResultUserModel::modelInfo() const
{
    using M = TLSearchResultUserModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("hasMore", &M::hasMore),
        TLField::of("data", &M::data),
    });
    return info;
}

const TLModelInfo& TLSearchResultModel::modelInfo() const
{
    using M = TLSearchResultModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("q", &M::q),
        TLField::of("u", &M::u),
    });
    return info;
}

const TLModelInfo& TLSearchQuestionModel::modelInfo() const
{
    using M = TLSearchQuestionModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("data", &M::data),
    });
    return info;
}
