// PlayerController: the chain, the cash in hand, hurdles and the level end.
#include "game/runner/PlayerController.h"

#include <algorithm>

#include "game/audio/AudioSystem.h"
#include "game/core/Helpers.h"
#include "game/core/TagsManager.h"
#include "game/runner/Hurdles.h"
#include "game/runner/Item.h"
#include "game/runner/MyManualTranslate.h"
#include "game/save/DataManager.h"

namespace snackline {

using platform::Vector3;

namespace {
// Checked handles to the serving zone's spots, which go with the level layout.
std::vector<platform::Ref<platform::GameObject>> Spots(const std::vector<platform::Transform*>& points) {
    // A null point still gets an entry, an empty handle, so positions here match the zone's list.
    // DisperseItem tests each handle before using it.
    std::vector<platform::Ref<platform::GameObject>> spots;
    spots.reserve(points.size());
    for (platform::Transform* t : points) spots.emplace_back(t ? &t->gameObject() : nullptr);
    return spots;
}
}  // namespace

// Steering stays off from here until OnGameStartedHandler turns it back on. The equipped hand and
// pan replace the current ones only when the data manager, its catalogue and handPanParent are all
// there; otherwise the existing ones stay.
void PlayerController::SetPlayer() {
    manualTranslate = GetComponent<MyManualTranslate>();
    if (manualTranslate) manualTranslate->SetEnabled(false);
    DataManager* dm = DataManager::Instance();
    const InGameData* cat = dm ? dm->dataSO.get() : nullptr;
    if (dm && cat && handPanParent) {
        const GameData& d = dm->gameDta;
        // An equipped index the catalogue does not cover falls back to entry 0.
        auto pick = [&](const std::vector<InGameHand>& list, int index, const char* what) -> const InGameHand* {
            // An empty list has no entry 0 to fall back to, so null tells the caller to keep the
            // current object.
            if (list.empty()) return nullptr;
            if (index < 0 || index >= static_cast<int>(list.size())) {
                world().log.Error(std::string("The equipped ") + what + " " + std::to_string(index) +
                                  " is not in the catalogue; using " + what + " 0");
                index = 0;
            }
            return &list[index];
        };
        if (const InGameHand* h = pick(cat->inGameHands, d.currentSelectedHand, "hand")) {
            platform::GameObject* newHand = world().Instantiate(h->gameTemplate.build, handPanParent);
            if (hand) world().Destroy(hand);
            hand = newHand;
        }
        if (const InGameHand* p = pick(cat->inGamePans, d.currentPanSelected, "pan")) {
            platform::GameObject* newPan = world().Instantiate(p->gameTemplate.build, handPanParent);
            if (pan) world().Destroy(pan);
            pan = newPan;
        }
    }
    // This has to follow the swap above, so that it hides the pan that was kept rather than one
    // about to be destroyed.
    if (pan && gameManager && gameManager->currentFood() == ItemType::COFFEE) pan->SetActive(false);
    totalCashInHand = 0;
    ShowCash();
}

void PlayerController::OnGameStartedHandler() {
    if (manualTranslate) manualTranslate->SetEnabled(true);
}

void PlayerController::Update() {
    if (!gameManager || !gameManager->IsPlaying()) return;
    // The runner moves before the chain, so the items follow the position it reached in this
    // frame.
    MoveForward();
    MoveChilds();
}

void PlayerController::MoveForward() {
    if (moveForward) transform().Translate(Vector3(0, 0, speedForward * world().time.deltaTime), platform::Space::Self);
}

void PlayerController::MoveChilds() {
    const size_t n = seriesItems.size();
    if (n == 0) return;
    if (Item* first = seriesItems[0].Get()) first->UpdatePositionImmediate();
    const float x = transform().localPosition().x;
    const float dt = world().time.deltaTime;
    for (size_t i = 1; i < n; ++i) {
        Item* item = seriesItems[i].Get();
        if (!item) continue;
        // Followers further back close the gap more slowly, which makes the chain trail behind a
        // turn. With a maxItemSpeed of 30, item 1 gets 31 and item 10 gets 4; at a frame time of
        // 0.02 they cover 62% and 8% of the remaining distance. Starting the loop at 1 also keeps
        // the division away from zero.
        item->speedFollow = maxItemSpeed / static_cast<float>(i) + 1.0f;
        item->UpdatePositionLerped(x, dt);
    }
}

bool PlayerController::Contains(const Item* item) const {
    for (auto& r : seriesItems)
        if (r.Get() == item) return true;
    return false;
}

void PlayerController::MakeChild(Item* item) {
    // The null test must come first: Contains(nullptr) would match a slot whose item has gone. An
    // item already in the chain is ignored, so a repeated contact neither adds it nor pays for it
    // twice.
    if (!item || Contains(item)) return;
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->itemPickupClip);
    if (VibrationSystem* v = VibrationSystem::Instance()) v->CrossingVibrate();
    AddToList(item);
    // An unburnt item of worth 0 joins as worth 1, while a burnt one stays at 0. This comes before
    // the cash is credited, so that the total includes the raised worth.
    if (item->worth <= 0 && !item->isBurnt) item->SetWorth(item->worth + 1);
    SetCashInHand(item->worth, false);
    // The item is already in the list, so the count includes it and count - 1 is its slot. With an
    // itemGap of 1.5, the third item sits 3.0 ahead of initialItemPos.
    const int count = chainCount();
    item->transform().SetParent(count == 1 ? &transform() : (parent ? &parent->transform() : &transform()));
    const Vector3 slot = initialItemPos ? initialItemPos->localPosition() : Vector3(0.0f);
    item->transform().SetLocalPosition(slot + Vector3(0, 0, item->itemGap * static_cast<float>(count - 1)));
    item->transform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
    item->index = count - 1;
    world().events.Emit(
        "item_joined",
        {{"item", item->id()}, {"index", item->index}, {"worth", item->worth}, {"cash", totalCashInHand}});
}

