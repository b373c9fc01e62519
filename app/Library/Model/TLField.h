#pragma once
// One row of a model's field table: the property's name (also its archive key), its JSON key, its kind
// and how to read and write it on the model. Model .cpp files build their tables with TLField::of; the
// mapper (TLModel.cpp) reads, writes, archives, compares and copies every model from these rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

enum class TLFieldKind {
    Text, // std::string
    OptionalText, // std::optional<std::string>: "nothing" differs from the empty text
    Integer, // std::int64_t
    Unsigned, // std::uint64_t
    Real, // double
    Flag, // bool
    Any, // kit::Value as it comes
    Dictionary, // kit::Value holding an object (or null)
    AnyArray, // kit::Value holding an array (or null)
    TextArray, // std::vector<std::string>
    Model, // std::shared_ptr<a TLModel>
    ModelArray, // std::vector<std::shared_ptr<a TLModel>>
};

using TLModelPtr = std::shared_ptr<TLModel>;
using TLModelList = std::vector<TLModelPtr>;
using TLTextList = std::vector<std::string>;

// Makes the empty model for one JSON object or archive (nullptr: no model for it).
using TLModelFactory = TLModelPtr (*)(const kit::Value& dict);
// A conversion block: turns the JSON value before the field takes it; none fails the mapping.
using TLConversion = std::optional<kit::Value> (*)(const kit::Value& json);

template <class T> struct TLAccess {
    std::function<T(const TLModel&)> get;
    std::function<void(TLModel&, T)> set;
};

using TLAccessor = std::variant<TLAccess<std::string>, TLAccess<std::optional<std::string>>, TLAccess<std::int64_t>,
    TLAccess<std::uint64_t>, TLAccess<double>, TLAccess<bool>, TLAccess<kit::Value>, TLAccess<TLTextList>,
    TLAccess<TLModelPtr>, TLAccess<TLModelList>>;

template <class T> constexpr TLFieldKind tlPlainKind()
{
    if constexpr (std::is_same_v<T, std::string>)
        return TLFieldKind::Text;
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return TLFieldKind::OptionalText;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return TLFieldKind::Integer;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return TLFieldKind::Unsigned;
    else if constexpr (std::is_same_v<T, double>)
        return TLFieldKind::Real;
    else if constexpr (std::is_same_v<T, bool>)
        return TLFieldKind::Flag;
    else if constexpr (std::is_same_v<T, kit::Value>)
        return TLFieldKind::Any;
    else if constexpr (std::is_same_v<T, TLTextList>)
        return TLFieldKind::TextArray;
    else
        static_assert(sizeof(T) == 0, "no field kind holds this member type");
}

// How a member type is held by the mapper: its kind and the conversions to and from the erased type.
template <class T> struct TLStorage {
    using Erased = T;
    static constexpr TLFieldKind kind = tlPlainKind<T>();
    static Erased erase(const T& value) { return value; }
    static T restore(Erased&& value) { return std::move(value); }
    static constexpr TLModelFactory factory = nullptr;
};

template <class X> constexpr TLModelFactory tlDefaultFactory()
{
    if constexpr (std::is_abstract_v<X>)
        return nullptr; // the table names the factory that picks the concrete class
    else
        return [](const kit::Value&) -> TLModelPtr { return std::make_shared<X>(); };
}

template <class X> struct TLStorage<std::shared_ptr<X>> {
    using Erased = TLModelPtr;
    static constexpr TLFieldKind kind = TLFieldKind::Model;
    static Erased erase(const std::shared_ptr<X>& value) { return value; }
    static std::shared_ptr<X> restore(Erased&& value) { return std::static_pointer_cast<X>(std::move(value)); }
    static constexpr TLModelFactory factory = tlDefaultFactory<X>();
};

