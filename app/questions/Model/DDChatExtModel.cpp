#include "app/questions/Model/DDChatExtModel.h"

#include "app/Library/Model/TLField.h"

// Nothing is read from JSON: the key map is empty.
const TLModelInfo& DDChatExtModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDChatExtModel>({});
    return info;
}
