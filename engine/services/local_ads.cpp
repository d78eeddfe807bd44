/*
 * Plays out an advertisement's life locally: Load posts a delayed draw that decides between fill
 * and failure, Show hands the loaded ad to the service, and Tick runs the overlay until Close or
 * Skip ends it through Finish. One ad shows at a time, held in showing_, and countdown_ and
 * earned_ belong to that showing. Outcomes, rewards and closings go through the dispatcher, so the
 * owner hears of them from Tick and not inside the call that caused them. Tick also moves now_,
 * from which due times are counted.
 */
#include "engine/services/local_ads.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace eng::ads {

// ---- one advertisement --------------------------------------------------------------------

class LocalAdService::LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
  public:
    LocalAd(LocalAdService& service, AdFormat format, std::string unitId)
        : service_(service), format_(format), unitId_(std::move(unitId)) {}

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    void Load(const AdRequest& request) override {
        // One load at a time, and none while a loaded ad waits to be shown. After a failure or a
        // show the same object can load again, but released_ is never cleared.
        if (released_ || loading_ || loaded_) return;
        loading_ = true;
        service_.StartLoad(shared_from_this(), request);
    }
    bool IsLoaded() const override { return loaded_ && !released_; }
    void Show() override {
        // One load pays for one show. An ad refused because another is up keeps its loaded state
        // and can be shown later.
        if (!IsLoaded() || service_.Showing()) return;
        loaded_ = false;
        service_.StartShow(shared_from_this());
    }
    void Release() override { released_ = true; }

    // The outcome of a load, on the main thread.
    void Loaded(bool filled) {
        // Cleared before the notification, so an onFailedToLoad handler may call Load again at
        // once.
        loading_ = false;
        if (released_) return;
        loaded_ = filled;
        const auto& notify = filled ? onLoaded : onFailedToLoad;
        if (notify) notify();
    }

  private:
    LocalAdService& service_;
    AdFormat format_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool released_ = false;
};

// ---- the service ----------------------------------------------------------------------------

namespace {

constexpr int kOverlayOrder = 30000;  // above every canvas the game makes
const Color kBackdrop{0.05f, 0.06f, 0.09f, 0.97f};
const Color kCard{0.93f, 0.55f, 0.18f, 1.0f};
const Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
const Color kCloseColor{0.2f, 0.22f, 0.28f, 1.0f};

// PCG32 step: the fill draws' own sequence.
uint32_t NextPcg(uint64_t& state) {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state, 0 to 31. The mask matters when rot is
    // 0: a shift by 32 would be undefined, while 32 & 31 gives 0 and leaves the value unrotated.
    return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
}

GameObject* Widget(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = parent->CreateChild(name);
    auto* rect = object->AddComponent<ui::RectTransform>();
    rect->Place(anchor, position, size);
    // With the pivot at the anchor, a position is the offset between matching points: the close
    // button's top right corner sits {-60, -140} from the canvas's.
    rect->pivot = anchor;
    return object;
}

// The text comes by value and moves in: GCC 12's release build misreads the copy from a short
// literal as an overlapping memcpy.
ui::Text* AddLabel(GameObject* object, std::string text, float size) {
    auto* label = object->AddComponent<ui::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->hAlign = HAlign::Center;
    label->vAlign = VAlign::Middle;
    label->color = kInk;
    label->raycastTarget = false;
    return label;
}

}  // namespace

LocalAdService::LocalAdService(LocalAdSettings settings)
    : settings_(settings), rngState_(settings.seed * 2 + 1) {}

LocalAdService::~LocalAdService() {
    dispatcher_.Clear();
    // The overlay survives scene loads and its button listeners hold `this`, so it must go with
    // the service.
    if (GameObject* overlay = overlay_.Get()) Destroy(overlay);
}

void LocalAdService::Initialize(std::function<void()> onComplete) {
    dispatcher_.Post(now_, [done = std::move(onComplete)] { return done; });
}

std::shared_ptr<Ad> LocalAdService::Create(AdFormat format, const std::string& unitId) {
    return std::make_shared<LocalAd>(*this, format, unitId);
}

bool LocalAdService::Showing() const {
    return showing_ != nullptr;
}

bool LocalAdService::DrawFill() {
    // u lies in [0, 1) and the test is strict, so a rate of 1 fills every load and 0 fills none;
    // at 0.25, draws below 1073741824 fill.
    const double u = NextPcg(rngState_) / 4294967296.0;
    return u < static_cast<double>(settings_.fillRate);
}

void LocalAdService::StartLoad(const std::shared_ptr<LocalAd>& ad, const AdRequest& request) {
    ++loads_;
    lastRequest_ = request;
    // Weak, so a load in flight does not keep a dropped ad alive; the draw is still made, so later
    // loads keep their places in the sequence. With now_ at 10 and a latency of 1.5, the outcome
    // arrives at the first Tick at or past 11.5.
    std::weak_ptr<LocalAd> weak = ad;
    dispatcher_.Post(now_ + settings_.latency, [this, weak] {
        const bool filled = DrawFill();
        return [weak, filled] {
            if (auto target = weak.lock()) target->Loaded(filled);
        };
    });
}

