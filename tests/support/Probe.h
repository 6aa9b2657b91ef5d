// A component that records its lifecycle calls, for order tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ts::test {

class Probe : public Component {
  TS_COMPONENT(Probe, Component)
 public:
  static inline std::vector<std::string> log;  ///< "name:Callback"
  std::string label = "p";
  int counter = 0;
  Ref<GameObject> other;
  Ref<Probe> peer;
  bool throwInUpdate = false;
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void OnDisable() override { Rec("OnDisable"); }
  void Start() override { Rec("Start"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void Update() override;
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  void Tick() {
    ++counter;
    Rec("Tick");
  }
  void Add(int n) { counter += n; }
  Sequence Steps();

 private:
  void Rec(const char* what) { log.push_back(label + ":" + what); }
};

/// Only the entries of `log` that match `what` (e.g. "Update").
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& what);

}  // namespace ts::test
