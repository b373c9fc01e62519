/*
 * Maps the service's "u" field onto the member u, using one table built on first use.
 */
#include "app/discovery/Promotion/DDHongBaoModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& DDHongBaoModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDHongBaoModel>({
        TLField::of("u", &DDHongBaoModel::u),
    });
    return info;
}
