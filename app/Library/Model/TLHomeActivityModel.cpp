/*
 * Gives the activity model the field table that the shared mapper in TLModel.cpp uses to read,
 * write, archive, compare and copy it. Each entry ties a member to a key; description is read
 * under "description", pics and publisher keep only an array and a dictionary, and both cell sizes
 * are marked device-only.
 */
#include "app/Library/Model/TLHomeActivityModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& TLHomeActivityModel::modelInfo() const
{
    using M = TLHomeActivityModel;
    // The table is built once, on the first call; C++ makes that static initialisation
    // thread-safe, and every instance shares it.
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("created_time", &M::created_time),
        TLField::of("start_time", &M::start_time),
        TLField::of("end_time", &M::end_time),
        TLField::of("descriptionStr", &M::descriptionStr).key("description"),
        TLField::of("id", &M::id),
        TLField::of("picThumbs", &M::picThumbs),
        TLField::of("picUrls", &M::picUrls),
        TLField::of("pics", &M::pics).as(TLFieldKind::AnyArray),
        TLField::of("publisher", &M::publisher).as(TLFieldKind::Dictionary),
        TLField::of("status", &M::status),
        TLField::of("title", &M::title),
        TLField::of("url", &M::url),
        TLField::of("item_type", &M::item_type),
        TLField::of("cellHeight", &M::cellHeight).deviceOnly(),
        TLField::of("cellWidth", &M::cellWidth).deviceOnly(),
    });
    return info;
}
