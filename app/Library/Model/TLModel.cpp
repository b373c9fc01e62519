// The mapper: every model is read, written, archived, compared and copied from its field table.
#include "app/Library/Model/TLModel.h"

#include <typeinfo>

#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"

namespace {

bool readModel(TLModel& model, const kit::Value& dict, bool fromArchive);
kit::Value writeModel(const TLModel& model, bool forArchive);

TLModelPtr readNested(const kit::Value& dict, TLModelFactory factory, bool fromArchive)
{
    if (!dict.is_object() || !factory)
        return nullptr;
    TLModelPtr model = factory(dict);
    if (!model || !readModel(*model, dict, fromArchive))
        return nullptr;
    return model;
}

// Sets one field from its JSON (or archived) value; false fails the whole mapping.
struct FieldReader {
    TLModel& model;
    const TLField& field;
    const kit::Value& value;
    bool fromArchive;

    bool operator()(const TLAccess<std::string>& access) const
    {
        access.set(model, TLNumbers::jsonText(value));
        return true;
    }
    bool operator()(const TLAccess<std::optional<std::string>>& access) const
    {
        access.set(model, value.is_null() ? std::nullopt : std::optional<std::string>(TLNumbers::jsonText(value)));
        return true;
    }
    bool operator()(const TLAccess<std::int64_t>& access) const
    {
        auto number = TLNumbers::jsonInteger(value);
        if (number)
            access.set(model, *number);
        return number.has_value();
    }
    bool operator()(const TLAccess<std::uint64_t>& access) const
    {
        if (value.is_number_unsigned()) {
            access.set(model, value.get<std::uint64_t>());
            return true;
        }
        auto number = TLNumbers::jsonInteger(value);
        if (number)
            access.set(model, static_cast<std::uint64_t>(*number)); // wraps like the platform's conversion
        return number.has_value();
    }
    bool operator()(const TLAccess<double>& access) const
    {
        auto number = TLNumbers::jsonDouble(value);
        if (number)
            access.set(model, *number);
        return number.has_value();
    }
    bool operator()(const TLAccess<bool>& access) const
    {
        auto flag = TLNumbers::jsonBool(value);
        if (flag)
            access.set(model, *flag);
        return flag.has_value();
    }
    bool operator()(const TLAccess<kit::Value>& access) const
    {
        // A dictionary or array field keeps only a value of its kind; anything else leaves it empty.
        bool fits = field.kind == TLFieldKind::Any || (field.kind == TLFieldKind::Dictionary && value.is_object()) ||
            (field.kind == TLFieldKind::AnyArray && value.is_array());
        access.set(model, fits ? value : kit::Value());
        return true;
    }
    bool operator()(const TLAccess<TLTextList>& access) const
    {
        TLTextList texts;
        if (value.is_array()) {
            texts.reserve(value.size());
            for (const auto& element : value)
                texts.push_back(TLNumbers::jsonText(element));
        }
        access.set(model, std::move(texts));
        return true;
    }
    bool operator()(const TLAccess<TLModelPtr>& access) const
    {
        if (value.is_null()) {
            access.set(model, nullptr);
            return true;
        }
        TLModelPtr nested = readNested(value, field.factory, fromArchive);
        if (!nested)
            return false;
        access.set(model, std::move(nested));
        return true;
    }
    bool operator()(const TLAccess<TLModelList>& access) const
    {
        TLModelList models;
        if (!value.is_array() && !value.is_null() && !field.skipsFailures)
            return false;
        if (value.is_array()) {
            models.reserve(value.size());
            for (const auto& element : value) {
                TLModelPtr nested = readNested(element, field.factory, fromArchive);
                if (nested)
                    models.push_back(std::move(nested));
                else if (!field.skipsFailures)
                    return false;
            }
        }
        access.set(model, std::move(models));
        return true;
    }
};

bool readModel(TLModel& model, const kit::Value& dict, bool fromArchive)
{
    if (!dict.is_object())
        return false;
    for (const TLField& field : model.modelInfo().fields) {
        std::string_view key = fromArchive ? field.name : field.jsonKey;
        if (key.empty() || (fromArchive && !field.archived))
            continue;
        auto found = dict.find(key);
        if (found == dict.end())
            continue;
        const kit::Value* value = &*found;
        std::optional<kit::Value> converted;
        if (!fromArchive && field.conversion) {
            converted = field.conversion(*value);
            if (!converted)
                return false;
            value = &*converted;
        }
        if (!std::visit(FieldReader{model, field, *value, fromArchive}, field.access))
            return false;
    }
    return true;
}

struct FieldWriter {
    const TLModel& model;
    bool forArchive;

