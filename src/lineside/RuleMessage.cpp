#include "lineside/RuleMessage.h"

#include "core/GameManager.h"

namespace ts {

void TakeCoins(int amount) {
  GameManager::instance->SpendCoins(amount);  // below the amount nothing is taken
}

}  // namespace ts
