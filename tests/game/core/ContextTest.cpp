/*
 * Checks a registry that maps a type to one object, and the injector that fills declared members
 * from it. A Context holds itself from construction on; an Injector takes the points of a target's
 * runtime type and looks each one up in the context it was built with. The sample classes form
 * short hierarchies so that lookups by exact type, base and interface give different results.
 * Registered objects are locals of the tests, so they have to outlive their use through the
 * context.
 */
#include "game/core/Context.h"
#include "game/core/Inject.h"
#include "game/core/Injector.h"

#include <gtest/gtest.h>

#include <string>

using Injection::Context;
using Injection::InjectionError;
using Injection::Injector;

namespace ContextTesting {

class IService {
public:
    // A virtual member makes the type polymorphic, so typeid on an IService reference gives the
    // class of the actual object.
    virtual ~IService() = default;
};
class ServiceBase : public IService {};
class Service : public ServiceBase {
public:
    int id = 0;
    explicit Service(int value = 0) : id(value) {}
};
class Clock {
public:
    virtual ~Clock() = default;
};
// No test installs this type, so a point of this type cannot be resolved.
class Missing {
public:
    virtual ~Missing() = default;
};

// Counts its calls, so an object stored under two keys shows up as disposed twice.
class Disposable : public Core::IDisposable {
public:
    int disposed = 0;
    void Dispose() override { ++disposed; }
};
// A runtime type of its own, so it can be installed beside a Disposable without replacing it.
class OtherDisposable : public Disposable {};

// A consumer with points of its own and inherited ones.
class ConsumerBase : public Injection::Injectable {
protected:
    // Starts as null, which lets a test see that a point was not filled.
    Injection::Inject<Service> _service = nullptr;
    INJECTION_POINTS(Injection::Injectable, &ConsumerBase::_service)
public:
    Service* GetService() const { return _service; }
};

class Consumer : public ConsumerBase {
protected:
    Injection::Inject<Clock> _clock = nullptr;
    Injection::Inject<Context> _context = nullptr;
    // The first argument names the base class whose points are filled as well, here _service.
    INJECTION_POINTS(ConsumerBase, &Consumer::_clock, &Consumer::_context)
public:
    Clock* GetClock() const { return _clock; }
    Context* GetContext() const { return _context; }
};

// Declares nothing: inherits Consumer's points.
class QuietConsumer : public Consumer {};

// Its first point resolves, its second does not.
class NeedsMissing : public Injection::Injectable {
public:
    Injection::Inject<Service> _service = nullptr;
    Injection::Inject<Missing> _missing = nullptr;
    // The order counts: _service is assigned before the lookup for _missing fails.
    INJECTION_POINTS(Injection::Injectable, &NeedsMissing::_service, &NeedsMissing::_missing)
};

}  // namespace ContextTesting

using namespace ContextTesting;

TEST(Context, HoldsItselfAndReplacesAnObjectOfTheSameRuntimeType) {
    Context context;
    EXPECT_EQ(context.Get<Context>(), &context);

    Service first(1), second(2);
    context.Install(&first);
    context.Install(&second);
    EXPECT_EQ(context.Get<Service>(), &second);
    // The context itself and one Service: the second took the place of the first.
    EXPECT_EQ(context.Count(), 2u);
}

TEST(Context, InstallUsesTheRuntimeTypeOnlyNotBasesOrInterfaces) {
    Context context;
    Service service;
    IService* asInterface = &service;
    context.Install(asInterface);  // keyed by Service, the runtime type
    EXPECT_EQ(context.Get<Service>(), &service);
    // Neither the static type of the pointer nor a base class becomes a key.
    EXPECT_FALSE(context.Contains(typeid(IService)));
    try {
        context.Get<ServiceBase>();
        FAIL() << "a base class must not be found";
    } catch (const InjectionError& error) {
        EXPECT_NE(std::string(error.what()).find("ContextTesting::ServiceBase"), std::string::npos)
            << error.what();
    }
}