void PlayerController::AddToList(Item* item) {
    seriesItems.push_back(item);
    StartSequence(Ripple(chainCount() - 1));
}

// Pops run from slot i down to the front, each waiting for the one before: a fourth item joining
// pops slots 3, 2, 1, 0. It ends early if the chain has become too short for i or the slot's item
// has gone.
platform::Sequence PlayerController::Ripple(int i) {
    // The chain is read afresh at every step: items may join or leave between pops.
    while (i >= 0 && i <= chainCount() - 1) {
        Item* item = seriesItems[i].Get();
        if (!item) break;
        co_await platform::WaitTask(item->PopAnimation());
        i = i - 1;
    }
}

void PlayerController::SetCashInHand(int value, bool decrement) {
    if (decrement) {
        // The minus text shows what the cash really lost: never more than there was.
        const int lost = std::clamp(value, 0, totalCashInHand);
        if (gameManager) gameManager->MoneyDecreased(lost);
        totalCashInHand -= lost;
    } else {
        if (gameManager) gameManager->MoneyIncreased(value);
        totalCashInHand = Helpers::AddSaturated(totalCashInHand, value);
    }
    ShowCash();
}

void PlayerController::ShowCash() {
    if (cashInHandValueTXT) cashInHandValueTXT->text = "$" + std::to_string(totalCashInHand);
}

// Slots whose item has gone are cleared as well, so the list can shrink by more than one and later
// positions can shift. Take chainCount() again after calling this.
void PlayerController::RemoveFromChain(Item* item) {
    seriesItems.erase(std::remove_if(seriesItems.begin(), seriesItems.end(),
                                     [&](const platform::Ref<Item>& r) { return r.Get() == item || !r; }),
                      seriesItems.end());
}

// Only forward running stops during the half second of the tween; MoveChilds goes on, so the chain
// still follows sideways. From z 40 with a collisionRevert of 5, the runner slides back to 35 and
// then runs again.
void PlayerController::KnockBack() {
    moveForward = false;
    posAtCollision = transform().position();
    world()
        .tweens.MoveAxis(transform(), 2, posAtCollision.z - collisionRevert, 0.5f)
        .SetEase(platform::Ease::OutQuad)
        .OnComplete([this] { moveForward = true; });
}

void PlayerController::FallOff(int lowerBound) {
    // One hit, one loss: the worths of every item that goes leave the cash together, so that the minus
    // text shows the whole loss rather than the last item's share.
    int lost = 0;
    int rank = 1;
    // Going from the tail down keeps the lower positions valid while slots are erased. In a chain
    // of 5 with lowerBound 2, slots 4, 3 and 2 get ranks 1, 2 and 3 and so land 4, 8 and 12 ahead.
    for (int p = chainCount() - 1; p >= lowerBound; --p, ++rank) {
        Item* item = seriesItems[p].Get();
        seriesItems.erase(seriesItems.begin() + p);
        if (!item) continue;
        item->PlayFallAwayEffect(rank);
        lost += item->worth;
    }
    // The rank also counts slots whose item had gone, so this tests whether any slot was dropped.
    // When nothing lay at or beyond lowerBound, no minus text appears.
    if (rank > 1) SetCashInHand(lost, true);
}

