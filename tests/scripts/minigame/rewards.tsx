#! args: --scene Level5_PaperTrain
# Five trains home pay 150 coins and 150 points; the coins are kept in memory
# until the garage shows, which saves them. A failure with two trains home
# adds 20 points and no coins.
frames 2
expect GameManager.instance.totalCoins == 1000
set /PaperBoard/Referee:LevelManagerPaperTrain.Train_reached_count 5
call /PaperBoard/Referee:LevelManagerPaperTrain.CheckForLC
frames 2
expect /PaperBoard/HUD/LevelComplete/Card/LevelBonusTxt.text == "150"
expect /PaperBoard/HUD/LevelComplete/Card/TrainsTxt.text == "5"
expect GameManager.instance.totalCoins == 1150
expect prefs.TotalScore == 150
expect prefs.TotalCoins == 1000
click Home
frames 3
expect scene == "TrainSelection"
expect MenuManager.isMiniGame == true
expect /Canvas/LevelPage.visible == true
expect prefs.minigame == 6
expect prefs.TotalCoins == 1150

load Level2_PaperTrain
frames 2
set /PaperBoard/Referee:LevelManagerPaperTrain.Train_reached_count 2
call /PaperBoard/Referee:LevelManagerPaperTrain.CheckForLF
seconds 2.9
expect /PaperBoard/HUD/LevelFail.active == false
seconds 0.2
expect /PaperBoard/HUD/LevelFail.active == true
frames 2
expect prefs.TotalScore == 170
expect GameManager.instance.totalCoins == 1150
click Home
frames 2
expect scene == "Menu"
