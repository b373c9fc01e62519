/*
 * Maps one home-feed page: makeItem chooses each "list" entry's model by its item_type, and
 * entries it rejects or that fail to map are skipped instead of failing the page. lastCreatetime
 * then reads the paging cursor from the mapped items.
 */
#include "app/questions/Model/DDHomeModel.h"

#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/questions/Model/TLQuestionModel.h"

namespace {

TLModelPtr makeItem(const kit::Value& entry)
{
    auto found = entry.find("item_type");
    // When item_type is missing or jsonInteger gives no value, the kind reads as 0 and, like any
    // kind other than 1 or 2, yields nullptr.
    std::int64_t kind = found == entry.end() ? 0 : TLNumbers::jsonInteger(*found).value_or(0);
    if (kind == 1)
        return std::make_shared<TLQuestionModel>();
    if (kind == 2)
        return std::make_shared<TLHomeActivityModel>();
    return nullptr;
}

} // namespace

const TLModelInfo& DDHomeModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDHomeModel>({
        TLField::of("list", &DDHomeModel::list).madeBy(makeItem).skippingFailures(),
        TLField::of("has_crops", &DDHomeModel::has_crops),
    });
    return info;
}

std::string DDHomeModel::lastCreatetime() const
{
    // Walks from the end so the newest usable time wins; e.g. [question "100", activity, question
    // ""] returns "100".
    for (auto item = list.rbegin(); item != list.rend(); ++item)
        if (auto* question = dynamic_cast<const TLQuestionModel*>(item->get());
            question && !question->createtime.empty())
            return question->createtime;
    return {};
}
