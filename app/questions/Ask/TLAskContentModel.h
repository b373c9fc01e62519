#pragma once
// The question being composed on the form. A text never set holds nothing, which the request sends
// as a bare key; an empty text is sent as "key=".
#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

#include <optional>
#include <string>

class TLAskContentModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // The form parameters of "/question/submit/create": all seven keys. None when the model cannot
    // be written as JSON (a text that is no UTF-8), so that nothing half-made is sent.
    std::optional<kit::Value> requestParameters() const;

    std::optional<std::string> content; // the title, required
    std::optional<std::string> extra;
    std::optional<std::string> crop;
    std::optional<std::string> district;
    std::optional<std::string> lat;
    std::optional<std::string> lon;
    std::optional<std::string> pics; // the photos' object keys as a JSON array of strings
};
