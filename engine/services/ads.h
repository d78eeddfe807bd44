#pragma once
// Advertising, behind the small face a platform's advertising SDK offers: advertisement
// objects made for a unit identifier, loaded with a request, asked whether they are loaded,
// shown and released, each telling its owner what happened through notifications.
//
// Every notification is called on the main thread (see dispatcher.h). An advertisement that
// is released while it shows still tells its owner when it is closed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::ads {

enum class AdFormat { Interstitial, Rewarded };

// What goes with every load: the devices that must only ever get test advertisements.
struct AdRequest {
    std::vector<std::string> testDevices;
};

class Ad {
  public:
    virtual ~Ad() = default;

    // Notifications; each may be left empty. Main thread only.
    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onUserEarnedReward;  // rewarded advertisements only
    std::function<void()> onClosed;

    virtual AdFormat Format() const = 0;
    virtual const std::string& UnitId() const = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the advertisement full screen; does nothing unless it is loaded.
    virtual void Show() = 0;
    // Drops the advertisement: it can no longer load or show, but one that is on screen stays
    // there and still sends its reward and closed notifications.
    virtual void Release() = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    // Starts the service; onComplete runs on the main thread once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId) = 0;
    // Whether an advertisement covers the game now.
    virtual bool Showing() const = 0;
};

}  // namespace eng::ads