TEST(Context, InstallByTypeStoresUnderTheGivenKey) {
    Context context;
    Service service;
    context.InstallByType<IService>(&service);
    // The cast gives the pointer in the form it was stored, as an IService.
    EXPECT_EQ(context.Get<IService>(), static_cast<IService*>(&service));
    EXPECT_FALSE(context.Contains(typeid(Service)));

    // Under an unrelated runtime key: reading it as that type is a mismatch naming both types.
    Clock clock;
    // Installing accepts a key that does not fit the object; the mismatch only shows when the
    // entry is read as the type of the key.
    context.InstallByType(&clock, typeid(Service));
    try {
        context.Get<Service>();
        FAIL() << "expected a type mismatch";
    } catch (const InjectionError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("ContextTesting::Clock"), std::string::npos) << message;
        EXPECT_NE(message.find("ContextTesting::Service"), std::string::npos) << message;
    }
    // The untyped Get returns the entry itself, which can still be read as the type it was stored
    // with.
    EXPECT_EQ(context.Get(typeid(Service)).As<Clock>(), &clock);
}

// A child copies the entries of its parent when it is built and puts itself under the Context key.
// After that neither one sees changes to the other.
TEST(Context, ChildIsASnapshotOfItsParent) {
    Context root;
    Service service;
    root.Install(&service);

    Context child(&root);
    EXPECT_EQ(child.Get<Context>(), &child);
    EXPECT_EQ(root.Get<Context>(), &root);
    EXPECT_EQ(child.Get<Service>(), &service);

    Clock clock;
    child.Install(&clock);
    EXPECT_FALSE(root.Contains(typeid(Clock)));

    // One addition and one removal in the root after the copy: the child must show neither.
    Disposable later;
    root.Install(&later);
    root.Uninstall(&service);
    EXPECT_FALSE(child.Contains(typeid(Disposable)));
    EXPECT_EQ(child.Get<Service>(), &service);

    // A null parent is an error, not another way to make a root.
    EXPECT_THROW(Context(static_cast<const Context*>(nullptr)), InjectionError);
}

TEST(Context, UninstallRemovesTheEntryOfTheRuntimeTypeWhateverInstanceIsThere) {
    Context context;
    Service stored(1), other(2);
    Clock clock;
    context.Install(&stored, &clock);
    // This instance was never installed, but it has the same runtime type as the stored one, so
    // the stored entry goes.
    context.Uninstall(&other);
    EXPECT_FALSE(context.Contains(typeid(Service)));
    EXPECT_TRUE(context.Contains(typeid(Clock)));
    context.Uninstall(&other);  // a missing key is ignored
}

TEST(Context, NullElementsFailAfterTheElementsBeforeThemWereProcessed) {
    Context context;
    Service service;
    Clock clock;
    // A null pointer has no object to ask for its runtime type, so the message names the declared
    // type, Disposable.
    Disposable* none = nullptr;
    try {
        // Elements are handled from left to right and counted from 0. The service is stored,
        // element 1 fails, the clock is not reached, and nothing is rolled back.
        context.Install(&service, none, &clock);
        FAIL() << "expected a failure";
    } catch (const InjectionError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("element 1"), std::string::npos) << message;
        EXPECT_NE(message.find("ContextTesting::Disposable"), std::string::npos) << message;
    }
    EXPECT_TRUE(context.Contains(typeid(Service)));
    EXPECT_FALSE(context.Contains(typeid(Clock)));

    context.Install(&clock);
    // Uninstall follows the same rule: the service is removed before the failure and the clock
    // stays.
    EXPECT_THROW(context.Uninstall(&service, none, &clock), InjectionError);
    EXPECT_FALSE(context.Contains(typeid(Service)));
    EXPECT_TRUE(context.Contains(typeid(Clock)));
}

TEST(Context, DisposeDisposesEveryDisposableEntryButItselfAndEmptiesTheMap) {
    Context context;
    Disposable once;
    OtherDisposable twice;
    Service service;
    context.Install(&once, &twice, &service);
    // A second key for the same object. Dispose goes over entries, not distinct objects, so this
    // one is disposed twice.
    context.InstallByType<Core::IDisposable>(&twice);
    context.Dispose();
    EXPECT_EQ(once.disposed, 1);
    EXPECT_EQ(twice.disposed, 2);
    // Zero means the context's own entry is gone too.
    EXPECT_EQ(context.Count(), 0u);
}

