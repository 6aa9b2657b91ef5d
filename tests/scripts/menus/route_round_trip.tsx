#! args: --scene Menu
# Garage -> level selection -> a route -> back to the garage and the menu,
# every level change going through the loading screen.
set prefs.privacy 1
set prefs.UnloackedLevelsCount 3
frames 1
click DailyClose
click Play
frames 1
click playBtn
seconds 0.3
expect scene == "LevelSelection"
expect /Canvas/Levels/Level3/Number:Text.enabled == true
expect /Canvas/Levels/Level4/Number:Text.enabled == false
click Level3
expect scene == "Loading"
seconds 3.9
expect scene == "Loading"
until scene == "Level3" within 1
expect GameEnums.iCurrentLevel == 3
frames 2
expect LevelManager.instance.LevelTime == 115
call LevelManager.instance.OnLevelComplete
click Next
expect scene == "Loading"
until scene == "TrainSelection" within 5
frames 1
# The second garage visit asks for a rating.
expect /Canvas/RateUsPopUp.visible == true
click CloseRate
seconds 0.3
click BTN_BACK
seconds 0.3
expect scene == "Menu"
expect GameEnums.iMenuEnableIndex == 0
click Play
frames 1
click TEX_COINS_PLUS
seconds 0.3
expect scene == "Menu"
expect GameEnums.iMenuEnableIndex == 2
expect GameEnums.sSceneToBeLoaded == "Menu"
