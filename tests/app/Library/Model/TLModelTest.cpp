// The mapper, shown on a fixture model that holds one field of every kind.
#include "app/Library/Model/TLModel.h"

#include <gtest/gtest.h>

#include "app/Library/Model/DDCrop.h"
#include "app/Library/Model/TLField.h"

namespace {

// Fixture model with one field of each kind the mapper handles. Its table also exercises the
// per-field options: a forced kind, skipping of failing elements, a converter, a different JSON
// key and a device-only field.
class Sample : public TLModel {
public:
    const TLModelInfo& modelInfo() const override
    {
        using F = TLField;
        // The table is built once, as a function-local static, and returned by reference, so every
        // Sample shares the same one.
        static const TLModelInfo info = TLModelInfo::of<Sample>({
            F::of("text", &Sample::text),
            F::of("note", &Sample::note),
            F::of("integer", &Sample::integer),
            F::of("count", &Sample::count),
            F::of("real", &Sample::real),
            F::of("flag", &Sample::flag),
            F::of("any", &Sample::any),
            F::of("dict", &Sample::dict).as(TLFieldKind::Dictionary),
            F::of("array", &Sample::array).as(TLFieldKind::AnyArray),
            F::of("texts", &Sample::texts),
            F::of("nested", &Sample::nested),
            F::of("models", &Sample::models),
            F::of("skipping", &Sample::skipping).skippingFailures(),
            F::of("zero", &Sample::zero).converted(TLIntegerOrZero),
            F::of("renamed", &Sample::renamed).key("other-name"),
            F::of("local", &Sample::local).deviceOnly(),
        });
        return info;
    }

    std::string text;
    std::optional<std::string> note;
    // The default of 7 is what the last mapping case expects from an empty object, since a missing
    // key leaves the field as constructed.
    std::int64_t integer = 7;
    std::uint64_t count = 0;
    double real = 0;
    bool flag = false;
    kit::Value any;
    kit::Value dict;
    kit::Value array;
    std::vector<std::string> texts;
    std::shared_ptr<DDCrop> nested;
    std::vector<std::shared_ptr<DDCrop>> models;
    std::vector<std::shared_ptr<DDCrop>> skipping;
    // TLIntegerOrZero turns a null into 0 instead of failing, and reads "3" as 3, but an object
    // still fails the mapping.
    std::int64_t zero = 5;
    std::string renamed;
    std::string local;
};

// Keys that sort unlike the declaration, share first letters, run past ASCII or repeat; two setters
// note the order they run in.
class Keyed : public TLModel {
public:
    const TLModelInfo& modelInfo() const override
    {
        using F = TLField;
        // "id" and "Id" differ only in case, and areaCopy reuses the key of area, so one JSON key
        // has to fill both of those fields.
        static const TLModelInfo info = TLModelInfo::of<Keyed>({
            F::of("zone", &Keyed::zone, &Keyed::setZone),
            F::of("id", &Keyed::id, &Keyed::setId),
            F::of("idx", &Keyed::idx),
            F::of("Id", &Keyed::upper),
            F::of("产地", &Keyed::origin),
            F::of("area", &Keyed::area),
            F::of("areaCopy", &Keyed::areaCopy).key("area"),
        });
        return info;
    }

    // Each setter records its name so a test can see the order in which the mapper calls the
    // setters.
    void setZone(std::string text)
    {
        zone = std::move(text);
        setters.push_back("zone");
    }
    void setId(std::string text)
    {
        id = std::move(text);
        setters.push_back("id");
    }

    std::string zone;
    std::string id;
    std::string idx;
    std::string upper;
    std::string origin;
    std::string area;
    std::string areaCopy;
    std::vector<std::string> setters;
};

kit::Value json(const char* text)
{
    return kit::Value::parse(text);
}

// Fills every Sample field from one JSON object; the copy, archive, equality and round-trip tests
// all start from this model.
std::shared_ptr<Sample> fullSample()
{
    return TLModel::modelOfClass<Sample>(json(R"({
        "text": "小麦锈病", "note": "", "integer": 12, "count": 3, "real": 1.5, "flag": true,
        "any": [1, "二"], "dict": {"ios": "2.1"}, "array": [{"a": 1}], "texts": ["a", "b"],
        "nested": {"key": "k1", "name": "小麦"}, "models": [{"key": "k2"}, {"key": "k3"}],
        "skipping": [{"key": "k4"}], "zero": 4, "other-name": "别名"})"));
}

} // namespace

