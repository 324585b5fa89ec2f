// Scene-object factories: placement of new items, the keyed first-match rule and its error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"
#include "framework/utility/factories/AbsSceneObjectFactory.h"

namespace tz::vesk::framework::utility::factories::testing {

// Exercises AbsSceneObjectFactory in two forms: one with a single `_prefab`, and one with a
// `_prefabs` list searched by a Kind key. The fixture registers the component types, builds
// templates and writes them into the factory's reflected reference fields; GetItem must then yield
// a fresh, inactive copy that has received its argument. The label carried over from the template
// tells the tests which one a copy came from.
enum class Kind : int { Red = 0, Blue = 1, Green = 2 };

}  // namespace tz::vesk::framework::utility::factories::testing

// These names end up in the factory's error text. A value without an entry is printed as its
// number, so a Kind of 7 reads "type 7".
WOBBLE_ENUM_NAMES(tz::vesk::framework::utility::factories::testing::Kind, {0, "Red"}, {1, "Blue"},
                  {2, "Green"});

namespace tz::vesk::framework::utility::factories::testing {
namespace {

struct SpawnArg final : IFactoryItemArg {
    explicit SpawnArg(int p = 0) : power(p) {}
    int power = 0;
};

class Item : public engine::Component, public IFactoryItem<SpawnArg, Kind> {
public:
    const SpawnArg& Arg() const override { return _arg; }
    void SetArg(const SpawnArg& arg) override { _arg = arg; }
    // Counting the calls lets a test tell one initialisation from two; the stored argument alone
    // would look the same after both.
    void ReInitialize(const SpawnArg& arg) override {
        SetArg(arg);
        ++reInitialized;
    }
    Kind PrefabType() const override { return _kind; }

    static void Reflect(engine::TypeBuilder<Item>& type) {
        type.Field<&Item::_kind>("_kind").Field<&Item::label>("label");
    }

    // Set per template by the fixture and returned by PrefabType, so the kind is independent of
    // the C++ class: a BlueItem may be listed as Red.
    Kind _kind = Kind::Red;
    std::string label;
    int reInitialized = 0;

private:
    SpawnArg _arg;
};

class RedItem final : public Item {
public:
    static void Reflect(engine::TypeBuilder<RedItem>& type) { type.Base<Item>(); }
};
class BlueItem final : public Item {
public:
    static void Reflect(engine::TypeBuilder<BlueItem>& type) { type.Base<Item>(); }
};

class SingleFactory final : public AbsSceneObjectFactory<Item, SpawnArg> {
public:
    static void Reflect(engine::TypeBuilder<SingleFactory>& type) { ReflectFactoryFields(type); }
};

// The third template argument selects the keyed form, where GetItem takes a Kind and the wanted
// item class.
class KeyedFactory final : public AbsSceneObjectFactory<Item, SpawnArg, Kind> {
public:
    static void Reflect(engine::TypeBuilder<KeyedFactory>& type) { ReflectFactoryFields(type); }
};

/// The reference fields are data: fill them the way the scene loader does.
template <class F>
void* FieldAddress(F& factory, const char* name) {
    // The name must be one the factory reflects, because the lookup result is dereferenced at
    // once. The address carries no type, so the caller has to treat it as exactly what the field
    // is: one reference or a vector of them.
    return factory.Type().FindField(name)->address(factory);
}

class Factories : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterType<Item>("Item");
        engine::RegisterType<RedItem>("RedItem");
        engine::RegisterType<BlueItem>("BlueItem");
        engine::RegisterType<SingleFactory>("SingleFactory");
        engine::RegisterType<KeyedFactory>("KeyedFactory");
    }

    template <class T>
    T& Template(const std::string& label, Kind kind) {
        engine::SceneObject& object = engine.CreateTemplateObject(label);
        // Position and scale differ from the defaults so that the tests can see the factory reset
        // them; with default values the checks would pass even if it left them alone.
        object.GetTransform().SetLocalPosition({3.0f, 4.0f, 5.0f});
        object.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        T& item = *object.AddComponent<T>();
        item._kind = kind;
        item.label = label;
        return item;
    }

    KeyedFactory& Keyed(const std::vector<Item*>& prefabs) {
        KeyedFactory& factory = *engine.CreateObject("Factory").AddComponent<KeyedFactory>();
        auto& list =
            *static_cast<std::vector<engine::Ref<Item>>*>(FieldAddress(factory, "_prefabs"));
        // The order of `prefabs` is kept, and the first-match rule depends on it.
        for (Item* prefab : prefabs) list.emplace_back(prefab);
        return factory;
    }

