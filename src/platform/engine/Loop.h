// The frame loop: the one place a frame of the game is run, and the one place
// its order is written down. The window, the headless runner and the tests all
// call RunFrame; only what the window does around it (reading its events before,
// drawing after) is its own.
//
// Order of one frame, RunFrame(realDt):
//   1. Input: events queued since the last frame (touches, keys) become this
//      frame's (Input::BeginFrame); input-fed systems act on them
//      (EngineSystem::FrameInput: keyboard shortcuts), before time moves.
//   2. Time advances: game time by realDt x Time::timeScale.
//   3. First Start pass: Start() once for every enabled component on an active
//      object that has not started yet.
//   4. Fixed steps: 0..n steps of Time::fixedDeltaTime of game time (at most
//      kMaxStepsPerFrame; a longer stall drops the backlog). Each step runs
//      FixedUpdate() on every component, then the physics step, which reports
//      the step's contacts: OnTrigger/OnCollision Enter, Stay and Exit.
//   5. Input dispatch (EngineSystem::PreUpdate): widget press, release and click
//      events, and taps on scene objects (OnTap).
//   6. Second Start pass: components created or enabled by the steps above
//      start before their first Update.
//   7. Update() on every component.
//   8. Delayed calls due this frame (Invoke, InvokeRepeating), then timed
//      sequences, then timed destroys that have come due.
//   9. Systems' PostUpdate (tweens).
//  10. LateUpdate() on every component.
//  11. Systems' EndFrame.
//  12. Destroys queued this frame: OnDisable, OnDestroy, then freed.
//  13. A scene load asked for this frame replaces the scene.
//  14. Drawing: after RunFrame returns, by whoever owns a screen (the window's
//      SceneRenderer; the runner draws only for a screenshot).
// Components walk in creation order; a component added during a walk joins the
// next one. A NullReference thrown by a callback is logged with the component
// and callback names, and the frame goes on.
#pragma once

namespace ts {

/// Runs one frame of `realDt` seconds of real time (1/60 in headless runs).
void RunFrame(float realDt);

}  // namespace ts