TEST(TLModel, EachKindTakesItsValueOrFailsTheWholeMapping)
{
    // Each case maps one object and reads one field from archive(), which is keyed by field name,
    // so the renamed field is looked up as "renamed" rather than by its JSON key.
    struct Case {
        const char* input; // one JSON object
        const char* field; // the field to look at, by name
        const char* expected; // its archived value, or nullptr when the mapping must fail
    } cases[] = {
        {R"({"text": "玉米"})", "text", R"("玉米")"},
        {R"({"text": 12})", "text", R"("12")"},
        {R"({"text": null})", "text", R"("")"},
        {R"({"text": {"a": 1}})", "text", R"("")"},
        {R"({"note": null})", "note", "null"},
        {R"({"note": ""})", "note", R"("")"},
        {R"({"integer": "42abc"})", "integer", "42"},
        {R"({"integer": 30.52})", "integer", "30"},
        {R"({"integer": true})", "integer", "1"},
        {R"({"integer": "abc"})", "integer", "0"},
        {R"({"integer": null})", "integer", nullptr},
        {R"({"integer": [1]})", "integer", nullptr},
        {R"({"integer": {}})", "integer", nullptr},
        {R"({"integer": 1e30})", "integer", nullptr},
        {R"({"count": 18446744073709551615})", "count", "18446744073709551615"},
        {R"({"count": "2"})", "count", "2"},
        {R"({"count": null})", "count", nullptr},
        {R"({"real": "2.5"})", "real", "2.5"},
        {R"({"real": null})", "real", nullptr},
        {R"({"flag": "true"})", "flag", "true"},
        {R"({"flag": 0})", "flag", "false"},
        {R"({"flag": "1"})", "flag", "true"},
        {R"({"flag": null})", "flag", nullptr},
        {R"({"flag": []})", "flag", nullptr},
        {R"({"any": "文本"})", "any", R"("文本")"},
        {R"({"dict": {"ios": "1.2"}})", "dict", R"({"ios": "1.2"})"},
        {R"({"dict": "text"})", "dict", "null"},
        {R"({"array": [1, 2]})", "array", "[1, 2]"},
        {R"({"array": {"a": 1}})", "array", "null"},
        {R"({"texts": ["a", 3, null]})", "texts", R"(["a", "3", ""])"},
        {R"({"texts": "a"})", "texts", "[]"},
        {R"({"nested": {"key": "k9"}})", "nested",
            R"({"key": "k9", "name": "", "picThumb": "", "py": "", "selected": false, "followed": false})"},
        {R"({"nested": null})", "nested", "null"},
        {R"({"nested": "k"})", "nested", nullptr},
        {R"({"nested": {"selected": null}})", "nested", nullptr},
        {R"({"models": null})", "models", "[]"},
        {R"({"models": [{"key": "a"}, 3]})", "models", nullptr},
        {R"({"models": [{"key": "a"}, {"followed": null}]})", "models", nullptr},
        {R"({"models": "a"})", "models", nullptr},
        {R"({"skipping": "a"})", "skipping", "[]"},
        {R"({"zero": null})", "zero", "0"},
        {R"({"zero": "3"})", "zero", "3"},
        {R"({"zero": {}})", "zero", nullptr},
        {R"({"other-name": "x", "renamed": "y"})", "renamed", R"("x")"},
        {R"({"local": "from the service"})", "local", R"("")"},
        {R"({})", "integer", "7"},
    };
    // Worked examples from the table: "42abc" gives 42 and 30.52 gives 30, but null, an array, an
    // object or 1e30 for the same integer field fails the whole model. A null text becomes "",
    // while a null optional stays null.
    for (const auto& c : cases) {
        auto model = TLModel::modelOfClass<Sample>(json(c.input));
        // A null expectation means modelOfClass must return nullptr for the whole object, not just
        // leave that one field alone.
        if (!c.expected) {
            EXPECT_EQ(model, nullptr) << c.input;
            continue;
        }
        ASSERT_NE(model, nullptr) << c.input;
        // The archive of a nested model lists every DDCrop field, so keys left out of the input
        // show up with defaults such as "" and false.
        EXPECT_EQ(model->archive()[c.field], json(c.expected)) << c.input;
    }
}

