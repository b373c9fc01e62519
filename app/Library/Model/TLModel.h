#pragma once
// Base of every model read from the service's JSON. Each model class declares a field table (TLField.h);
// one mapper reads, writes, archives, compares and copies every model from it.
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kit {
using Value = nlohmann::json; // as in kit/foundation/Value.h, without the whole JSON header
}

struct TLModelInfo;

class TLModel {
public:
    virtual ~TLModel() = default;

    // The class's field table.
    virtual const TLModelInfo& modelInfo() const = 0;

    // One model from a JSON object; nullptr when the mapping fails (not an object, a null or an unreadable
    // value for a number or flag field, a failing nested model or array element). Absent keys leave the
    // model's initial values.
    template <class M> static std::shared_ptr<M> modelOfClass(const kit::Value& dict)
    {
        auto model = std::make_shared<M>();
        return static_cast<TLModel&>(*model).fill(dict, Source::JSON) ? model : nullptr;
    }

    // The same from an object the caller gives up: its texts and values move into the model rather
    // than being copied, and what is left of it is unspecified.
    template <class M> static std::shared_ptr<M> modelOfClass(kit::Value&& dict)
    {
        auto model = std::make_shared<M>();
        return static_cast<TLModel&>(*model).take(dict) ? model : nullptr;
    }

    // Every element of a JSON array mapped, or none when the value is not an array or one element fails.
    template <class M> static std::optional<std::vector<std::shared_ptr<M>>> modelsOfClass(const kit::Value& array)
    {
        return ofClass<M>(mapArray(array, [] { return std::shared_ptr<TLModel>(std::make_shared<M>()); }));
    }
    // The same from an array the caller gives up, as modelOfClass takes an object.
    template <class M> static std::optional<std::vector<std::shared_ptr<M>>> modelsOfClass(kit::Value&& array)
    {
        return ofClass<M>(takeArray(array, [] { return std::shared_ptr<TLModel>(std::make_shared<M>()); }));
    }

    // The JSON object of the model's JSON fields under their JSON keys; an empty text, array or model
    // becomes JSON null.
    kit::Value JSONDictionaryFromModel() const;

    // Every stored field by name, the derived values and device-only fields included.
    kit::Value archive() const;

    // A model restored from archive(): every field goes through its setter, so derived values follow.
    // nullptr when the archive cannot be read back.
    template <class M> static std::shared_ptr<M> unarchive(const kit::Value& archived)
    {
        auto model = std::make_shared<M>();
        return static_cast<TLModel&>(*model).fill(archived, Source::Archive) ? model : nullptr;
    }

    // Same class and every field equal (nested models by value).
    bool isEqual(const TLModel& other) const;

    // A deep copy: nested models and arrays of models are copied too, so the copy shares nothing.
    std::shared_ptr<TLModel> copy() const;

protected:
    TLModel() = default;
    TLModel(const TLModel&) = default;
    TLModel& operator=(const TLModel&) = default;

private:
    enum class Source { JSON, Archive };
    bool fill(const kit::Value& dict, Source source);
    bool take(kit::Value& dict);
    static std::optional<std::vector<std::shared_ptr<TLModel>>> mapArray(
        const kit::Value& array, std::shared_ptr<TLModel> (*make)());
    static std::optional<std::vector<std::shared_ptr<TLModel>>> takeArray(
        kit::Value& array, std::shared_ptr<TLModel> (*make)());

    template <class M>
    static std::optional<std::vector<std::shared_ptr<M>>> ofClass(
        std::optional<std::vector<std::shared_ptr<TLModel>>> models)
    {
        if (!models)
            return std::nullopt;
        std::vector<std::shared_ptr<M>> result;
        result.reserve(models->size());
        for (auto& model : *models)
            result.push_back(std::static_pointer_cast<M>(std::move(model)));
        return result;
    }
};
