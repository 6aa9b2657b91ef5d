#! args: --scene Menu
# The back key goes to the pop-up in front first: on the first start it closes
# the privacy notice and nothing else, then the daily reward that opened
# behind it; only the next press asks about leaving.
frames 2
expect /Canvas/Privacy_PopUp.visible == true
expect /Canvas/DailyReward/DailyRewardPanel.visible == true
expect /Canvas/ExitPopUp.visible == false
key escape down
key escape up
expect /Canvas/Privacy_PopUp.visible == false
expect /Canvas/DailyReward/DailyRewardPanel.visible == true
expect /Canvas/ExitPopUp.visible == false
key escape down
key escape up
expect /Canvas/DailyReward/DailyRewardPanel.visible == false
expect /Canvas/ExitPopUp.visible == false
key escape down
key escape up
expect /Canvas/ExitPopUp.visible == true
# Asked again: back closes the question itself.
key escape down
key escape up
expect /Canvas/ExitPopUp.visible == false
# Settings are a pop-up too.
click Settings
expect /Canvas/SettingsPanel.visible == true
key escape down
key escape up
expect /Canvas/SettingsPanel.visible == false
expect /Canvas/ExitPopUp.visible == false
# In a level: back pauses, back again resumes; over a result it leaves the result alone.
load Level1
frames 2
key escape down
key escape up
expect /GameController/PausePopUp.active == true
seconds 0.5
expect time.scale == 0
key escape down
key escape up
expect time.scale == 1
expect /GameController/PausePopUp.active == false
call LevelManager.instance.OnLevelFail
seconds 0.5
key escape down
key escape up
expect /GameController/LF_PopUp.active == true
expect /GameController/PausePopUp.active == false