TEST(TLModel, ArraysOfModelsKeepOrderAndCanLeaveOutFailures)
{
    // models must map every element, while skipping drops each element that fails. Here that is
    // the object with a null selected, the number 5 and the null, which leaves c and d in their
    // order.
    auto sample = TLModel::modelOfClass<Sample>(json(R"({
        "models": [{"key": "a"}, {"key": "b"}],
        "skipping": [{"key": "c"}, {"selected": null}, 5, null, {"key": "d"}]})"));
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(sample->models.size(), 2u);
    EXPECT_EQ(sample->models[0]->key, "a");
    EXPECT_EQ(sample->models[1]->key, "b");
    ASSERT_EQ(sample->skipping.size(), 2u);
    EXPECT_EQ(sample->skipping[0]->key, "c");
    EXPECT_EQ(sample->skipping[1]->key, "d");
}

TEST(TLModel, OnlyObjectsMapToModels)
{
    // Only a JSON object maps to a single model; null, an array, a text and a number all give
    // nullptr.
    for (const char* input : {"null", "[]", R"("text")", "3"})
        EXPECT_EQ(TLModel::modelOfClass<DDCrop>(json(input)), nullptr) << input;
}

TEST(TLModel, ModelsOfClassMapsEveryElementOrNothing)
{
    // modelsOfClass returns an optional vector. It is present, possibly empty, when every element
    // maps, and absent when any element fails or the input is not an array.
    auto crops = TLModel::modelsOfClass<DDCrop>(json(R"([{"key": "1", "name": "水稻"}, {"key": "2"}])"));
    ASSERT_TRUE(crops.has_value());
    ASSERT_EQ(crops->size(), 2u);
    EXPECT_EQ((*crops)[0]->name, "水稻");
    EXPECT_EQ((*crops)[1]->key, "2");

    EXPECT_TRUE(TLModel::modelsOfClass<DDCrop>(json("[]")).has_value());
    EXPECT_FALSE(TLModel::modelsOfClass<DDCrop>(json(R"([{"key": "1"}, {"selected": null}])")).has_value());
    EXPECT_FALSE(TLModel::modelsOfClass<DDCrop>(json(R"([{"key": "1"}, "2"])")).has_value());
    EXPECT_FALSE(TLModel::modelsOfClass<DDCrop>(json(R"({"key": "1"})")).has_value());
}

TEST(TLModel, JSONDictionaryUsesJSONKeysAndWritesEmptyFieldsAsNull)
{
    // A default-constructed Sample shows how empty fields are written: empty texts, empty vectors
    // and null pointers become JSON null, while numbers and bools keep their values.
    Sample empty;
    kit::Value dict = empty.JSONDictionaryFromModel();
    EXPECT_EQ(dict["text"], nullptr);
    EXPECT_EQ(dict["note"], nullptr);
    EXPECT_EQ(dict["texts"], nullptr);
    EXPECT_EQ(dict["nested"], nullptr);
    EXPECT_EQ(dict["models"], nullptr);
    EXPECT_EQ(dict["integer"], 7);
    EXPECT_EQ(dict["flag"], false);
    // Keys follow the JSON side: the renamed field appears under "other-name", and the device-only
    // field is left out entirely.
    EXPECT_TRUE(dict.contains("other-name"));
    EXPECT_FALSE(dict.contains("renamed"));
    EXPECT_FALSE(dict.contains("local"));

    auto full = fullSample();
    ASSERT_NE(full, nullptr);
    kit::Value written = full->JSONDictionaryFromModel();
    // An engaged optional holding "" stays "", unlike the plain empty strings of the nested crop,
    // which come out as null.
    EXPECT_EQ(written["note"], "");
    EXPECT_EQ(written["nested"], json(R"({"key": "k1", "name": "小麦", "picThumb": null, "py": null,
        "selected": false, "followed": false})"));
    EXPECT_EQ(written["other-name"], "别名");
    // What the mapper writes, it reads back to an equal model.
    auto reread = TLModel::modelOfClass<Sample>(written);
    ASSERT_NE(reread, nullptr);
    // Equality holds even though empty texts went out as null, because a null text reads back as
    // "".
    EXPECT_TRUE(reread->isEqual(*full));
}

