#include "menus/BackdropTrain.h"
#include "platform/engine/ReflectionBuilder.h"

#include <cmath>

#include "core/GameEnums.h"
#include "platform/render/scene/MeshRenderer.h"

namespace ts {

TS_REFLECT(BackdropTrain) {
  c.Field("rail", &BackdropTrain::rail);
  c.Field("cars", &BackdropTrain::cars);
  c.Field("spacing", &BackdropTrain::spacing);
  c.Field("speed", &BackdropTrain::speed);
  c.Field("distance", &BackdropTrain::distance);
  c.Field("locoMeshes", &BackdropTrain::locoMeshes);
  c.Field("coachMeshes", &BackdropTrain::coachMeshes);
}

void BackdropTrain::Start() {
  const int i = GameEnums::i_CurrentTrainSelected;
  for (size_t k = 0; k < cars.size(); ++k) {
    const std::vector<std::string>& meshes = k == 0 ? locoMeshes : coachMeshes;
    MeshRenderer* mr = cars[k] ? cars[k]->GetComponent<MeshRenderer>() : nullptr;
    if (mr && i >= 0 && static_cast<size_t>(i) < meshes.size()) mr->mesh = meshes[static_cast<size_t>(i)];
  }
  Place();
}

void BackdropTrain::Update() {
  if (!rail) return;
  const float length = rail->Length();
  if (length <= 0) return;
  distance = std::fmod(distance + speed * Time::deltaTime, length);
  if (distance < 0) distance += length;
  Place();
}

void BackdropTrain::Place() {
  if (!rail) return;
  const float length = rail->Length();
  if (length <= 0) return;
  for (size_t k = 0; k < cars.size(); ++k) {
    if (!cars[k]) continue;
    float d = std::fmod(distance - spacing * static_cast<float>(k), length);
    if (d < 0) d += length;
    Vec3 pos;
    Quat rot;
    if (!rail->PoseAt(d, 0, pos, rot)) continue;
    cars[k]->SetPosition(pos);
    cars[k]->SetRotation(rot);
  }
}

}  // namespace ts
