#pragma once
// One ad unit of one network in one format: it loads itself, says whether it is ready, shows and
// destroys itself, and raises events when its SDK reports.
//
// Placements are held by shared pointer (networks and loaders share them); a running load keeps
// its placement alive until it ends.
#include <memory>

#include "ads/Ad.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

namespace Korvan::Business::Ads::Internal {

class AdPlacement : public Ad, public std::enable_shared_from_this<AdPlacement> {
public:
    // An ad is loaded and can be shown.
    virtual bool IsReady() const = 0;
    // True when the show request was passed on.
    virtual bool Show() = 0;
    // Releases the SDK's ad and stops listening; the object stays usable.
    virtual void Destroy() = 0;
    // Makes the placement ready; does not wait for the SDK's answer.
    virtual Engine::Task<> Load() = 0;

    bool IsRequesting() const { return b_IsRequesting; }

protected:
    AdPlacement() = default;
    // The request routine, stepped by the frame loop; the base waits one frame.
    virtual Engine::Task<> Request();
    // A task that has already ended (a load that had nothing to wait for).
    static Engine::Task<> Completed();

    // From a request sent until the SDK reports success or failure.
    bool b_IsRequesting = false;
};

// The placement with the events of its format class `T` (Banner or FullScreenAd).
template <class T>
class AdPlacementOf : public AdPlacement {
public:
    Engine::Event<T*> LoadSuccess;
    Engine::Event<T*> LoadFailed;
    Engine::Event<> Opening;
    Engine::Event<> Closed;

protected:
    virtual void OnLoadSuccess(T* ad) {
        if (!ad) return;
        b_IsRequesting = false;
        if (LoadSuccess.HasSubscribers()) LoadSuccess.Invoke(ad);
    }
    virtual void OnLoadFailed(T* ad) {
        if (!ad) return;
        b_IsRequesting = false;
        if (LoadFailed.HasSubscribers()) LoadFailed.Invoke(ad);
    }
    virtual void OnOpening(T* ad) {
        if (ad && Opening.HasSubscribers()) Opening.Invoke();
    }
    virtual void OnClosed(T* ad) {
        if (ad && Closed.HasSubscribers()) Closed.Invoke();
    }
};

}  // namespace Korvan::Business::Ads::Internal
