#pragma once
// Base of every class that has injection points. A class publishes its points with the
// INJECTION_POINTS macro (see Inject.h); classes without points need not derive from it.

namespace Injection {

class InjectionPoints;

class Injectable {
public:
    virtual ~Injectable() = default;

    // Appends the points of this object's class, those of its base classes first. Written by
    // INJECTION_POINTS; the Injector calls it once per runtime type and caches the result.
    virtual void CollectInjectionPoints(InjectionPoints& points) const { (void)points; }
};

}  // namespace Injection
