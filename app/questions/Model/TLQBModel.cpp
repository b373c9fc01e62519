/*
 * Maps the question detail answer: the question, its replies and prereplytime, each from the JSON
 * key of the same name.
 */
#include "app/questions/Model/TLQBModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& TLQBModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<TLQBModel>({
        TLField::of("question", &TLQBModel::question),
        TLField::of("replies", &TLQBModel::replies),
        TLField::of("prereplytime", &TLQBModel::prereplytime),
    });
    return info;
}
