#! args: --scene @here/effects_scene.json
# The interface effects: a 0.5 s fade-in passes half opacity at 0.25 s and
# starts over when the panel is shown again; a pop-in waits out its delay,
# grows to full size, and only then lets its animation (a spinner) run.
frames 1
set /Canvas/Panel.active true
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 0]
seconds 0.25
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 0.5]
seconds 0.25
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 1]

# Hidden mid-fade and shown again: from the start, not from where it was.
set /Canvas/Panel.active false
set /Canvas/Panel.active true
seconds 0.1
set /Canvas/Panel.active false
set /Canvas/Panel.active true
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 0]
seconds 0.25
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 0.5]
seconds 0.3
expect /Canvas/Panel:Image.color == [0.2, 0.4, 0.6, 1]

# The pop-in: nothing during the 0.2 s delay, the spinner off until the end.
set /Canvas/Title.active true
expect /Canvas/Title.scale == [0, 0, 0]
expect /Canvas/Title:LoadingRotate.enabled == false
seconds 0.15
expect /Canvas/Title.scale == [0, 0, 0]
seconds 0.25
expect /Canvas/Title.scale != [0, 0, 0]
expect /Canvas/Title.scale != [1, 1, 1]
expect /Canvas/Title:LoadingRotate.enabled == false
seconds 0.25
expect /Canvas/Title.scale == [1, 1, 1]
expect /Canvas/Title:LoadingRotate.enabled == true
# The spinner turns once it is let go.
seconds 0.5
expect /Canvas/Title.localEulerAngles != [0, 0, 0]
