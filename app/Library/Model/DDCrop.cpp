/*
 * Built once on the first call. The local selected and followed flags still map from JSON keys of
 * the same name, since neither is marked device-only.
 */
#include "app/Library/Model/DDCrop.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& DDCrop::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDCrop>({
        TLField::of("key", &DDCrop::key),
        TLField::of("name", &DDCrop::name),
        TLField::of("picThumb", &DDCrop::picThumb),
        TLField::of("py", &DDCrop::py),
        TLField::of("selected", &DDCrop::selected),
        TLField::of("followed", &DDCrop::followed),
    });
    return info;
}
