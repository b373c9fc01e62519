/*
 * Built once on the first call. userinfo and event become models of their member types, while
 * atags, verinfo and nextStartUp stay raw values, tagged as array or dictionary for the mapper.
 */
#include "app/Library/Model/TLAppInfoModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& TLAppInfoModel::modelInfo() const
{
    using M = TLAppInfoModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("errNo", &M::errNo),
        TLField::of("adu", &M::adu),
        TLField::of("downloadUrl", &M::downloadUrl),
        TLField::of("token", &M::token),
        TLField::of("ver", &M::ver),
        TLField::of("ver_content", &M::ver_content),
        TLField::of("userinfo", &M::userinfo),
        TLField::of("atags", &M::atags).as(TLFieldKind::AnyArray),
        TLField::of("verinfo", &M::verinfo).as(TLFieldKind::Dictionary),
        TLField::of("nextStartUp", &M::nextStartUp).as(TLFieldKind::Dictionary),
        TLField::of("event", &M::event),
    });
    return info;
}
