#! args: --scene Level1
# The clock shows the time allowance, counts down, and stands still while the
# game is paused; the sound button on the pause pop-up does nothing.
frames 1
expect /GameController/HUD/TimeText.text == "Time 02:30"
seconds 5
expect /GameController/HUD/TimeText.text == "Time 02:25"
click PauseBtn
expect /GameController/PausePopUp.active == true
seconds 0.2
expect time.scale == 0
seconds 30
expect /GameController/HUD/TimeText.text == "Time 02:25"
expect LevelManager.instance.temp_time == 145
click pSound
expect time.scale == 0
expect /GameController/PausePopUp.active == true
click pResume
expect time.scale == 1
expect /GameController/PausePopUp.active == false
seconds 2
expect /GameController/HUD/TimeText.text == "Time 02:23"
