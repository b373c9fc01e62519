#pragma once
// One message of the message tab: its kind (with the kind's icon), the question it is about and,
// for the conversation kinds, the answerer whose conversation is meant.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Library/Model/TLModel.h"
#include "kit/graphics/Image.h"

class TLMessageItemModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // The three icons, each made on first use and shared by every message for the process.
    static const kit::ImagePtr& answerImage();
    static const kit::ImagePtr& alertImage();
    static const kit::ImagePtr& questionImage();

    std::int64_t id = 0; // sent to delete the message
    std::int64_t type() const { return type_; }
    // Also picks the kind's icon: answers for 101 and 111 to 114, the alert for 110, else the question.
    void setType(std::int64_t type);
    std::int64_t extraId1 = 0; // the question
    std::int64_t extraId2 = 0; // the answerer, for the conversation kinds
    std::string content;
    std::string createtime;
    std::string title; // the question's title
    std::string typeTitle; // the kind's title, as the service names it
    double cellHeight = 0; // local: the row height the message list measured last

    // One of the shared icons, never kept alive by the record.
    kit::ImagePtr iconImage() const { return iconImage_.lock(); }

private:
    std::int64_t type_ = 0;
    std::weak_ptr<const kit::Image> iconImage_ = questionImage();
};