TEST(TLModel, ArchiveRestoresEveryFieldByName)
{
    auto original = fullSample();
    ASSERT_NE(original, nullptr);
    original->local = "只在设备上";
    original->nested->selected = true;

    // The archive is keyed by field names and, unlike the JSON dictionary, keeps the device-only
    // field and the nested model's changed flag.
    kit::Value archived = original->archive();
    EXPECT_EQ(archived["renamed"], "别名");
    EXPECT_EQ(archived["local"], "只在设备上");

    // Dumping and reparsing shows that the archive survives as plain JSON text, not only as an
    // in-memory value.
    auto restored = TLModel::unarchive<Sample>(kit::Value::parse(archived.dump()));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isEqual(*original));
    EXPECT_EQ(restored->local, "只在设备上");
    EXPECT_TRUE(restored->nested->selected);
    EXPECT_EQ(restored->models[1]->key, "k3");

    // An archive with a non-numeric integer and a null flag restores nothing, and so does one that
    // is not an object at all.
    EXPECT_EQ(TLModel::unarchive<Sample>(json(R"({"integer": "broken", "flag": null})")), nullptr);
    EXPECT_EQ(TLModel::unarchive<Sample>(json(R"("not an archive")")), nullptr);
}

TEST(TLModel, EqualityLooksAtEveryFieldAndTheClass)
{
    auto a = fullSample();
    auto b = fullSample();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isEqual(*b));

    // Each change is undone before the next one, so every inequality below comes from a single
    // difference: a nested element's flag, the device-only field, or a missing nested model.
    b->models[1]->followed = true;
    EXPECT_FALSE(a->isEqual(*b));
    b->models[1]->followed = false;
    b->local = "x";
    EXPECT_FALSE(a->isEqual(*b));
    b->local.clear();
    b->nested = nullptr;
    EXPECT_FALSE(a->isEqual(*b));
    // The check of a missing nested model against a present one fails whichever side the
    // comparison starts from.
    EXPECT_FALSE(b->isEqual(*a));

    DDCrop crop;
    // Models of different classes compare unequal from either side, even though both are TLModels.
    EXPECT_FALSE(crop.isEqual(*a));
    EXPECT_FALSE(a->isEqual(crop));
}

TEST(TLModel, CopyIsEqualAndSharesNothing)
{
    auto original = fullSample();
    ASSERT_NE(original, nullptr);
    // copy() is cast back to Sample so that its fields can be changed.
    auto copied = std::dynamic_pointer_cast<Sample>(original->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isEqual(*original));

    copied->text = "改过";
    // Changing the copy's nested model, one list element and the list itself must leave the
    // original untouched, which shows that the nested models are copied, not shared.
    copied->nested->name = "改过";
    copied->models[0]->selected = true;
    copied->models.pop_back();
    EXPECT_EQ(original->text, "小麦锈病");
    EXPECT_EQ(original->nested->name, "小麦");
    EXPECT_FALSE(original->models[0]->selected);
    EXPECT_EQ(original->models.size(), 2u);
}

