#! args: --scene Level10_PaperTrain
# "Next" after the last board goes back to board 1 and opens nothing new;
# "Next" on board 4 with "TotalOpen" 4 stores 5 under both keys and plays board 5.
frames 2
set prefs.TotalOpen 6
set /PaperBoard/Referee:LevelManagerPaperTrain.Train_reached_count 12
call /PaperBoard/Referee:LevelManagerPaperTrain.CheckForLC
frames 2
expect /PaperBoard/HUD/LevelComplete.active == true
click Next
frames 2
expect scene == "Level1_PaperTrain"
expect prefs.minigame == 1
expect prefs.TotalOpen == 6

set prefs.TotalOpen 4
load Level4_PaperTrain
frames 2
set /PaperBoard/Referee:LevelManagerPaperTrain.Train_reached_count 4
call /PaperBoard/Referee:LevelManagerPaperTrain.CheckForLC
frames 2
click Next
frames 2
expect prefs.minigame == 5
expect prefs.TotalOpen == 5
expect scene == "Level5_PaperTrain"