template <class X> struct TLStorage<std::vector<std::shared_ptr<X>>> {
    using Erased = TLModelList;
    static constexpr TLFieldKind kind = TLFieldKind::ModelArray;
    static Erased erase(const std::vector<std::shared_ptr<X>>& values) { return {values.begin(), values.end()}; }
    static std::vector<std::shared_ptr<X>> restore(Erased&& values)
    {
        std::vector<std::shared_ptr<X>> result;
        result.reserve(values.size());
        for (auto& value : values)
            result.push_back(std::static_pointer_cast<X>(std::move(value)));
        return result;
    }
    static constexpr TLModelFactory factory = tlDefaultFactory<X>();
};

struct TLField {
    std::string_view name; // the property's name; the archive's key
    std::string_view jsonKey; // empty: kept on the device only (archived, compared, copied; never JSON)
    TLFieldKind kind;
    TLAccessor access;
    TLModelFactory factory = nullptr; // models and arrays of models
    TLConversion conversion = nullptr;
    bool skipsFailures = false; // arrays of models: entries that cannot be mapped are left out
    bool archived = true; // false: never written to the device

    // A field read and written straight on a member.
    template <class M, class T> static TLField of(std::string_view name, T M::*member)
    {
        using S = TLStorage<T>;
        TLAccess<typename S::Erased> access{
            [member](const TLModel& model) { return S::erase(static_cast<const M&>(model).*member); },
            [member](TLModel& model, typename S::Erased value) {
                static_cast<M&>(model).*member = S::restore(std::move(value));
            }};
        return {name, name, S::kind, std::move(access), S::factory};
    }

    // A field read from its member and set through the model's setter, so derived values follow.
    template <class M, class T, class P> static TLField of(std::string_view name, T M::*member, void (M::*setter)(P))
    {
        using S = TLStorage<T>;
        TLAccess<typename S::Erased> access{
            [member](const TLModel& model) { return S::erase(static_cast<const M&>(model).*member); },
            [setter](TLModel& model, typename S::Erased value) {
                (static_cast<M&>(model).*setter)(S::restore(std::move(value)));
            }};
        return {name, name, S::kind, std::move(access), S::factory};
    }

    TLField key(std::string_view json) &&
    {
        jsonKey = json;
        return std::move(*this);
    }
    TLField deviceOnly() &&
    {
        jsonKey = {};
        return std::move(*this);
    }
    TLField as(TLFieldKind valueKind) && // Dictionary or AnyArray for a kit::Value member
    {
        kind = valueKind;
        return std::move(*this);
    }
    TLField converted(TLConversion block) &&
    {
        conversion = block;
        return std::move(*this);
    }
    TLField madeBy(TLModelFactory make) &&
    {
        factory = make;
        return std::move(*this);
    }
    TLField skippingFailures() &&
    {
        skipsFailures = true;
        return std::move(*this);
    }
    TLField notArchived() &&
    {
        archived = false;
        return std::move(*this);
    }
};

// The most fields one model class may have: the mapper keeps a bit for each.
inline constexpr std::size_t kTLMaxFields = 64;

// A model class's table: how to make an empty one, and its fields in declaration order.
struct TLModelInfo {
    // Throws std::length_error for more than kTLMaxFields fields.
    TLModelInfo(TLModelPtr (*make)(), std::vector<TLField> fields);

    TLModelPtr (*make)();
    std::vector<TLField> fields;
    // Each JSON key with the index of its field, sorted by key: a JSON object keeps its keys sorted
    // too, so one pass over both finds every field's value.
    std::vector<std::pair<std::string_view, std::size_t>> byJsonKey;
    // Bit i: fields[i] reads a JSON key another field reads too, so neither may take its value.
    std::uint64_t sharedKeys = 0;

    template <class M> static TLModelInfo of(std::vector<TLField> fields)
    {
        return {[]() -> TLModelPtr { return std::make_shared<M>(); }, std::move(fields)};
    }
};

// The conversion block of integer fields that take a JSON null as 0 ("sex", "talkcount").
std::optional<kit::Value> TLIntegerOrZero(const kit::Value& json);
