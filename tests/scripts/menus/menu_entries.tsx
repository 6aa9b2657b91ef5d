#! args: --scene Menu
# The mini-game entry, then Play; the share button; the race entry.
frames 1
click PrivacyOK
click DailyClose
click minigame
expect scene == "TrainSelection"
expect MenuManager.isMiniGame == true
expect /Canvas/LevelPage.visible == true
click BTN_BACK
seconds 0.3
expect scene == "Menu"
click Play
expect scene == "TrainSelection"
expect MenuManager.isMiniGame == false
expect /Canvas/LevelPage.visible == false
frames 1
click CloseRate
seconds 0.3
click BTN_BACK
seconds 0.3
click FBShare
expect scene == "TrainSelection"
frames 1
expect GameEnums.i_CurrentTrainSelected == 2
expect prefs.FBShareToTrainSelection == 2
expect /Canvas/MenuOptions.visible == false
expect /Canvas/BottomBar/buyBtn/Price.text == "5000"
click BTN_BACK
seconds 0.3
click Battle
frames 2
expect scene == "Menu"
set ReadXML.isMultiplayer "1"
click Battle
expect scene == "SelfTestingPhoton"
