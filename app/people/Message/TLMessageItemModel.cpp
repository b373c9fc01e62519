/*
 * Describes a message record to the model layer and gives each kind its icon. The three icon
 * images load once per process into function-local statics. The "type" field is registered with
 * setType as well as the stored value, so setting a type also picks the icon.
 */
#include "app/people/Message/TLMessageItemModel.h"

#include "app/Library/Model/TLField.h"
#include "app/resources/DDImages.h"

const TLModelInfo& TLMessageItemModel::modelInfo() const
{
    using M = TLMessageItemModel;
    using F = TLField;
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("id", &M::id),
        F::of("type", &M::type_, &M::setType),
        F::of("extraId1", &M::extraId1),
        F::of("extraId2", &M::extraId2),
        F::of("content", &M::content),
        F::of("createtime", &M::createtime),
        F::of("title", &M::title),
        F::of("typeTitle", &M::typeTitle),
        F::of("cellHeight", &M::cellHeight).deviceOnly(),
    });
    return info;
}

const kit::ImagePtr& TLMessageItemModel::answerImage()
{
    static const kit::ImagePtr image = DDImages::imageNamed("msg_answer");
    return image;
}

const kit::ImagePtr& TLMessageItemModel::alertImage()
{
    static const kit::ImagePtr image = DDImages::imageNamed("msg_alert");
    return image;
}

const kit::ImagePtr& TLMessageItemModel::questionImage()
{
    static const kit::ImagePtr image = DDImages::imageNamed("msg_question");
    return image;
}

void TLMessageItemModel::setType(std::int64_t type)
{
    type_ = type;
    switch (type) {
    case 101:
    case 111:
    case 112:
    case 113:
    case 114:
        iconImage_ = answerImage();
        break;
    case 110:
        iconImage_ = alertImage();
        break;
    // Any other kind, 0 included, gets the question icon, the same one a new record starts with.
    default:
        iconImage_ = questionImage();
        break;
    }
}
