/*
 * Maps an answer from JSON and keeps its relative time phrase tied to replytime. Because replytime
 * is bound with setReplytime, mapping that key also fills createTimeStr. Reading createTimeStr
 * therefore costs no formatting.
 */
#include "app/questions/Model/TLReplyModel.h"

#include "app/Library/Category/NSDate+DD.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/questions/Model/TLQuestionModel.h"

const TLModelInfo& TLReplyModel::modelInfo() const
{
    using M = TLReplyModel;
    using F = TLField;
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("isofficial", &M::isofficial),
        F::of("hasdisapproval", &M::hasdisapproval),
        F::of("haszan", &M::haszan),
        F::of("istuijian", &M::istuijian),
        F::of("talkcount", &M::talkcount).converted(TLIntegerOrZero),
        F::of("content", &M::content),
        F::of("disapproval", &M::disapproval),
        F::of("evalue", &M::evalue),
        F::of("fangan", &M::fangan),
        F::of("hdexpert", &M::hdexpert),
        F::of("is_good", &M::is_good),
        F::of("tjtime", &M::tjtime),
        F::of("yiju", &M::yiju),
        F::of("zhengzhuang", &M::zhengzhuang),
        F::of("id", &M::id),
        F::of("qid", &M::qid),
        F::of("recommended", &M::recommended),
        F::of("replytime", &M::replytime_, &M::setReplytime),
        F::of("zancount", &M::zancount),
        F::of("links", &M::links).as(TLFieldKind::AnyArray),
        F::of("linkWords", &M::linkWords).as(TLFieldKind::AnyArray),
        F::of("replier", &M::replier),
        F::of("picThumbs", &M::picThumbs),
        F::of("picUrls", &M::picUrls),
        F::of("talks", &M::talks).as(TLFieldKind::Dictionary),
        F::of("question", &M::question),
        F::of("cellHeight", &M::cellHeight).deviceOnly(),
        F::of("createTimeStr", &M::createTimeStr_).deviceOnly(),
    });
    return info;
}

void TLReplyModel::setReplytime(std::string replytime)
{
    // Stored first because the phrase below is derived from the stored text.
    replytime_ = std::move(replytime);
    // Computed here and not at reading, so the phrase is fixed at the moment of setting and does
    // not age as time passes until replytime is set again.
    createTimeStr_ = NSDate::dd_timeAgoWithTimeStamp(TLNumbers::integerValue(replytime_));
}