    engine::Engine engine;
};

TEST_F(Factories, ItemsAreInactiveUnscaledAtTheOriginAndReInitializedOnce) {
    SingleFactory& factory = *engine.CreateObject("Factory").AddComponent<SingleFactory>();
    engine::RefIdAt(FieldAddress(factory, "_prefab")) = Template<RedItem>("Enemy", Kind::Red).Id();
    engine::SceneObject& container = engine.CreateObject("Container");
    // Away from the origin on purpose: Position() below is the world position, so the child must
    // end up at local (-5, 1, -2). Merely zeroing its local position would leave it at (5, -1, 2)
    // and fail the check.
    container.GetTransform().SetPosition({5.0f, -1.0f, 2.0f});

    Item* withParent = factory.GetItem(SpawnArg(7), &container.GetTransform());
    Item* withoutParent = factory.GetItem(SpawnArg(9));
    for (Item* item : {withParent, withoutParent}) {
        ASSERT_NE(item, nullptr);
        const engine::Transform& t = item->GetTransform();
        EXPECT_FALSE(item->Owner().ActiveSelf());
        EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
        EXPECT_NEAR(glm::length(t.Position()), 0.0f, 1e-6f);
        EXPECT_EQ(item->reInitialized, 1);
        EXPECT_FALSE(item->Owner().IsTemplate());
        EXPECT_EQ(item->label, "Enemy");
    }
    EXPECT_EQ(withParent->GetTransform().Parent(), &container.GetTransform());
    EXPECT_EQ(withoutParent->GetTransform().Parent(), nullptr);
    EXPECT_EQ(withParent->Arg().power, 7);
    EXPECT_EQ(withoutParent->Arg().power, 9);
    EXPECT_NE(&withParent->Owner(), &withoutParent->Owner());
}

TEST_F(Factories, TheFirstTemplateOfAKindWins) {
    KeyedFactory& factory =
        Keyed({&Template<RedItem>("first red", Kind::Red), &Template<BlueItem>("blue", Kind::Blue),
               &Template<RedItem>("second red", Kind::Red)});
    RedItem* a = factory.GetItem<RedItem>(Kind::Red, SpawnArg(1));
    RedItem* b = factory.GetItem<RedItem>(Kind::Red, SpawnArg(2));
    EXPECT_EQ(a->label, "first red");
    EXPECT_EQ(b->label, "first red");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_EQ(a->reInitialized, 1);
    EXPECT_EQ(factory.GetItem<BlueItem>(Kind::Blue, SpawnArg{})->label, "blue");
    // The requested class may be a base of the template's class: asking for Item yields the copy
    // of the BlueItem.
    EXPECT_EQ(factory.GetItem<Item>(Kind::Blue, SpawnArg{})->label, "blue");
}

TEST_F(Factories, AMissingOrMistypedKindFailsWithItsNameAndMakesNothing) {
    KeyedFactory& factory =
        Keyed({&Template<RedItem>("red", Kind::Red), &Template<BlueItem>("blue as red", Kind::Red),
               &Template<BlueItem>("blue", Kind::Blue)});
    // Taken after the factory and templates exist, so an equal count at the end shows that the
    // failed requests left no new root object behind.
    const std::size_t before = engine.RootObjects().size();
    // Turns the outcome into text, so a request that does not throw shows up as "no error" in the
    // comparison. Other exception types are not caught and fail the test.
    const auto message = [&](auto request) -> std::string {
        try {
            request();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    };
    // The first Red template is a RedItem: a later BlueItem of that kind is never considered.
    EXPECT_EQ(message([&] { factory.GetItem<BlueItem>(Kind::Red, SpawnArg{}); }),
              "Prefab of type Red not found");
    EXPECT_EQ(message([&] { factory.GetItem<RedItem>(Kind::Green, SpawnArg{}); }),
              "Prefab of type Green not found");
    // The cast is well defined although no enumerator has this value, because Kind has a fixed
    // underlying type.
    EXPECT_EQ(message([&] { factory.GetItem<RedItem>(static_cast<Kind>(7), SpawnArg{}); }),
              "Prefab of type 7 not found");
    EXPECT_EQ(engine.RootObjects().size(), before);
}

}  // namespace
}  // namespace tz::vesk::framework::utility::factories::testing