TEST(Injector, FillsOwnAndInheritedPointsByDeclaredType) {
    Context context;
    Injector injector(context);
    Service service;
    Clock clock;
    context.Install(&injector, &service, &clock);

    Consumer consumer;
    injector.Inject(&consumer);
    EXPECT_EQ(consumer.GetService(), &service);
    EXPECT_EQ(consumer.GetClock(), &clock);
    EXPECT_EQ(consumer.GetContext(), &context);

    QuietConsumer quiet;
    ConsumerBase* asBase = &quiet;  // the points come from the runtime type, not the static one
    injector.Inject(asBase);
    EXPECT_EQ(quiet.GetClock(), &clock);
    // Consumer and QuietConsumer each get a cache entry, although the second declares no points of
    // its own.
    EXPECT_EQ(injector.CachedTypeCount(), 2u);
}

TEST(Injector, EveryInjectionAssignsAgainFromTheCurrentRegistrations) {
    Context context;
    Injector injector(context);
    Service first(1), second(2);
    Clock clock;
    context.Install(&first, &clock);
    Consumer consumer;
    injector.Inject(&consumer);
    // Replaces the first service. The cache keeps which points a type has, not the objects found
    // for them, so injecting again picks this one up with one cached type.
    context.Install(&second);
    injector.Inject(&consumer);
    EXPECT_EQ(consumer.GetService(), &second);
    EXPECT_EQ(injector.CachedTypeCount(), 1u);
}

TEST(Injector, AnUnresolvedPointFailsThereAndKeepsTheEarlierAssignments) {
    Context context;
    Injector injector(context);
    Service service;
    context.Install(&service);
    NeedsMissing target;
    try {
        injector.Inject(&target);
        FAIL() << "expected a lookup failure";
    } catch (const InjectionError& error) {
        const std::string message = error.what();
        // The message has to name both the type that was not found and the class that asked for
        // it.
        EXPECT_NE(message.find("ContextTesting::Missing"), std::string::npos) << message;
        EXPECT_NE(message.find("ContextTesting::NeedsMissing"), std::string::npos) << message;
    }
    // No rollback: a target whose injection failed is left partly filled.
    EXPECT_EQ(target._service, &service);
    EXPECT_EQ(target._missing, nullptr);

    // A typed null, so the call is refused for its value and not for its type.
    Consumer* none = nullptr;
    EXPECT_THROW(injector.Inject(none), InjectionError);
}

TEST(Injector, ObjectsWithoutPointsAreLeftAlone) {
    Context context;
    Injector injector(context);
    Service service;
    // Service declares no points, so an empty registry is no problem for it.
    EXPECT_NO_THROW(injector.Inject(&service));
    EXPECT_NO_THROW(injector.Inject(&context));
}

TEST(Context, ApplyInstallInjectsEveryStoredObjectIncludingItselfAndTheInjector) {
    Context context;
    // ApplyInstall finds its injector among the context's own entries, so one has to be installed
    // first.
    EXPECT_THROW(context.ApplyInstall(), InjectionError);  // no Injector installed

    Injector injector(context);
    Service service;
    Clock clock;
    Consumer consumer;
    context.Install(&injector, &service, &clock, &consumer);
    context.ApplyInstall();
    EXPECT_EQ(consumer.GetService(), &service);
    EXPECT_EQ(context.Get<Context>(), &context);
    EXPECT_EQ(context.Get<Injector>(), &injector);

    // Installed after the ApplyInstall: not injected until the next one.
    QuietConsumer late;
    // Its runtime type differs from Consumer, so it becomes a new entry instead of replacing the
    // earlier one.
    context.Install(&late);
    EXPECT_EQ(late.GetService(), nullptr);
    context.ApplyInstall();
    EXPECT_EQ(late.GetService(), &service);
}

TEST(Context, AUnitsChildInjectorShadowsTheRootsAndResolvesTheUnit) {
    Context root;
    Injector rootInjector(root);
    Service rootService(1);
    Clock clock;
    root.Install(&rootInjector, &rootService, &clock);

    // The copy includes the root's injector, which would resolve Service to rootService.
    Context child(&root);
    Injector childInjector(child);
    Service unit(2);
    // Both replace entries copied from the root: the Service with id 1 gives way to the unit with
    // id 2, and the child's own injector takes over.
    child.Install(&unit, &childInjector);
    EXPECT_EQ(child.Get<Injector>(), &childInjector);

    Consumer state;
    child.Get<Injector>()->Inject(&state);
    EXPECT_EQ(state.GetService(), &unit);
    // Not replaced in the child, so it comes from the copied root entries.
    EXPECT_EQ(state.GetClock(), &clock);
    EXPECT_EQ(state.GetContext(), &child);
    EXPECT_EQ(root.Get<Service>(), &rootService);
}
