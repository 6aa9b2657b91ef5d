/*
 * Keeps a station closed until the train stands and the pick-up is confirmed. OnTriggerStay first
 * offers the button; YesGoBtn sets YesGo, and the next standing step swaps the signs, removes the
 * stopper and switches on the barrier's rotator and its stop timer. CoinMinusAtPassanger works
 * apart from this: its Help and Check flags choose reminder or penalty, and it does not read
 * YesGo.
 */
#include "lineside/Stations.h"

#include "driving/TrainManager.h"
#include "lineside/Movers.h"
#include "lineside/RuleMessage.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"

namespace ts {

TS_REFLECT(PassangerStation) {
  c.Field("Stoper", &PassangerStation::Stoper);
  c.Field("Stop", &PassangerStation::Stop);
  c.Field("Go", &PassangerStation::Go);
  c.Field("Toll", &PassangerStation::Toll);
  c.Field("PickPassangerBtn", &PassangerStation::PickPassangerBtn);
  c.Field("YesGo", &PassangerStation::YesGo);
  c.Method("YesGoBtn", &PassangerStation::YesGoBtn);
}

bool PassangerStation::TrainStanding(GameObject& loco) {
  // Signed on z: any movement towards -z passes; the wheel test bounds the speed.
  Rigidbody* body = loco.GetComponent<Rigidbody>();
  if (!body) return false;
  // A z velocity of -5 passes here, but wheel 0 moving at 5 then fails the last test; 0.2 on both
  // counts as standing.
  if (body->velocity.z >= 0.35f) return false;
  TrainManager* tm = TrainManager::instance.get();
  // Without a manager or a first wheel the train counts as not standing, so no button is offered.
  if (!tm || tm->wheelBody.empty() || !tm->wheelBody[0]) return false;
  return tm->wheelBody[0]->velocity.Length() <= 1.0f;
}

void PassangerStation::OnTriggerStay(Collider& other) {
  if (!IsEngine(other) || !TrainStanding(other.gameObject())) return;
  if (!YesGo) {
    PickPassangerBtn->SetActive(true);
    return;
  }
  // Repeats at every standing step; a barrier whose stopper has already acted
  // is switched on again here and then turns for good.
  Stop->SetActive(false);
  Go->SetActive(true);
  Stoper->SetActive(false);
  if (auto* r = Toll->GetComponent<MoverRotator>()) r->SetEnabled(true);
  if (auto* s = Toll->GetComponent<StopRotaterOfCrossing>()) s->SetEnabled(true);
}

void PassangerStation::YesGoBtn() {
  // Only records the choice; the exit opens at the next OnTriggerStay that finds the train
  // standing.
  YesGo = true;
  PickPassangerBtn->SetActive(false);
}

TS_REFLECT(CoinMinusAtPassanger) {
  c.Field("CollectedOrNot", &CoinMinusAtPassanger::CollectedOrNot);
  c.Field("TextBg", &CoinMinusAtPassanger::TextBg);
  c.Field("Help", &CoinMinusAtPassanger::Help);
  c.Field("Check", &CoinMinusAtPassanger::Check);
  c.Method("ClearText", &CoinMinusAtPassanger::ClearText);
}

void CoinMinusAtPassanger::OnTriggerEnter(Collider& other) {
  if (!IsEngine(other)) return;
  if (Help) ShowRuleMessage(CollectedOrNot, TextBg, "Collect Passanger's From Station ");
  // With both flags set, the penalty text replaces the reminder on the shared label.
  if (Check) {
    TakeCoins(100);
    ShowRuleMessage(CollectedOrNot, TextBg, "-100 Points Because You Not Collected Passanger's.");
  }
  Invoke("ClearText", 3);
}

void CoinMinusAtPassanger::ClearText() { ClearRuleMessage(CollectedOrNot, TextBg); }

}  // namespace ts
