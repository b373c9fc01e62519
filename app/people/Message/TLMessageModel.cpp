/*
 * Describes a page of messages to the model layer: its one field is the "list" of message records.
 */
#include "app/people/Message/TLMessageModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& TLMessageModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<TLMessageModel>({
        TLField::of("list", &TLMessageModel::list),
    });
    return info;
}
