// The mapper: every model is read, written, archived, compared and copied from its field table.
#include "app/Library/Model/TLModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"

namespace {

// The reading side works on JSON to copy from (const kit::Value) or JSON its caller gives up
// (kit::Value), whose texts and values move into the model instead of being copied.
template <class V> bool readModel(TLModel& model, V& dict, bool fromArchive);
// Declared here because FieldWriter writes nested models and lists through it before its
// definition.
kit::Value writeModel(const TLModel& model, bool forArchive);

// Reads a nested model or list element. The field's factory picks the instance from the object,
// then the same readModel fills it. A non-object, an absent factory, a factory returning nullptr
// or a failed read all give nullptr, which fails the parent unless a list field skips failures.
template <class V> TLModelPtr readNested(V& dict, TLModelFactory factory, bool fromArchive)
{
    if (!dict.is_object() || !factory)
        return nullptr;
    TLModelPtr model = factory(dict);
    if (!model || !readModel(*model, dict, fromArchive))
        return nullptr;
    return model;
}

// A text field's value: taken when the JSON is given up, else as TLNumbers reads it.
template <class V> std::string textOf(V& value)
{
    // Only JSON the caller gives up can lose its string. Otherwise, and for numbers and flags,
    // jsonText reads a copy, so an "id" of 12 becomes "12" and null becomes "".
    if constexpr (!std::is_const_v<V>) {
        if (value.is_string())
            return std::move(value.template get_ref<std::string&>());
    }
    return TLNumbers::jsonText(value);
}

// Sets one field from its JSON (or archived) value; false fails the whole mapping.
template <class V> struct FieldReader {
    TLModel& model;
    const TLField& field;
    V& value;
    bool fromArchive;

    bool operator()(const TLAccess<std::string>& access) const
    {
        access.set(model, textOf(value));
        return true;
    }
    bool operator()(const TLAccess<std::optional<std::string>>& access) const
    {
        // Unlike a plain text field, null here leaves the optional empty; any other value is read
        // as text.
        access.set(model, value.is_null() ? std::nullopt : std::optional<std::string>(textOf(value)));
        return true;
    }
    bool operator()(const TLAccess<std::int64_t>& access) const
    {
        // A value with no integer reading (null, object, array, a real out of range) fails the
        // whole mapping. A text such as "abc" is not a failure and sets 0.
        auto number = TLNumbers::jsonInteger(value);
        if (number)
            access.set(model, *number);
        return number.has_value();
    }
    bool operator()(const TLAccess<std::uint64_t>& access) const
    {
        // Unsigned numbers are taken whole first, because jsonInteger would turn one above the
        // int64 range into a negative value before the cast back.
        if (value.is_number_unsigned()) {
            access.set(model, value.template get<std::uint64_t>());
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
        // Any accepts every value. A publisher given as "x" (kind Dictionary) is stored as JSON
        // null, and the mapping still succeeds.
        if (!fits)
            access.set(model, kit::Value());
        else if constexpr (std::is_const_v<V>)
            access.set(model, value);
        else
            access.set(model, std::move(value));
        return true;
    }
    bool operator()(const TLAccess<TLTextList>& access) const
    {
        TLTextList texts;
        // A non-array value leaves an empty list rather than failing. Each element is read as
        // text, so [1, "a", null] gives "1", "a", "".
        if (value.is_array()) {
            texts.reserve(value.size());
            for (auto& element : value)
                texts.push_back(textOf(element));
        }
        access.set(model, std::move(texts));
        return true;
    }
    bool operator()(const TLAccess<TLModelPtr>& access) const
    {
        // An explicit null clears the nested model; any other value that readNested cannot map
        // fails the parent.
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
        // A value that is neither an array nor null fails the mapping unless the field skips
        // failures; in that case it sets an empty list, as null does.
        if (!value.is_array() && !value.is_null() && !field.skipsFailures)
            return false;
        if (value.is_array()) {
            models.reserve(value.size());
            for (auto& element : value) {
                TLModelPtr nested = readNested(element, field.factory, fromArchive);
                // With skipsFailures a bad element is dropped and the rest are kept: an object, 3,
                // an object gives two models.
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

// Object keys as the object orders them (bytes as unsigned, then the shorter first). Keys are short
// and differ early, so a plain loop beats a call to memcmp.
int compareKeys(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    // When one key is a prefix of the other, the shorter sorts first: "id" before "id_card".
    // Comparing bytes as unsigned matches std::string's ordering, which both the object and
    // byJsonKey are sorted by. A mismatch would make the merge in fieldValues pass over fields
    // unseen.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The fields an object gives values to: each one's value, and which of them have one.
template <class V> struct FieldValues {
    // Entries for absent fields are left unset; read an entry only when its bit in present is set.
    std::array<V*, kTLMaxFields> value;
    // One bit per field index, which is why TLModelInfo rejects tables longer than kTLMaxFields.
    std::uint64_t present = 0; // bit i: fields[i] has a value
};

template <class V> FieldValues<V> fieldValues(const TLModelInfo& info, V& dict, bool fromArchive)
{
    FieldValues<V> found;
    // Archives are keyed by field name, which byJsonKey does not index, so each named, archived
    // field is looked up on its own. Fields with archived false are never restored.
    if (fromArchive) {
        for (std::size_t i = 0; i < info.fields.size(); ++i) {
            const TLField& field = info.fields[i];
            if (field.name.empty() || !field.archived)
                continue;
            if (auto entry = dict.find(field.name); entry != dict.end()) {
                found.value[i] = &*entry;
                found.present |= std::uint64_t{1} << i;
            }
        }
        return found;
    }
    // Both sides sorted: one merge, rather than a tree search per field.
    static_assert(std::is_same_v<kit::Value::object_t::key_compare, std::less<>>, "objects must keep keys sorted");
    // get_ref throws on a non-object, so callers must check is_object first, as readModel does.
    auto& object = dict.template get_ref<
        std::conditional_t<std::is_const_v<V>, const kit::Value::object_t&, kit::Value::object_t&>>();
    auto entry = object.begin();
    auto key = info.byJsonKey.begin();
    // The loop advances whichever side has the smaller key. Object "description","id","x" against
    // table "created_time","description","end_time","id": the first comparison advances the table,
    // the equal pair records a field, "description" < "end_time" advances the object, "id" passes
    // "end_time" and matches, and "x" outruns the remaining keys.
    while (entry != object.end() && key != info.byJsonKey.end()) {
        const int order = compareKeys(entry->first, key->first);
        if (order < 0) {
            ++entry;
        } else {
            if (order == 0) { // the entry stays: the next field may read the same key
                found.value[key->second] = &entry->second;
                found.present |= std::uint64_t{1} << key->second;
            }
            ++key;
        }
    }
    return found;
}

template <class V> bool readModel(TLModel& model, V& dict, bool fromArchive)
{
    if (!dict.is_object())
        return false;
    const TLModelInfo& info = model.modelInfo();
    const FieldValues<V> found = fieldValues(info, dict, fromArchive);
    // Declaration order, so setters that derive values see the fields before them.
    for (std::uint64_t left = found.present; left != 0; left &= left - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(left));
        const TLField& field = info.fields[i];
        V* value = found.value[i];
        std::optional<kit::Value> converted;
        // Conversions apply only to JSON, since archives hold values already converted. A
        // conversion returning none fails the mapping; otherwise the field reads from the local
        // converted value.
        if (!fromArchive && field.conversion) {
            converted = field.conversion(*value);
            if (!converted)
                return false;
            value = &*converted;
        }
        // A JSON key read by several fields is read as const, that is copied, so the first field's
        // move cannot empty what the next field reads. sharedKeys marks each such field.
        const bool read = (info.sharedKeys >> i) & 1
            ? std::visit(FieldReader<const kit::Value>{model, field, *value, fromArchive}, field.access)
            : std::visit(FieldReader<V>{model, field, *value, fromArchive}, field.access);
        if (!read)
            return false;
    }
    return true;
}

// JSON output writes empty texts, text lists and model lists as null; archives keep them as they
// are.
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
    // Every other kind (integers, reals, flags and kit::Value fields) is written as it is.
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
        // A missing nested model is written as null in both outputs.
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
        // For example, descriptionStr is written under "description" in JSON and under
        // "descriptionStr" in an archive. A field whose key for this output is empty is left out,
        // and so is a field with archived false from an archive.
        std::string_view key = forArchive ? field.name : field.jsonKey;
        if (!key.empty() && (field.archived || !forArchive))
            dict[std::string(key)] = std::visit(FieldWriter{model, forArchive}, field.access);
    }
    return dict;
}

bool sameModel(const TLModelPtr& a, const TLModelPtr& b)
{
    // The same pointer counts as equal, both null included; one null and one not does not.
    return a == b || (a && b && a->isEqual(*b));
}

struct FieldComparer {
    const TLModel& a;
    const TLModel& b;

    // Plain values, texts, text lists and kit::Value fields compare with ==.
    template <class T> bool operator()(const TLAccess<T>& access) const { return access.get(a) == access.get(b); }
    bool operator()(const TLAccess<TLModelPtr>& access) const { return sameModel(access.get(a), access.get(b)); }
    bool operator()(const TLAccess<TLModelList>& access) const
    {
        // The lists are equal only with the same length and equal models at each index, so order
        // matters.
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
        // The nested model's copy() uses its own table, so copying goes as deep as the nesting.
        access.set(target, nested ? nested->copy() : nullptr);
    }
    void operator()(const TLAccess<TLModelList>& access) const
    {
        TLModelList models = access.get(source);
        // Each non-null entry is replaced by its deep copy; null entries stay null.
        for (auto& nested : models) {
            if (nested)
                nested = nested->copy();
        }
        access.set(target, std::move(models));
    }
};

} // namespace

// byJsonKey pairs each non-empty JSON key with its field index, and stable_sort keeps fields that
// share a key in declaration order. Fields without a JSON key are reachable only through archives.
TLModelInfo::TLModelInfo(TLModelPtr (*make)(), std::vector<TLField> fields) : make(make), fields(std::move(fields))
{
    if (this->fields.size() > kTLMaxFields)
        throw std::length_error("a model table holds at most 64 fields");
    for (std::size_t i = 0; i < this->fields.size(); ++i) {
        if (!this->fields[i].jsonKey.empty())
            byJsonKey.emplace_back(this->fields[i].jsonKey, i);
    }
    std::stable_sort(
        byJsonKey.begin(), byJsonKey.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sorting puts equal keys side by side, so marking both members of each equal pair marks every
    // field on that key, even three.
    for (std::size_t k = 1; k < byJsonKey.size(); ++k) {
        if (byJsonKey[k].first == byJsonKey[k - 1].first)
            sharedKeys |= (std::uint64_t{1} << byJsonKey[k].second) | (std::uint64_t{1} << byJsonKey[k - 1].second);
    }
}

// A conversion for integer fields: null becomes 0 instead of failing the mapping. Other values
// keep the integer reading, so "42abc" gives 42 and an object still fails.
std::optional<kit::Value> TLIntegerOrZero(const kit::Value& json)
{
    if (json.is_null())
        return kit::Value(0);
    auto number = TLNumbers::jsonInteger(json);
    if (!number)
        return std::nullopt;
    return kit::Value(*number);
}

// Archives are restored by field name and skip conversions; JSON is read by JSON key.
bool TLModel::fill(const kit::Value& dict, Source source)
{
    return readModel(*this, dict, source == Source::Archive);
}

// Moves strings and values out of dict; otherwise the mapping matches fill with JSON.
bool TLModel::take(kit::Value& dict)
{
    return readModel(*this, dict, false);
}

namespace {

// All or nothing: the first element that fails, a non-object included, drops every model read so
// far. Elements are read as JSON, never as archives.
template <class V>
std::optional<std::vector<std::shared_ptr<TLModel>>> readArray(V& array, std::shared_ptr<TLModel> (*make)())
{
    if (!array.is_array())
        return std::nullopt;
    std::vector<std::shared_ptr<TLModel>> models;
    models.reserve(array.size());
    for (auto& element : array) {
        auto model = make();
        if (!readModel(*model, element, false))
            return std::nullopt;
        models.push_back(std::move(model));
    }
    return models;
}

} // namespace

std::optional<std::vector<std::shared_ptr<TLModel>>> TLModel::mapArray(
    const kit::Value& array, std::shared_ptr<TLModel> (*make)())
{
    return readArray(array, make);
}

std::optional<std::vector<std::shared_ptr<TLModel>>> TLModel::takeArray(
    kit::Value& array, std::shared_ptr<TLModel> (*make)())
{
    return readArray(array, make);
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
    // Compares dynamic types, so a subclass and its base differ even when every field they share
    // is equal.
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
    // make builds the same class as this one, and every field is then set through its setter in
    // table order.
    std::shared_ptr<TLModel> result = info.make();
    for (const TLField& field : info.fields)
        std::visit(FieldCopier{*this, *result}, field.access);
    return result;
}
