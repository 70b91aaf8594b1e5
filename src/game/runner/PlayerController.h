// The runner: set-up of hand and pan, forward motion, the item chain and the cash in hand, and what
// happens to the chain at hurdles, at the level end, in the serving zone and on the money meter.
#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/runner/RunListener.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace snackline {

class Item;
class MyManualTranslate;
class TakeawayHurdle;
class SellHurdle;
class EndLevel;

class PlayerController : public StaticInstance<PlayerController> {
public:
    float speedForward = 10.0f;
    float maxItemSpeed = 10.0f;
    float collisionRevert = 4.0f;
    // The plain pointers name the runner's own parts: the rig builds them under the runner (the hand and
    // pan are set up under handPanParent, manualTranslate is a component of the runner), so they go with it.
    // Everything else is another object, held by a checked handle.
    platform::GameObject* moneyBundle = nullptr;
    platform::Transform* handPanParent = nullptr;
    platform::GameObject* pan = nullptr;
    platform::GameObject* hand = nullptr;
    platform::Ref<platform::VirtualCamera> followCamera;
    platform::Ref<platform::VirtualCamera> distributionCamera;
    platform::Ref<platform::VirtualCamera> moneyMeterCamera;
    platform::Transform* initialItemPos = nullptr;
    platform::Ref<platform::GameObject> parent;  // the chain parent (SeriesParent)
    platform::Ref<platform::GameObject> unpickedParent;
    std::vector<platform::Ref<Item>> seriesItems;
    int totalCashInHand = 0;
    platform::Text* cashInHandValueTXT = nullptr;
    platform::Ref<RunListener> gameManager;  // the level flow above (the scene's GameManager)
    MyManualTranslate* manualTranslate = nullptr;
    bool moveForward = true;
    platform::Vector3 posAtCollision{0.0f};
    bool endCentered = false;
    // The serving zone's plate and burnt-item spots (objects of the level layout).
    std::vector<platform::Ref<platform::GameObject>> platesPositions;
    std::vector<platform::Ref<platform::GameObject>> burntPositions;
    int plateIndex = 0;

    // Equips the hand and pan of the record, disables steering, clears the cash.
    void SetPlayer();
    void OnGameStartedHandler();
    void MoveForward();
    // The chain follow step: linear in the chain, allocates nothing.
    void MoveChilds();
    // Adds an item to the chain once (later contacts of the same item are ignored).
    void MakeChild(Item* item);
    // Appends the item and starts the pop ripple from it back to the hand.
    void AddToList(Item* item);
    // Adds value to the cash in hand, or takes it away (never below 0); the floating plus or minus text
    // shows the change actually made.
    void SetCashInHand(int value, bool decrement);

    void BreakSeries(int index);
    void TakeAwayHurdle(int index, TakeawayHurdle* hand);
    void DestroyHurdle(int index);
    void SelllHurdle(SellHurdle* sellHurdle);
    void SellCash(int value);

    void EndLevel(snackline::EndLevel* endLevel);
    void DisperseItem(Item* item);
    void ClimbMoneyMeter();

    int chainCount() const { return static_cast<int>(seriesItems.size()); }
    bool Contains(const Item* item) const;

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Sequence Ripple(int from);
    void KnockBack();
    void FallOff(int lowerBound);
    void ShowCash();
    void RemoveFromChain(Item* item);
};

// Keeps the chain parent level with the runner along the track, after every update of the frame.
class SeriesParent : public platform::Component {
public:
    platform::Ref<PlayerController> playerController;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace snackline
