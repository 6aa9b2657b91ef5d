/*
 * Decides levels and races from crashes and results, and sets off line-side hazards. A coach
 * hitting an obstacle fails a normal level, with GameManager's isGameOver shared so that one
 * outcome stands. In a race, LevelComplete or Levelfail starts a chain of delayed calls that fills
 * the result panel, shows it and then asks LevelManager for the advert step. The hazard volumes
 * react only to colliders accepted by IsEngine and switch on the objects linked to them.
 */
#include "lineside/Hazards.h"

#include "core/AppStart.h"
#include "core/GameManager.h"
#include "driving/LevelManager.h"
#include "lineside/Movers.h"
#include "lineside/RuleMessage.h"
#include "menus/RaceDisplay.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(BogiCollision) {
  c.Static("instance", &BogiCollision::instance);
  c.Field("isHit", &BogiCollision::isHit);
  c.Field("BlastPoint", &BogiCollision::BlastPoint);
  c.Method("LevelComplete", &BogiCollision::LevelComplete);
  c.Method("Levelfail", &BogiCollision::Levelfail);
  c.Method("OnComplete", &BogiCollision::OnComplete);
  c.Method("OnFail", &BogiCollision::OnFail);
  c.Method("Advertice", &BogiCollision::Advertice);
}

// With several coaches in the scene, the last one to start is the one instance refers to.
void BogiCollision::Start() { instance = this; }

void BogiCollision::OnCollisionEnter(const Collision& collision) {
  if (IsMultiplayerCheck::instance->IsMulti) return;  // a race decides through LevelComplete / Levelfail
  if (!collision.gameObject || collision.gameObject->tag != "Obstacle") return;
  GameManager& gm = *GameManager::instance;
  // Tested before the failure call and set after it: the first contact decides.
  if (gm.isGameOver) return;
  LevelManager::instance->OnLevelFail();
  gm.isGameOver = true;
}

// Invoke names its target by string, so renaming OnComplete or OnFail means changing the string as
// well. The result shows after 2 s and the advert step follows 2 s later, 4 s in all.
void BogiCollision::LevelComplete() { Invoke("OnComplete", 2); }
void BogiCollision::Levelfail() { Invoke("OnFail", 2); }

// Copies the in-race player panels into the result panel.
void BogiCollision::FillResultPanel() {
  // Reads the live panels when the result is shown, so both outcomes display the names and
  // pictures current at that moment.
  PlayerAndScoreInfo& d = *PlayerAndScoreInfo::instance;
  if (auto* img = d.IgPl1Img->GetComponent<Image>()) d.Pl1Img->sprite = img->sprite;
  if (auto* img = d.IgPl2Img->GetComponent<Image>()) d.Pl2Img->sprite = img->sprite;
  if (auto* name = d.IgPl1Name->GetComponent<Text>()) d.Pl1Name->text = name->text;
  if (auto* name = d.IgPl2Name->GetComponent<Text>()) d.Pl2Name->text = name->text;
}

// The 1000 coins are added on this path alone; OnFail shows the same prize beside the second
// player without touching the balance.
void BogiCollision::OnComplete() {
  GameManager::instance->AddCoins(1000);
  PlayerAndScoreInfo& d = *PlayerAndScoreInfo::instance;
  FillResultPanel();
  d.Pl1Crown->SetActive(true);
  d.Pl1PrizeText->text = "1000";
  d.Pl2Crown->SetActive(false);
  d.Pl2PrizeText->text = "0000";
  d.WinText->text = "You Win!";
  d.Bg->SetActive(true);
  d.LevelCompletePopup->SetActive(true);
  Invoke("Advertice", 2);
}

void BogiCollision::OnFail() {
  PlayerAndScoreInfo& d = *PlayerAndScoreInfo::instance;
  FillResultPanel();
  d.Pl2Crown->SetActive(true);
  d.Pl2PrizeText->text = "1000";
  d.Pl1Crown->SetActive(false);
  d.Pl1PrizeText->text = "0000";
  d.WinText->text = "You Lose!";
  d.Bg->SetActive(true);
  d.LevelCompletePopup->SetActive(true);
  Invoke("Advertice", 2);
}

void BogiCollision::Advertice() { LevelManager::instance->ShowAdsMulti(); }

TS_REFLECT(AnimalCollision) { c.Field("Model", &AnimalCollision::Model); }
// Model must be set, but it may lack a MoverRotator, in which case nothing happens.
void AnimalCollision::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  if (auto* m = Model->GetComponent<MoverRotator>()) m->SetEnabled(true);
}

TS_REFLECT(TractorCollide) { c.Field("Model", &TractorCollide::Model); }
void TractorCollide::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  if (auto* m = Model->GetComponent<FrontBackMove>()) m->SetEnabled(true);
}

TS_REFLECT(IceCollide) { c.Field("Model", &IceCollide::Model); }
void IceCollide::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  // The whole object is switched on here, so the ice has to start inactive for the entry to have a
  // visible effect.
  Model->SetActive(true);
}

TS_REFLECT(ExplosionScriptTakeRev) {
  c.Field("HelpText", &ExplosionScriptTakeRev::HelpText);
  c.Field("Bg", &ExplosionScriptTakeRev::Bg);
  c.Field("Explosion", &ExplosionScriptTakeRev::Explosion);
  c.Field("Bridge", &ExplosionScriptTakeRev::Bridge);
  c.Method("ClearText", &ExplosionScriptTakeRev::ClearText);
  c.Method("ClearText1", &ExplosionScriptTakeRev::ClearText1);
}

// The bridge vanishes in the same call that shows the explosion. The prompt waits 2 s, then stays
// for 8 s.
void ExplosionScriptTakeRev::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  Explosion->SetActive(true);
  Bridge->SetActive(false);
  Invoke("ClearText", 2);
}

// Despite its name, this step shows the prompt; ClearText1 hides it.
void ExplosionScriptTakeRev::ClearText() {
  HelpText->SetActive(true);
  Bg->SetActive(true);
  Invoke("ClearText1", 8);
}

// The volume goes with the prompt; its pending calls die with it.
void ExplosionScriptTakeRev::ClearText1() {
  HelpText->SetActive(false);
  Bg->SetActive(false);
  World::Get().Destroy(owner());
}

}  // namespace ts
