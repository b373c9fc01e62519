/*
 * Maps a page of questions from "list", skipping entries that fail instead of failing the page.
 */
#include "app/questions/Model/DDMyAskModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& DDMyAskModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDMyAskModel>({
        TLField::of("list", &DDMyAskModel::list).skippingFailures(),
    });
    return info;
}