    kit::Value operator()(const TLAccess<std::string>& access) const
    {
        std::string text = access.get(model);
        if (text.empty() && !forArchive)
            return nullptr;
        return text;
    }
    kit::Value operator()(const TLAccess<std::optional<std::string>>& access) const
    {
        auto text = access.get(model);
        return text ? kit::Value(*text) : kit::Value();
    }
    template <class Number> kit::Value operator()(const TLAccess<Number>& access) const { return access.get(model); }
    kit::Value operator()(const TLAccess<TLTextList>& access) const
    {
        TLTextList texts = access.get(model);
        if (texts.empty() && !forArchive)
            return nullptr;
        return texts;
    }
    kit::Value operator()(const TLAccess<TLModelPtr>& access) const
    {
        TLModelPtr nested = access.get(model);
        return nested ? writeModel(*nested, forArchive) : kit::Value();
    }
    kit::Value operator()(const TLAccess<TLModelList>& access) const
    {
        TLModelList models = access.get(model);
        if (models.empty() && !forArchive)
            return nullptr;
        kit::Value array = kit::Value::array();
        for (const auto& nested : models)
            array.push_back(nested ? writeModel(*nested, forArchive) : kit::Value());
        return array;
    }
};

kit::Value writeModel(const TLModel& model, bool forArchive)
{
    kit::Value dict = kit::Value::object();
    for (const TLField& field : model.modelInfo().fields) {
        std::string_view key = forArchive ? field.name : field.jsonKey;
        if (!key.empty() && (field.archived || !forArchive))
            dict[std::string(key)] = std::visit(FieldWriter{model, forArchive}, field.access);
    }
    return dict;
}

bool sameModel(const TLModelPtr& a, const TLModelPtr& b)
{
    return a == b || (a && b && a->isEqual(*b));
}

struct FieldComparer {
    const TLModel& a;
    const TLModel& b;

    template <class T> bool operator()(const TLAccess<T>& access) const { return access.get(a) == access.get(b); }
    bool operator()(const TLAccess<TLModelPtr>& access) const { return sameModel(access.get(a), access.get(b)); }
    bool operator()(const TLAccess<TLModelList>& access) const
    {
        TLModelList left = access.get(a);
        TLModelList right = access.get(b);
        if (left.size() != right.size())
            return false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (!sameModel(left[i], right[i]))
                return false;
        }
        return true;
    }
};

struct FieldCopier {
    const TLModel& source;
    TLModel& target;

    template <class T> void operator()(const TLAccess<T>& access) const { access.set(target, access.get(source)); }
    void operator()(const TLAccess<TLModelPtr>& access) const
    {
        TLModelPtr nested = access.get(source);
        access.set(target, nested ? nested->copy() : nullptr);
    }
    void operator()(const TLAccess<TLModelList>& access) const
    {
        TLModelList models = access.get(source);
        for (auto& nested : models) {
            if (nested)
                nested = nested->copy();
        }
        access.set(target, std::move(models));
    }
};

} // namespace

std::optional<kit::Value> TLIntegerOrZero(const kit::Value& json)
{
    if (json.is_null())
        return kit::Value(0);
    auto number = TLNumbers::jsonInteger(json);
    if (!number)
        return std::nullopt;
    return kit::Value(*number);
}

bool TLModel::fill(const kit::Value& dict, Source source)
{
    return readModel(*this, dict, source == Source::Archive);
}

std::optional<std::vector<std::shared_ptr<TLModel>>> TLModel::mapArray(
    const kit::Value& array, std::shared_ptr<TLModel> (*make)())
{
    if (!array.is_array())
        return std::nullopt;
    std::vector<std::shared_ptr<TLModel>> models;
    models.reserve(array.size());
    for (const auto& element : array) {
        auto model = make();
        if (!readModel(*model, element, false))
            return std::nullopt;
        models.push_back(std::move(model));
    }
    return models;
}

kit::Value TLModel::JSONDictionaryFromModel() const
{
    return writeModel(*this, false);
}

kit::Value TLModel::archive() const
{
    return writeModel(*this, true);
}

bool TLModel::isEqual(const TLModel& other) const
{
    if (typeid(*this) != typeid(other))
        return false;
    for (const TLField& field : modelInfo().fields) {
        if (!std::visit(FieldComparer{*this, other}, field.access))
            return false;
    }
    return true;
}

std::shared_ptr<TLModel> TLModel::copy() const
{
    const TLModelInfo& info = modelInfo();
    std::shared_ptr<TLModel> result = info.make();
    for (const TLField& field : info.fields)
        std::visit(FieldCopier{*this, *result}, field.access);
    return result;
}
