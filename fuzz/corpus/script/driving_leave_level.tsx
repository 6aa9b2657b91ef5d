#! args: --scene Level1
# Restart and home leave a paused level through the loading screen, unfrozen.
frames 2
click PauseBtn
seconds 0.2
expect time.scale == 0
click pRestart
expect time.scale == 1
expect scene == "Loading"
expect GameEnums.sSceneToBeLoaded == "Level1"
until scene == "Level1" within 6
frames 2
expect /GameController/HUD/TimeText.text == "Time 02:30"
click PauseBtn
seconds 0.2
click pHome
expect time.scale == 1
expect scene == "Loading"
expect GameEnums.sSceneToBeLoaded == "Menu"
until scene == "Menu" within 6