void PlayerController::BreakSeries(int index) {
    if (index > chainCount() - 1 || index < 0) return;
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->RandomOf(a->hurdleHitClip));
    if (VibrationSystem* v = VibrationSystem::Instance()) v->HurdleVibrate();
    // The pointer is taken now because FallOff erases the slot. The hit item falls with the rest,
    // so its worth is part of the loss, and it is destroyed only after FallOff has read that
    // worth.
    Item* hit = seriesItems[index].Get();
    if (hit)
        if (auto* c = hit->GetComponent<platform::Collider>()) c->SetEnabled(false);
    KnockBack();
    FallOff(index);
    if (hit) hit->DestroySelf();
}

void PlayerController::TakeAwayHurdle(int index, TakeawayHurdle* figure) {
    if (index > chainCount() - 1 || index < 0) return;
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->RandomOf(a->hurdleHitClip));
    if (VibrationSystem* v = VibrationSystem::Instance()) v->HurdleVibrate();
    Item* hit = seriesItems[index].Get();
    if (!hit) return;
    auto* collider = hit->GetComponent<platform::Collider>();
    // Losing the last item costs only that item: the runner is not knocked back and nothing else
    // falls.
    if (index == chainCount() - 1) {
        if (collider) collider->SetEnabled(false);
        if (figure && figure->handTransform) {
            hit->transform().SetParent(figure->handTransform);
            hit->transform().SetPosition(figure->handTransform->position());
        }
        RemoveFromChain(hit);
        SetCashInHand(hit->worth, true);
        if (figure) figure->PlayAnimation();
        return;
    }
    if (figure) figure->PlayAnimation();
    if (collider) collider->SetEnabled(false);
    KnockBack();
    // Everything beyond the hit item falls while the item itself goes to the hand. It must still
    // be in its slot at this point, since index + 1 counts from it.
    FallOff(index + 1);
    RemoveFromChain(hit);
    if (figure && figure->handTransform) {
        hit->transform().SetParent(figure->handTransform);
        hit->transform().SetLocalPosition(figure->handTransform->localPosition());
    }
}

void PlayerController::DestroyHurdle(int index) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->fellDownClip);
    if (VibrationSystem* v = VibrationSystem::Instance()) v->HurdleVibrate();
    // The sound and vibration above play on every call, but only the last item can be destroyed.
    // The test for a negative index matters with an empty chain, where chainCount() - 1 is -1 and
    // would equal an index of -1.
    if (index != chainCount() - 1 || index < 0) return;
    Item* hit = seriesItems[index].Get();
    if (!hit) return;
    if (auto* c = hit->GetComponent<platform::Collider>()) c->SetEnabled(false);
    RemoveFromChain(hit);
    hit->DestroySelf();
    SetCashInHand(hit->worth, true);
}

void PlayerController::SelllHurdle(SellHurdle* sellHurdle) {
    if (seriesItems.empty()) return;
    AudioSystem* a = AudioSystem::Instance();
    if (a) a->PlaySfxSingle(a->soldClip);
    if (VibrationSystem* v = VibrationSystem::Instance()) v->HurdleVibrate();
    // The item sold is the one at the end of the chain, whichever item touched the booth.
    Item* last = seriesItems.back().Get();
    seriesItems.pop_back();
    if (!last) return;
    const int value = last->worth;
    SellCash(value);
    if (DataManager* dm = DataManager::Instance()) dm->ChangeCoins(value);
    if (gameManager) gameManager->AddCoinsDuringLevel(value);
    last->DestroySelf();
    if (a) a->PlayVOSingle(a->soldClip);
    if (sellHurdle && sellHurdle->buffParticles) sellHurdle->buffParticles->Play();
}

// Unlike SetCashInHand, this does not call MoneyDecreased, because a sale is not reported as a
// loss. The total stops at 0.
void PlayerController::SellCash(int value) {
    totalCashInHand = std::max(0, totalCashInHand - value);
    ShowCash();
}

