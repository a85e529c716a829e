// What the toolkit needs of the application's resources: factories, managers and resources.
#pragma once

namespace UiResources {

class IResource {
public:
    virtual ~IResource() = default;
    virtual bool Load() = 0;
    virtual void Flush() = 0;
    virtual void* Get() = 0;
};

class IManager {
public:
    virtual ~IManager() = default;
    virtual IResource* CreateResource(const char* type, const char* path) = 0;
    virtual void DropResource(IResource* resource) = 0;
};

class IFactory {
public:
    virtual ~IFactory() = default;
    virtual IManager* CreateManager() const = 0;
    virtual void ReleaseManager(IManager* manager) const = 0;
};

}  // namespace UiResources
