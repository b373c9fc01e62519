/*
 * Maps the seven text fields to their request keys, and checks that the dictionary made from them
 * can be written as JSON before it is sent.
 */
#include "app/questions/Ask/TLAskContentModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& TLAskContentModel::modelInfo() const
{
    // The field table is built on the first call and shared by every model.
    static const TLModelInfo info = TLModelInfo::of<TLAskContentModel>({
        TLField::of("content", &TLAskContentModel::content),
        TLField::of("extra", &TLAskContentModel::extra),
        TLField::of("crop", &TLAskContentModel::crop),
        TLField::of("district", &TLAskContentModel::district),
        TLField::of("lat", &TLAskContentModel::lat),
        TLField::of("lon", &TLAskContentModel::lon),
        TLField::of("pics", &TLAskContentModel::pics),
    });
    return info;
}

std::optional<kit::Value> TLAskContentModel::requestParameters() const
{
    kit::Value parameters = JSONDictionaryFromModel();
    // The dump's text is thrown away; only whether it throws matters.
    try {
        (void)parameters.dump(); // throws on a text that is no UTF-8
    } catch (const kit::Value::type_error&) {
        return std::nullopt;
    }
    return parameters;
}