TEST(TLModel, EveryKeyReachesItsFieldsWhateverItsNeighbours)
{
    // Case 1 mixes unknown keys that sort before, between and after the known ones. Case 2
    // surrounds "id" with near misses such as "i", "idy" and "ie", and case 3 uses keys outside
    // ASCII. Case 4 shows the shared "area" key filling both fields, and the last cases hold only
    // unknown, trailing or empty keys.
    struct Case {
        const char* input;
        const char* expected; // the archive: every field by name
    } cases[] = {
        {R"({"Id": "U", "a": 1, "area": "山东", "id": "1", "id0": "x", "idx": "2", "zone": "z", "产地": "寿光", "龙": 0})",
            R"({"zone": "z", "id": "1", "idx": "2", "Id": "U", "产地": "寿光", "area": "山东", "areaCopy": "山东"})"},
        {R"({"i": "?", "id": "1", "idy": "?", "ie": "?"})",
            R"({"zone": "", "id": "1", "idx": "", "Id": "", "产地": "", "area": "", "areaCopy": ""})"},
        {R"({"A": "?", "idx": "2", "ÿ": "?", "产地": "寿光"})",
            R"({"zone": "", "id": "", "idx": "2", "Id": "", "产地": "寿光", "area": "", "areaCopy": ""})"},
        {R"({"area": "同一个"})",
            R"({"zone": "", "id": "", "idx": "", "Id": "", "产地": "", "area": "同一个", "areaCopy": "同一个"})"},
        {R"({"zone": "z", "zz": "?"})",
            R"({"zone": "z", "id": "", "idx": "", "Id": "", "产地": "", "area": "", "areaCopy": ""})"},
        {R"({"": "?", "b": "?"})",
            R"({"zone": "", "id": "", "idx": "", "Id": "", "产地": "", "area": "", "areaCopy": ""})"},
    };
    for (const auto& c : cases) {
        auto model = TLModel::modelOfClass<Keyed>(json(c.input));
        ASSERT_NE(model, nullptr) << c.input;
        // Every field appears in the expected archive, so an unknown key landing in any field
        // would show up as a mismatch.
        EXPECT_EQ(model->archive(), json(c.expected)) << c.input;
    }
}

TEST(TLModel, SettersRunInDeclarationOrderNotKeyOrder)
{
    // The input lists id before zone, yet the setters run zone first, which is the order of the
    // field table.
    auto model = TLModel::modelOfClass<Keyed>(json(R"({"id": "1", "zone": "z"})"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->setters, (std::vector<std::string>{"zone", "id"}));
}

TEST(TLModel, JSONKeptByItsCallerIsLeftAsItWas)
{
    const char* text = R"({"text": "小麦锈病，叶片上有橙黄色的粉堆", "texts": ["http://img.example/t/880000a.jpg"],
        "any": {"a": "一段很长的文字，不止十五个字节"}, "nested": {"key": "k1", "name": "小麦"}, "models": [{"key": "k2"}]})";
    // Mapping from a const value must copy out of it: the caller's JSON still equals a fresh parse
    // afterwards, and it can be mapped again to an equal model.
    const kit::Value kept = json(text);
    auto first = TLModel::modelOfClass<Sample>(kept);
    auto second = TLModel::modelOfClass<Sample>(kept);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(kept, json(text));
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->texts, (std::vector<std::string>{"http://img.example/t/880000a.jpg"}));

    kit::Value list = json(R"([{"key": "k1", "name": "一个比十五个字节更长的名字"}])");
    auto crops = TLModel::modelsOfClass<DDCrop>(list);
    ASSERT_TRUE(crops.has_value());
    EXPECT_EQ(list, json(R"([{"key": "k1", "name": "一个比十五个字节更长的名字"}])"));
    // Given up, the same texts move into the models.
    auto taken = TLModel::modelOfClass<Sample>(json(text));
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->isEqual(*first));
    // Passing the list as an rvalue lets the mapper take its texts, and the mapped name is still
    // the whole string.
    auto takenCrops = TLModel::modelsOfClass<DDCrop>(std::move(list));
    ASSERT_TRUE(takenCrops.has_value());
    EXPECT_EQ((*takenCrops)[0]->name, "一个比十五个字节更长的名字");
}
