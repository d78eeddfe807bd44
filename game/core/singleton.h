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

#include "engine/core/component.h"

template <class T>
class SCR_Singleton : public eng::Component {
  public:
    static T* Instance() { return instance_.Get(); }
    static void SetInstance(T* value) { instance_ = value; }

    virtual void Awake() { instance_ = static_cast<T*>(this); }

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
