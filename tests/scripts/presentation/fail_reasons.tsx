#! args: --scene Level1
# The failed pop-up says why: running the straight road into the rock fall is a
# crash, the clock running out is time's up; both break the coins down.
frames 2
slider Throttle 1
until /GameController/LF_PopUp.active == true within 240
frames 2
expect /GameController/LF_PopUp/Box/LF_Reason.text == "You Crashed!"
expect /GameController/LF_PopUp/Box/LF_Breakdown.text == "Horn +0   Penalties 0"
expect /GameController/LF_PopUp/Box/LF_Score.text == "0"
seconds 0.6
screenshot failed_crash.png
load Level1
frames 2
set LevelManager.instance.LevelTime 2
seconds 4
expect /GameController/LF_PopUp.active == true
expect /GameController/LF_PopUp/Box/LF_Reason.text == "Time's Up!"
seconds 0.6
screenshot failed_time.png
# A completed level lists its reward beside the score.
load Level1
frames 2
call LevelManager.instance.OnLevelComplete
frames 2
expect /GameController/LC_PopUp/Box/LC_Score.text == "1000"
expect /GameController/LC_PopUp/Box/LC_Breakdown.text == "Reward +1000   Horn +0   Penalties 0"
seconds 0.6
screenshot complete.png
