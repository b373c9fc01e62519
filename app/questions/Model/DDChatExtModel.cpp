/*
 * Describes DDChatExtModel's eight fields to the model layer. Each is marked device-only, so no
 * JSON fills them, while archiving, comparison and copying still cover them.
 */
#include "app/questions/Model/DDChatExtModel.h"

#include "app/Library/Model/TLField.h"

// Nothing is read from JSON, yet every field is archived, compared and copied.
const TLModelInfo& DDChatExtModel::modelInfo() const
{
    using M = DDChatExtModel;
    // Built on the first call and shared by every instance afterwards.
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("info", &M::info).deviceOnly(),
        TLField::of("pic", &M::pic).deviceOnly(),
        TLField::of("name", &M::name).deviceOnly(),
        TLField::of("type", &M::type).deviceOnly(),
        TLField::of("wid", &M::wid).deviceOnly(),
        TLField::of("rate", &M::rate).deviceOnly(),
        TLField::of("location", &M::location).deviceOnly(),
        TLField::of("tmp", &M::tmp).deviceOnly(),
    });
    return info;
}
