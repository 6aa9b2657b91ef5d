# A first start on a fresh data folder: the loading screen, the privacy notice,
# the garage's first-visit state, the level selection and the way into level 1.
expect scene == "Loading"
until scene == "Menu" within 5
frames 1
expect /Canvas/Privacy_PopUp.visible == true
expect prefs.privacy == 1
! click Play
click PrivacyOK
click DailyClose
expect /Canvas/Privacy_PopUp.visible == false
click Play
expect scene == "TrainSelection"
expect MenuManager.isMiniGame == false
seconds 0.2
expect GameEnums.i_CurrentTrainSelected == 0
expect /Canvas/BottomBar/playBtn.visible == true
expect /Canvas/BottomBar/buyBtn.visible == false
expect /Canvas/LockIcon.visible == false
expect /Canvas/leftArrow.visible == false
expect /Canvas/rightArrow.visible == true
expect /Canvas/TopBar/CoinBox/Coins.text == "1000"
expect prefs.RateDone == 0
expect prefs.PageCount == 2
expect /Canvas/RateUsPopUp.visible == false
click playBtn
seconds 0.3
expect scene == "LevelSelection"
expect prefs.UnloackedLevelsCount == 1
expect /Canvas/Levels/Level1.sprite == "level_open"
expect /Canvas/Levels/Level1/Number:Text.enabled == true
expect /Canvas/Levels/Level2.sprite == "level_locked"
expect /Canvas/Levels/Level2/Number:Text.enabled == false
click Level2
expect scene == "LevelSelection"
click Level1
expect scene == "Loading"
expect GameEnums.sSceneToBeLoaded == "Level1"
expect GameEnums.iCurrentLevel == 1
until scene == "Level1" within 6
frames 2
# The level is won: its pop-up leads back to the garage through the loading screen.
call LevelManager.instance.OnLevelComplete
expect /GameController/LC_PopUp.active == true
click Next
expect scene == "Loading"
until scene == "TrainSelection" within 6
frames 1
expect /Canvas/TopBar/CoinBox/Coins.text == "2000"
expect GameEnums.i_CurrentTrainSelected == 0
# The second garage visit asks for a rating; "later" keeps it coming back.
expect /Canvas/RateUsPopUp.visible == true
click CloseRate
seconds 0.3
expect prefs.RateDone == 0
click playBtn
seconds 0.3
expect scene == "LevelSelection"