// endCentered lets this run once, however many contacts follow. Steering is switched off so that
// the move to x 0 is not pulled aside. The parameter type needs its namespace because the method's
// own name hides it.
void PlayerController::EndLevel(snackline::EndLevel* endLevel) {
    if (endCentered) return;
    if (followCamera) followCamera->gameObject().SetActive(false);
    if (distributionCamera) distributionCamera->gameObject().SetActive(true);
    if (auto* steer = GetComponent<MyManualTranslate>()) steer->SetEnabled(false);
    const Vector3 p = transform().position();
    world().tweens.Move(transform(), Vector3(0.0f, p.y, p.z + 4.0f), 0.3f);
    if (endLevel) {
        platesPositions = Spots(endLevel->dispersionPointsPositions);
        burntPositions = Spots(endLevel->BurntPoints);
        // A long chain still has its whole length to run before the last item is served.
        if (endLevel->servingSpeed > 0.0f) speedForward = endLevel->servingSpeed;
    }
    endCentered = true;
}

void PlayerController::DisperseItem(Item* item) {
    if (!item) return;
    // Plates are reused in turn: with three, items go to 0, 1, 2, then 0 again. The cast to int
    // keeps the comparison signed, so an empty list gives -1 rather than a huge number; the test
    // for empty plates then returns before any indexing.
    if (plateIndex > static_cast<int>(platesPositions.size()) - 1) plateIndex = 0;
    RemoveFromChain(item);
    if (item->isBurnt) {
        if (burntPositions.empty()) return;  // content provides spots wherever items can burn
        // The result is used directly as an index, so this relies on the upper bound being
        // exclusive. Burnt items leave plateIndex alone and so use up no plate.
        const int spot = world().device.RandomRange(0, static_cast<int>(burntPositions.size()));
        const platform::GameObject* bin = burntPositions[spot].Get();
        if (!bin) return;  // the serving zone went before the chain was served
        item->JumpToPlate(bin->transform().position());
        world().events.Emit("served", {{"item", item->id()}, {"burnt", spot}});
        return;
    }
    if (platesPositions.empty()) return;
    const platform::GameObject* plate = platesPositions[plateIndex].Get();
    if (!plate) return;
    item->JumpToPlate(plate->transform().position());
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->swipeClip);
    world().events.Emit("served", {{"item", item->id()}, {"plate", plateIndex}});
    plateIndex += 1;
}

void PlayerController::ClimbMoneyMeter() {
    if (pan) pan->SetActive(false);
    if (hand) hand->SetActive(false);
    if (moneyBundle) moneyBundle->SetActive(true);
    if (distributionCamera) distributionCamera->gameObject().SetActive(false);
    if (moneyMeterCamera) moneyMeterCamera->gameObject().SetActive(true);
    const int c = totalCashInHand;
    const Vector3 p = transform().position();
    world().tweens.Move(transform(), Vector3(p.x, p.y, p.z + 0.5f), 0.0f);
    // The climb is 2 units for every 10 of cash, plus 1, so even an empty hand rises a little: 50
    // in hand gives 11, 0 gives 1.
    const float h = (static_cast<float>(c) / 10.0f) * 2.0f + 1.0f;
    world().tweens.Move(transform(), Vector3(p.x, p.y + h, p.z), 0.5f).OnComplete([this] {
        // The cash is stored before LevelComplete is called, so that it is already in the game
        // data by then. Both wait for the climb to end.
        if (DataManager* dm = DataManager::Instance()) dm->gameDta.currentLevelCoins = totalCashInHand;
        if (gameManager) gameManager->LevelComplete();
    });
}

void PlayerController::OnTriggerEnter(platform::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == TagsManager::moneyMeter) {
        if (gameManager) gameManager->GameOver();
        moveForward = false;
        ClimbMoneyMeter();
    } else if (tag == TagsManager::endLevel) {
        // The component is looked up from the collider's object through its parents, so the
        // trigger may be a child of the zone. If none is found, EndLevel still centres the runner
        // but sets no spots or speed.
        EndLevel(other.gameObject().GetComponentInParent<snackline::EndLevel>());
    }
}

void SeriesParent::Start() {
    playerController = PlayerController::Instance();
}

// Running after the Update calls, this sees the z the runner reached in the same frame. Only z is
// taken from the runner; sideways motion is left to MoveChilds, which moves each item on its own.
void SeriesParent::LateUpdate() {
    if (!playerController) return;
    platform::Transform& t = transform();
    t.SetPosition(Vector3(t.localPosition().x, t.localPosition().y, playerController->transform().position().z));
}

}  // namespace snackline
