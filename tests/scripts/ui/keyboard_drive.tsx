#! args: --scene Level1
# The keyboard drives in a script through the same code as in the window:
# held W opens the throttle, held space brakes the train to a stand, P pauses
# and resumes.
frames 2
expect /GameController/GameUI/Throttle.value == 0
key w down
seconds 1
key w up
# 0.7 of the slider a second, for the 61 frames the key was held.
expect /GameController/GameUI/Throttle.value > 0.66
expect /GameController/GameUI/Throttle.value < 0.76
until TrainManager.instance.speed > 15 within 30
key space down
expect TrainController.instance.isBraking == true
expect /LevelManager/SoundManager/BrakeSource:AudioSource.playing == true
expect /GameController/GameUI/Throttle.value == 0
until TrainManager.instance.speed < 0.5 within 30
key space up
expect TrainController.instance.isBraking == false
expect /LevelManager/SoundManager/BrakeSource:AudioSource.playing == false
key p down
key p up
expect /GameController/PausePopUp.active == true
seconds 0.5
expect time.scale == 0
key p down
key p up
expect /GameController/PausePopUp.active == false
expect time.scale == 1
