/*
 * Maps a question from JSON and derives display values from it. district() substitutes a
 * placeholder for an empty value. createTimeStr formats createtime anew on each call.
 * imageModelArray pairs thumbnails with full URLs and caches the result in the object.
 */
#include "app/questions/Model/TLQuestionModel.h"

#include "app/Library/Category/NSDate+DD.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"

const TLModelInfo& TLQuestionModel::modelInfo() const
{
    using M = TLQuestionModel;
    using F = TLField;
    // The table is a function-local static, so it is built once, on the first call, and every
    // instance shares it. C++ makes that initialization thread-safe.
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("area", &M::area),
        F::of("content", &M::content),
        F::of("createtime", &M::createtime),
        F::of("district", &M::district_),
        F::of("extra", &M::extra),
        F::of("good", &M::good),
        F::of("hascn", &M::hascn),
        F::of("hastj", &M::hastj),
        F::of("id", &M::id),
        F::of("is_fav", &M::is_fav),
        F::of("picThumbs", &M::picThumbs),
        F::of("picUrls", &M::picUrls),
        F::of("recommended", &M::recommended),
        F::of("replycount", &M::replycount),
        F::of("isfb", &M::isfb),
        F::of("lat", &M::lat),
        F::of("lon", &M::lon),
        F::of("a_plants", &M::a_plants),
        F::of("category", &M::category),
        F::of("crop", &M::crop),
        F::of("deed", &M::deed),
        F::of("delete", &M::delete_),
        F::of("filltime", &M::filltime),
        F::of("needinfo", &M::needinfo),
        F::of("plantmode", &M::plantmode),
        F::of("scope", &M::scope),
        F::of("state", &M::state),
        F::of("viewcount", &M::viewcount),
        F::of("weather", &M::weather),
        F::of("asker", &M::asker),
        F::of("imageModelArray", &M::imageModelArray_).deviceOnly(),
        F::of("item_type", &M::item_type),
        F::of("cellHeight", &M::cellHeight).deviceOnly(),
        F::of("cellWidth", &M::cellWidth).deviceOnly(),
    });
    return info;
}

std::string TLQuestionModel::district() const
{
    return district_.empty() ? "暂无位置信息" : district_;
}

std::string TLQuestionModel::createTimeStr() const
{
    return NSDate::dd_timeStrWithTimeStamp(TLNumbers::integerValue(createtime));
}

const std::vector<std::shared_ptr<FRImageItemModel>>& TLQuestionModel::imageModelArray()
{
    // The check runs on every call, so a call made while the lengths differ leaves the cache
    // empty, and a later call made after they match builds it. For example, 3 thumbnails with 3
    // URLs give 3 items, but 3 with 2 give none. Once the cache is filled it is never rebuilt, so
    // later edits to picThumbs or picUrls do not reach it. Filling the cache is why this method is
    // not const.
    if (imageModelArray_.empty() && !picThumbs.empty() && picThumbs.size() == picUrls.size()) {
        for (std::size_t i = 0; i < picThumbs.size(); ++i) {
            auto item = std::make_shared<FRImageItemModel>();
            item->thumbUrl = picThumbs[i];
            item->url = picUrls[i];
            imageModelArray_.push_back(std::move(item));
        }
    }
    return imageModelArray_;
}
