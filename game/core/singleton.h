#pragma once
// Singleton bases.
//
// SCR_Singleton<T>: a scene component that exists once per scene. Its creation step makes it the
// shared Instance(); the last one created wins. Instance() reads as none once that component is
// gone (after a scene reload, until the new scene's component is created). A subclass that
// declares its own Awake calls SCR_Singleton<T>::Awake() first.
//
// SCR_SingletonPure<T>: a plain object made on the first read of Instance() and kept for the
// whole process.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/statics/statics.h"

template <class T>
class SCR_Singleton : public eng::Component {
  public:
    static T* Instance() { return instance_.Get(); }
    static void SetInstance(T* value) { instance_ = value; }

    virtual void Awake() { instance_ = static_cast<T*>(this); }

    // Instance's entry in the statics registry, for the registrar in T's own .cpp.
    static eng::StaticEntry InstanceStatic(std::string name) {
        return eng::StaticWith(
            eng::StaticKind::Play, std::move(name), "none",
            "the last one created; after a reload it reads none until the new scene's one is",
            [] { instance_ = nullptr; }, [] { return instance_.Get() == nullptr; });
    }

  private:
    inline static eng::Ref<T> instance_;
};

template <class T>
class SCR_SingletonPure {
  public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

  protected:
    inline static std::unique_ptr<T> instance;
};
