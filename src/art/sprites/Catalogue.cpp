// Registers every sprite of the game into the engine's sprite catalogue, before main runs.
#include "art/sprites/SpriteArt.h"
#include "platform/render/sprites/Sprites.h"

namespace ts::sprites::art {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (auto group : {ControlSprites(), DriveSprites(), RewardSprites(), WheelSprites()})
    for (const Entry& e : group) Register(e.name, e.draw);
  return true;
}();

}  // namespace
}  // namespace ts::sprites::art