void LocalAdService::StartShow(const std::shared_ptr<LocalAd>& ad) {
    showing_ = ad;
    earned_ = false;
    countdown_ = ad->Format() == AdFormat::Rewarded ? settings_.rewardSeconds : 0;
    // Up at once, so it covers the game from the frame it was asked for.
    if (World* world = World::Current()) ShowOverlay(*world);
}

void LocalAdService::ShowOverlay(World& world) {
    if (!overlay_.Get()) BuildOverlay(world);
    overlay_.Get()->SetActive(true);
    UpdateOverlay();
}

void LocalAdService::Tick(World& world, double now, float dt) {
    now_ = now;
    // Delivery comes first: a handler may show an ad, and the rest of this Tick then already
    // displays it and counts it down.
    dispatcher_.Deliver(now);
    if (!showing_) {
        if (GameObject* overlay = overlay_.Get()) overlay->SetActive(false);
        return;
    }
    ShowOverlay(world);
    if (showing_->Format() == AdFormat::Rewarded && !earned_) {
        countdown_ -= dt;
        if (countdown_ <= 0) {
            countdown_ = 0;
            earned_ = true;
            std::weak_ptr<LocalAd> weak = showing_;
            // This Tick has already delivered, so the reward goes out at the next one. If the ad
            // is closed in between, its closed notification is posted later and holds the ad, so
            // the weak pointer still resolves and the reward comes first.
            dispatcher_.Post(now_, [weak] {
                return [weak] {
                    auto ad = weak.lock();
                    if (ad && ad->onUserEarnedReward) ad->onUserEarnedReward();
                };
            });
        }
    }
    UpdateOverlay();
}

void LocalAdService::Close() {
    const bool closable = showing_ && (showing_->Format() == AdFormat::Interstitial || earned_);
    if (closable) Finish(earned_);
}

void LocalAdService::Skip() {
    if (showing_ && showing_->Format() == AdFormat::Rewarded && !earned_) Finish(false);
}

void LocalAdService::Finish(bool /*earned*/) {
    // The closed notification holds the advertisement itself: its owner may have released it
    // and made a new one the moment it was shown.
    std::shared_ptr<LocalAd> ad = std::move(showing_);
    showing_.reset();
    if (GameObject* overlay = overlay_.Get()) overlay->SetActive(false);
    // showing_ is emptied now but onClosed waits for a later Deliver, so its handler can show
    // another ad.
    dispatcher_.Post(now_, [ad] {
        return [ad] {
            if (ad->onClosed) ad->onClosed();
        };
    });
}

void LocalAdService::BuildOverlay(World& world) {
    GameObject* root = world.CreateObject("AdOverlay");
    world.DontDestroyOnLoad(root);
    root->AddComponent<ui::Canvas>()->sortingOrder = kOverlayOrder;
    // The backdrop catches every press, so nothing of the game below can be tapped.
    GameObject* backdrop = root->CreateChild("AdBackdrop");
    backdrop->AddComponent<ui::RectTransform>()->Stretch();
    backdrop->AddComponent<ui::Image>()->color = kBackdrop;

    const Vec2 centre{0.5f, 0.5f};
    GameObject* card = Widget(root, "AdCard", centre, {0, 120}, {900, 900});
    card->AddComponent<ui::Image>()->color = kCard;
    AddLabel(Widget(card, "AdTitle", {0.5f, 1}, {0, -60}, {860, 160}), "", 64);
    AddLabel(Widget(card, "AdBody", centre, {0, -40}, {860, 300}), "Dusk Patrol\nNight Shift", 110);
    AddLabel(Widget(root, "AdCountdown", centre, {0, -520}, {900, 140}), "", 80);

    GameObject* close = Widget(root, "AdClose", {1, 1}, {-60, -140}, {200, 200});
    close->AddComponent<ui::Image>()->color = kCloseColor;
    close->AddComponent<ui::Button>()->AddListener([this] { Close(); });
    AddLabel(Widget(close, "Label", centre, {0, 0}, {200, 200}), "X", 110);

    GameObject* skip = Widget(root, "AdSkip", {0, 1}, {60, -140}, {300, 160});
    skip->AddComponent<ui::Image>()->color = kCloseColor;
    skip->AddComponent<ui::Button>()->AddListener([this] { Skip(); });
    AddLabel(Widget(skip, "Label", centre, {0, 0}, {300, 160}), "Skip", 72);
    overlay_ = root;
}

void LocalAdService::UpdateOverlay() {
    // Needs an ad in showing_ and a live overlay, and the paths below must match the names given
    // in BuildOverlay.
    GameObject* root = overlay_.Get();
    const bool rewarded = showing_->Format() == AdFormat::Rewarded;
    const bool closable = !rewarded || earned_;
    root->Find("AdClose")->SetActive(closable);
    root->Find("AdSkip")->SetActive(rewarded && !earned_);
    root->Find("AdCard/AdTitle")->GetComponent<ui::Text>()->text =
        rewarded ? "Rewarded ad" : "Advertisement";
    std::string count;
    // The count is rounded up: 4.2 seconds left reads 5, and the last fraction of a second reads
    // 1.
    if (rewarded)
        count = earned_ ? "Reward earned"
                        : "Reward in " + std::to_string(static_cast<int>(std::ceil(countdown_)));
    root->Find("AdCountdown")->GetComponent<ui::Text>()->text = count;
}

}  // namespace eng::ads
