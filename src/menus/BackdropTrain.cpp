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
  // The cars usually share one parent: its world-to-local transform is worked
  // out once (SetPosition and SetRotation would each redo it per car), and
  // again only for another parent, or once a car that carries it has moved.
  const GameObject* parent = nullptr;
  Mat4 toLocal;
  Quat toLocalRotation;
  for (size_t k = 0; k < cars.size(); ++k) {
    GameObject* car = cars[k].get();
    if (!car) continue;
    float d = std::fmod(distance - spacing * static_cast<float>(k), length);
    if (d < 0) d += length;
    Vec3 pos;
    Quat rot;
    if (!rail->PoseAt(d, 0, pos, rot)) continue;
    GameObject* p = car->parent();
    if (!p) {
      car->SetPosition(pos);
      car->SetRotation(rot);
    } else {
      if (p != parent) {
        parent = p;
        toLocal = p->localToWorld().Inverse();
        toLocalRotation = p->rotation().Inverse();
      }
      car->localPosition = toLocal.TransformPoint(pos);
      car->localRotation = (toLocalRotation * rot).Normalized();
    }
    for (const GameObject* a = parent; a; a = a->parent())
      if (a == car) parent = nullptr;  // the car carries the cached parent: work it out again
  }
}

}  // namespace ts
